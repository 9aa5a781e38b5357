// The manual page shows every text as written: nothing in the usage or the
// description may read as a troff request or escape.
#include <gtest/gtest.h>

#include <string>

#include "manual_page.h"

namespace {

TEST(ManualPage, TextIsEscapedForTroff) {
  const struct {
    const char* text;
    const char* troff;
  } cases[] = {
      {"-/+", "\\-/+"},
      {"F11/Alt+Enter", "F11/Alt+Enter"},
      {".TP", "\\&.TP"},
      {"'quoted", "\\&'quoted"},
      {"a\\fBbold", "a\\efBbold"},
      {"one\n.two\n'three", "one\n\\&.two\n\\&'three"},
      {"the machine's card. Done.", "the machine's card. Done."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(troffText(c.text), c.troff) << c.text;
}

TEST(ManualPage, DescriptionParagraphsStayApart) {
  const Usage usage{"torvel-slots [--help]", {{"--help", "print this help"}}, {{".F1", "coin"}}};
  const std::string page =
      manualPage(usage, ManualFacts{"1.0", "Slot machine", "First line\nstill first.\n\n \n.Second\n", "/data"});
  EXPECT_NE(page.find(".SH DESCRIPTION\nFirst line\nstill first.\n.PP\n\\&.Second\n.SH OPTIONS\n"), std::string::npos)
      << page;
  EXPECT_NE(page.find(".TP\n.B \\&.F1\ncoin\n"), std::string::npos) << page;
  EXPECT_NE(page.find("torvel\\-slots \\- slot machine\n"), std::string::npos) << page;
}

}  // namespace
