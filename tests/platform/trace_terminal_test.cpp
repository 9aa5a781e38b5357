// Trace lines go to a file or a pipe, never to a terminal. Each case runs in
// a fresh process (the trace decides at its first line), which holds both
// ends of the descriptor it writes to and reads back what arrived.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gfx.h"
#include "platform/trace_writer.h"

namespace {

std::string drain(int readEnd) {
  std::string got;
  pollfd ready{readEnd, POLLIN, 0};
  while (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN)) {
    char buffer[256];
    ssize_t n = read(readEnd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Exits 0 when a trace line written with standard output on writeEnd reaches
// readEnd exactly as expected.
[[noreturn]] void traceAndCompare(int writeEnd, int readEnd, const std::string& expected) {
  dup2(writeEnd, STDOUT_FILENO);
  debugTrace("Roll 0 Pos 3");
  traceFlush(1000);
  _exit(drain(readEnd) == expected ? 0 : 1);
}

class TraceDestination : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TraceDestination, GoesToAPipe) {
  EXPECT_EXIT(
      {
        int ends[2];
        if (pipe(ends) != 0) _exit(2);
        traceAndCompare(ends[1], ends[0], "Roll 0 Pos 3\n");
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(TraceDestination, StaysOffATerminal) {
  EXPECT_EXIT(
      {
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(2);
        int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (terminal < 0 || !isatty(terminal)) _exit(2);
        traceAndCompare(terminal, master, "");
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
