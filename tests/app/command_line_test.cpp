// The command line: the first option decides; anything else is misuse, so a
// mistyped option never starts the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Runs each argument list through readCommandLine and compares the request and the misused text.
// Options must match exactly, so a changed case or a trailing "=" is misuse, and arguments after
// the first one change nothing.
TEST(CommandLine, FirstArgumentDecides) {
  using R = CommandLineRequest;
  const struct {
    std::vector<std::string> arguments;
    R request;
    const char* misused;
  } cases[] = {
      {{}, R::Play, ""},
      {{"--help"}, R::Help, ""},
      {{"--version"}, R::Version, ""},
      {{"--help", "--bogus"}, R::Help, ""},
      {{"--version", "--help"}, R::Version, ""},
      {{"--bogus"}, R::Misuse, "--bogus"},
      {{"--bogus", "--help"}, R::Misuse, "--bogus"},
      {{"-h"}, R::Misuse, "-h"},
      {{"--HELP"}, R::Misuse, "--HELP"},
      {{"--help="}, R::Misuse, "--help="},
      {{"images"}, R::Misuse, "images"},
      {{""}, R::Misuse, ""},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The brackets tell no arguments from one empty argument in a failure message: the first shows
    // nothing, the second "[]".
    for (const std::string& a : c.arguments) shown += "[" + a + "]";
    const CommandLine line = readCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request) << shown;
    EXPECT_EQ(line.misused, c.misused) << shown;
  }
}

}  // namespace
