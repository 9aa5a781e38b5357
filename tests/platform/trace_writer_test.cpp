#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/trace_writer.h"

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
};

// Fills the pipe until a write would block; returns the bytes it took.
size_t fillPipe(const Pipe& pipe) {
  const int flags = fcntl(pipe.write, F_GETFL);
  fcntl(pipe.write, F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, 'x');
  size_t filled = 0;
  for (;;) {
    ssize_t wrote = ::write(pipe.write, block.data(), block.size());
    if (wrote <= 0) break;
    filled += static_cast<size_t>(wrote);
  }
  fcntl(pipe.write, F_SETFL, flags);  // blocking again, as a stalled reader's pipe is
  return filled;
}

// Reads until want bytes have come or nothing more comes for a second.
std::string readUpTo(int fd, size_t want) {
  std::string got;
  char buffer[65536];
  while (got.size() < want) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 1000) <= 0) break;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// True when nothing is waiting to be read on fd: what was written is all there.
bool nothingWaiting(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) == 0;
}

std::string numbered(int i) { return "Roll " + std::to_string(i % 5) + " Pos " + std::to_string(i); }

TEST(TraceWriter, LinesArriveWholeAndInOrder) {
  Pipe out, report;
  TraceWriter* writer = traceWriterStart(out.write, report.write, 64);
  ASSERT_NE(writer, nullptr);
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(traceWriterPush(*writer, numbered(i)));
    expected += numbered(i) + "\n";
  }
  ASSERT_TRUE(traceWriterPush(*writer, ""));
  expected += "\n";
  EXPECT_TRUE(traceWriterFlush(*writer, 5000));
  traceWriterStop(writer, 5000);
  EXPECT_EQ(readUpTo(out.read, expected.size()), expected);
}

// A reader that stalls: pushes return at once, what does not fit is dropped
// and counted, and what was kept arrives in order once the reader drains.
TEST(TraceWriter, FullOutputDropsNewLinesAndReportsTheCount) {
  Pipe out, report;
  const size_t filled = fillPipe(out);
  TraceWriter* writer = traceWriterStart(out.write, report.write, 8);
  ASSERT_NE(writer, nullptr);
  std::string kept;
  int dropped = 0;
  for (int i = 0; i < 30; ++i) {
    if (traceWriterPush(*writer, numbered(i)))
      kept += numbered(i) + "\n";
    else
      ++dropped;
  }
  EXPECT_GT(dropped, 0);
  EXPECT_FALSE(traceWriterFlush(*writer, 50));  // bounded: the pipe is still full

  EXPECT_EQ(readUpTo(out.read, filled), std::string(filled, 'x'));
  EXPECT_EQ(readUpTo(out.read, kept.size()), kept);
  const std::string line = "torvel-slots: " + std::to_string(dropped) + " trace lines dropped: standard output was too slow\n";
  EXPECT_EQ(readUpTo(report.read, line.size()), line);
  EXPECT_TRUE(traceWriterFlush(*writer, 5000));
  traceWriterStop(writer, 5000);
}

// Standard output blocked to the end: the writer's end says on the report
// descriptor how many lines were dropped and how many never got out (those
// queued and the one stuck in its write), and then takes no more.
TEST(TraceWriter, BlockedToTheEndReportsDroppedAndUnwritten) {
  Pipe out, report;
  const size_t filled = fillPipe(out);
  TraceWriter* writer = traceWriterStart(out.write, report.write, 8);
  ASSERT_NE(writer, nullptr);
  int kept = 0;
  for (int i = 0; i < 30; ++i) kept += traceWriterPush(*writer, numbered(i)) ? 1 : 0;
  ASSERT_LT(kept, 30);
  EXPECT_FALSE(traceWriterFinish(*writer, 50));
  const std::string line = "torvel-slots: " + std::to_string(30 - kept) + " trace lines dropped and " +
                           std::to_string(kept) + " never written: standard output was blocked to the end\n";
  EXPECT_EQ(readUpTo(report.read, line.size()), line);
  EXPECT_FALSE(traceWriterPush(*writer, "Winnings=0")) << "a line taken after the end";

  // The reader wakes after all: only the line that was stuck in its write
  // still arrives, and nothing more is reported.
  EXPECT_EQ(readUpTo(out.read, filled), std::string(filled, 'x'));
  EXPECT_EQ(readUpTo(out.read, numbered(0).size() + 1), numbered(0) + "\n");
  traceWriterStop(writer, 5000);
  EXPECT_TRUE(nothingWaiting(out.read));
  EXPECT_TRUE(nothingWaiting(report.read));
}

// Nothing lost, nothing said.
TEST(TraceWriter, FinishSaysNothingWhenEverythingWasWritten) {
  Pipe out, report;
  TraceWriter* writer = traceWriterStart(out.write, report.write, 8);
  ASSERT_NE(writer, nullptr);
  ASSERT_TRUE(traceWriterPush(*writer, numbered(1)));
  EXPECT_TRUE(traceWriterFinish(*writer, 5000));
  traceWriterStop(writer, 5000);
  EXPECT_EQ(readUpTo(out.read, numbered(1).size() + 1), numbered(1) + "\n");
  EXPECT_TRUE(nothingWaiting(report.read));
}

// With SIGPIPE ignored (as the game does first thing), writes to a pipe
// nobody reads fail and are dropped; the writer and the caller go on.
TEST(TraceWriter, ReaderGoneDropsWritesAndGoesOn) {
  signal(SIGPIPE, SIG_IGN);
  Pipe out, report;
  close(out.read);
  out.read = -1;
  TraceWriter* writer = traceWriterStart(out.write, report.write, 16);
  ASSERT_NE(writer, nullptr);
  for (int i = 0; i < 100; ++i) {
    traceWriterPush(*writer, numbered(i));
    if (i % 10 == 9) {
      EXPECT_TRUE(traceWriterFlush(*writer, 5000));
    }
  }
  EXPECT_TRUE(traceWriterPush(*writer, "Winnings=0"));
  EXPECT_TRUE(traceWriterFlush(*writer, 5000));
  traceWriterStop(writer, 5000);
}

}  // namespace
