#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/test_hooks.h"
#include "presentation/ticker.h"
#include "presentation/test_support.h"

using namespace testsupport;

namespace {

constexpr uint32_t kBlack = 0u;

struct TickerFixture : ::testing::Test {
  GameState state;
  GfxImage* target = nullptr;
  void SetUp() override {
    state.fontTitle.image = makeCodeFont();
    target = gfxCreateImage(800, 600);
  }
  void TearDown() override {
    testClearClock();
    gfxDestroyImage(target);
    releaseFont(state.fontTitle);
  }
  // Draws one frame at the given clock and returns the line read back from
  // its centred position, framed by blank cells; "" when nothing was drawn.
  std::string frameAt(double seconds, size_t expectedLength) {
    testSetClock(seconds);
    fill(target, kBlack);
    drawTicker(state, target);
    return readFramedText(*target, 400 - 7 * static_cast<int32_t>(expectedLength), 95, expectedLength, kBlack);
  }
  bool blank() const {
    for (uint32_t p : target->pixels)
      if (p != kBlack) return false;
    return true;
  }
};

TEST_F(TickerFixture, AppendBuildsABarSeparatedQueue) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"A"}, "|A|"},
      {{"A", "B"}, "|A|B|"},
      {{""}, "||"},
      {{"x|y"}, "|x|y|"},
      {{"A", ""}, "|A||"},
  };
  for (const auto& [messages, queue] : cases) {
    state.tickerText.clear();
    for (const std::string& m : messages) tickerAppend(state, m);
    EXPECT_EQ(state.tickerText, queue);
  }
}

TEST_F(TickerFixture, OpeningLinesTakeThreeSecondTurns) {
  const std::string lines[] = {"Torvel Slots!", "By Ansel Quorrigan", "for 2014 Tessaline Game Competition"};
  for (const std::string& line : lines) tickerAppend(state, line);
  const double start = 7000.0;
  // The empty message in front goes on the first frame, drawing nothing.
  frameAt(start, 0);
  EXPECT_TRUE(blank());
  EXPECT_EQ(state.tickerText, lines[0] + "|" + lines[1] + "|" + lines[2] + "|");
  double droppedAt = start;
  for (const std::string& line : lines) {
    EXPECT_EQ(frameAt(droppedAt + 0.02, line.size()), framed(line));
    EXPECT_EQ(frameAt(droppedAt + 3.0, line.size()), framed(line)) << "exactly 3 s is not yet past";
    // Drawn once more on the frame that drops it.
    EXPECT_EQ(frameAt(droppedAt + 3.01, line.size()), framed(line));
    droppedAt += 3.01;
  }
  EXPECT_TRUE(state.tickerText.empty());
  state.jackpot = 1000;
  EXPECT_EQ(frameAt(droppedAt + 0.02, 13), framed("JACKPOT 1,000"));
}

TEST_F(TickerFixture, LongLineIsCentredAt155) {
  tickerAppend(state, "for 2014 Tessaline Game Competition");
  frameAt(100.0, 0);
  EXPECT_EQ(readFramedText(*target, 155, 95, 35, kBlack), "_____________________________________");
  frameAt(100.1, 0);
  EXPECT_EQ(readFramedText(*target, 155, 95, 35, kBlack), framed("for 2014 Tessaline Game Competition"));
}

TEST_F(TickerFixture, MessageQueuedSoonAfterADropWaitsOutTheTurn) {
  tickerAppend(state, "first");
  frameAt(500.0, 0);  // empty message dropped
  frameAt(503.5, 5);  // "first" dropped
  ASSERT_TRUE(state.tickerText.empty());
  testSetClock(504.5);
  tickerAppend(state, "Hi");
  frameAt(504.5, 0);
  EXPECT_TRUE(blank());
  frameAt(506.4, 0);
  EXPECT_TRUE(blank()) << "blank for the rest of the 3 s";
  frameAt(506.6, 0);  // 3.1 s after the drop: the blank message goes
  EXPECT_EQ(frameAt(506.7, 2), framed("Hi"));
  EXPECT_EQ(frameAt(509.6, 2), framed("Hi"));
  EXPECT_EQ(frameAt(509.7, 2), framed("Hi"));
  EXPECT_TRUE(state.tickerText.empty());
}

