/*
 * Settles on the first argument, by exact match against the option table; an empty list keeps the
 * default request, Play.
 */
#include "app/command_line.h"

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    for (const CommandLineOption& option : kCommandLineOptions) {
      if (argument == option.name) {
        line.request = option.request;
        return line;
      }
    }
    line.request = CommandLineRequest::Misuse;
    line.misused = argument;
    return line;
  }
  return line;
}
