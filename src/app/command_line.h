// What the command line asks for. The game takes no arguments but these.
#pragma once

#include <string>
#include <vector>

constexpr const char* kProgramName = "torvel-slots";

enum class CommandLineRequest { Play, Help, Version, Misuse };

struct CommandLineOption {
  const char* name;     // as typed: "--help"
  const char* meaning;  // as the usage says it
  CommandLineRequest request;
};

constexpr CommandLineOption kCommandLineOptions[] = {
    {"--help", "print this help and exit", CommandLineRequest::Help},
    {"--version", "print the version and exit", CommandLineRequest::Version},
};

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::Play;
  std::string misused;  // the first argument not understood, for Misuse
};

// Reads the arguments after the program's name in order: the first option
// decides, and an argument that is no option is misuse.
CommandLine readCommandLine(const std::vector<std::string>& arguments);
