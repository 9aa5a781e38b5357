// The manual page torvel-slots(6) in troff, from the same usage --help prints.
#pragma once

#include <string>

#include "app/usage_line.h"

struct ManualFacts {
  std::string version;      // "1.1.0"
  std::string summary;      // the one line after the name
  std::string description;  // paragraphs, a blank line between two
  std::string dataFolder;   // where the package puts the data
};

std::string manualPage(const Usage& usage, const ManualFacts& facts);
// Text as troff shows it literally: backslashes and dashes escaped, and no
// line taken for a request.
std::string troffText(const std::string& text);