TEST_F(TickerFixture, IdleTickerShowsTheGroupedJackpot) {
  const std::pair<int32_t, std::string> cases[] = {
      {1000, "JACKPOT 1,000"},       {1234567, "JACKPOT 1,234,567"}, {999, "JACKPOT 999"},
      {1000000, "JACKPOT 1,000,000"}, {100000, "JACKPOT 100,000"},   {2147483647, "JACKPOT 2,147,483,647"},
  };
  for (const auto& [jackpot, text] : cases) {
    state.jackpot = jackpot;
    EXPECT_EQ(frameAt(900.0, text.size()), framed(text)) << jackpot;
    EXPECT_TRUE(state.tickerText.empty()) << "the jackpot line is never queued";
  }
  // x = 400 - 7 * 13 for the 13 characters of the opening jackpot.
  state.jackpot = 1000;
  frameAt(900.0, 13);
  EXPECT_EQ(readCodeText(*target, 309, 95, 1, kBlack), "J");
  EXPECT_EQ(readCodeText(*target, 307, 95, 1, kBlack), "_");
}

// The locale writes its separator in its own character set; the line gets one
// byte the font can draw, a comma when there is none.
TEST(TickerSeparator, OneCharacterTheFontDraws) {
  BitmapFont codeFont{makeCodeFont()};
  // Digits only: no space, no full stop.
  BitmapFont digitFont{makeFontImage('0', std::vector<uint8_t>(10, 2), 8, [](int32_t, int32_t c, int32_t) {
    return c == 0 ? 0xFFFFFFFFu : kKeyColour;
  })};
  BitmapFont builtin{};
  const struct {
    const char* name;
    std::string fromLocale;
    const BitmapFont& font;
    std::string expected;
  } cases[] = {
      {"German full stop", ".", codeFont, "."},
      {"C locale: none", "", codeFont, ","},
      {"French narrow no-break space U+202F", "\xE2\x80\xAF", codeFont, " "},
      {"no-break space U+00A0 in UTF-8", "\xC2\xA0", codeFont, " "},
      {"no-break space in a Latin-1 locale", "\xA0", codeFont, " "},
      {"figure space U+2007", "\xE2\x80\x87", codeFont, " "},
      {"thin space U+2009", "\xE2\x80\x89", codeFont, " "},
      {"Swiss apostrophe U+2019: no glyph", "\xE2\x80\x99", codeFont, ","},
      {"plain apostrophe", "'", codeFont, "'"},
      {"two characters", "..", codeFont, ","},
      {"cut UTF-8 sequence", "\xE2\x80", codeFont, ","},
      {"font without a space", "\xE2\x80\xAF", digitFont, ","},
      {"font without a full stop", ".", digitFont, ","},
      {"built-in font draws a space", "\xE2\x80\xAF", builtin, " "},
      {"built-in font: Latin-1 beyond ASCII", "\xB7", builtin, ","},
  };
  for (const auto& c : cases) EXPECT_EQ(jackpotSeparator(c.fromLocale, c.font), c.expected) << c.name;
  releaseFont(codeFont);
  releaseFont(digitFont);
}

// The separator is the user's and is read once per run, so each locale is
// checked in a fresh process, under locales compiled for the test.
TEST(TickerLocale, JackpotIsGroupedWithTheUsersSeparator) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::pair<std::string, std::string> cases[] = {
      {"de_DE", "JACKPOT 1.234.567"},  // a full stop
      {"fr_FR", "JACKPOT 1 234 567"},  // U+202F, drawn as a plain space and centred as one
      {"de_CH", "JACKPOT 1,234,567"},  // U+2019, which the font lacks
  };
  // The child processes inherit the locales the parent built.
  std::optional<TempDir> locales;
  if (!std::getenv("TORVEL_TEST_LOCALES")) {
    locales.emplace();
    for (const auto& [name, line] : cases) {
      const std::string command = "localedef -i " + name + " -f UTF-8 " + locales->file(name + ".UTF-8") + " >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0) << "needs localedef and the " << name << " locale source";
    }
    setenv("TORVEL_TEST_LOCALES", "1", 1);
    setenv("LOCPATH", locales->path.c_str(), 1);
  }
  for (const auto& [name, expected] : cases) {
    setenv("LC_ALL", (name + ".UTF-8").c_str(), 1);
    EXPECT_EXIT(
        {
          GameState state;
          state.fontTitle.image = makeCodeFont();
          GfxImage* target = gfxCreateImage(800, 600);
          fill(target, kBlack);
          state.jackpot = 1234567;
          drawTicker(state, target);
          const int32_t length = static_cast<int32_t>(expected.size());
          const std::string line = readFramedText(*target, 400 - 7 * length, 95, expected.size(), kBlack);
          std::fprintf(stderr, "%s\n", line.c_str());
          std::exit(line == framed(expected) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << name;
  }
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  unsetenv("TORVEL_TEST_LOCALES");
}

}  // namespace
