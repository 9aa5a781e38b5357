// Torvel Slots: a five-reel slot machine.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/frame_loop.h"
#include "app/usage_line.h"
#include "platform/process_setup.h"

namespace {

// Help or a version that could not be written (a full disk) is a failure.
int printed(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcess();
  const CommandLine line = readCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (line.request) {
    case CommandLineRequest::Help:
      return printed(usageText());
    case CommandLineRequest::Version:
      return printed(std::string(kProgramName) + " " TORVEL_VERSION "\n");
    case CommandLineRequest::Misuse:
      std::fprintf(stderr, "%s: unknown option '%s'\n%s", kProgramName, line.misused.c_str(), usageText().c_str());
      return 2;
    case CommandLineRequest::Play:
      break;
  }
  moveToDataFolder();
  return runGame();
}
