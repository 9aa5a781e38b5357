/*
 * Assembles the manual page as one troff string, section by section from name to files. The
 * description is split into paragraphs, and the option and key lists become tagged entries. The
 * sections' texts pass through troffText before they join the page, while the macros are added
 * raw, since escaping them would print them as words.
 */
#include "manual_page.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "app/command_line.h"

namespace {

// Lines of only spaces or tabs end a paragraph, and runs of them add no empty ones. Line breaks
// inside a paragraph are kept, so troffText can guard each line start.
std::vector<std::string> paragraphs(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream in(text);
  std::string paragraph;
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t") == std::string::npos) {
      if (!paragraph.empty()) found.push_back(paragraph);
      paragraph.clear();
    } else {
      paragraph += (paragraph.empty() ? "" : "\n") + line;
    }
  }
  // The last paragraph may have no blank line after it.
  if (!paragraph.empty()) found.push_back(paragraph);
  return found;
}

std::string upper(std::string text) {
  // Only a to z change, whatever the locale.
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

// A tagged list: each entry's name in bold, its deed indented below.
std::string entries(const std::vector<UsageEntry>& list) {
  std::string text;
  for (const UsageEntry& entry : list) text += ".TP\n.B " + troffText(entry.what) + "\n" + troffText(entry.deed) + "\n";
  return text;
}

}  // namespace

std::string troffText(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    // A dot or apostrophe opening a line would be read as a request; \& prints nothing and
    // prevents that, so .5-x becomes \&.5\-x.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
    lineStart = c == '\n';
  }
  return out;
}

std::string manualPage(const Usage& usage, const ManualFacts& facts) {
  const std::string name = kProgramName;
  std::string page = ".\\\" Written by torvel-manpage from the usage --help prints.\n";
  page += ".TH " + upper(name) + " 6 \"\" \"" + troffText(name + " " + facts.version) + "\" \"Games\"\n";
  std::string summary = facts.summary;
  // tolower must not be given a negative char, hence the cast.
  if (!summary.empty()) summary[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[0])));
  page += ".SH NAME\n" + troffText(name) + " \\- " + troffText(summary) + "\n";
  page += ".SH SYNOPSIS\n" + troffText(usage.synopsis) + "\n";
  page += ".SH DESCRIPTION\n";
  bool first = true;
  for (const std::string& paragraph : paragraphs(facts.description)) {
    // .SH already opens a paragraph, so the first one needs no .PP.
    page += (first ? "" : ".PP\n") + troffText(paragraph) + "\n";
    first = false;
  }
  page += ".SH OPTIONS\n" + entries(usage.options);
  page += ".SH KEYS\n" + entries(usage.keys);
  page += ".SH FILES\n.TP\n.I " + troffText(facts.dataFolder) + "\n" +
          troffText("The pictures, sounds and fonts. The game reads them from the working directory when it holds "
                    "them, else from the program's own folder, else from this one, which it finds from where the "
                    "program is: an installed tree still plays when it is moved.") +
          "\n";
  return page;
}
