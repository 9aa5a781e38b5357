/*
 * Checks the reading of descriptor text, then the fonts built from a descriptor and a bitmap
 * sheet, and last the drawing of text with them. Most tests share one good descriptor and its 6 by
 * 4 sheet, passed as bytes in memory or written as font.descriptor and font.bmp into a temporary
 * folder. A loaded font is one image: a top row carrying the code range and glyph widths as bytes,
 * then the sheet, so sheet row y is image row y + 1. A refused descriptor gives nullptr, while a
 * missing sheet still gives an image, all key colour below the header. Each test destroys the
 * images it loads.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/bitmap_font.h"
#include "support/image_support.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// Makes all reads on one stream, so what one read leaves behind, such as half of a CR LF, would
// show up in the next value. It reads exactly count values, even past the end of the text.
std::vector<int32_t> readValues(const std::string& text, size_t count) {
  std::istringstream in(text);
  std::vector<int32_t> values;
  for (size_t i = 0; i < count; ++i) values.push_back(readDescriptorValue(in));
  return values;
}

struct ReaderCase {
  const char* name;
  std::string text;
  // Its length also sets how many values are read: a 0 after the last value in the text checks a
  // read past the end.
  std::vector<int32_t> expected;
};

// A separator ends exactly one value, so "5,\n6" gives 5, 0, 6: the comma ends the 5 and the line
// break ends an empty value. CR LF counts as a single separator.
TEST(DescriptorReader, ReadsValuesAsOneFlatSequence) {
  const ReaderCase cases[] = {
      {"commas", "1,2,3", {1, 2, 3, 0}},
      {"blanks and tabs", "1 2\t3", {1, 2, 3, 0}},
      {"leading blanks skipped", "  7,\t 8", {7, 8, 0}},
      {"LF, CR and CR LF each end one value", "1\n2\r3\r\n4", {1, 2, 3, 4, 0}},
      {"blank line reads 0", "1\n\n2", {1, 0, 2}},
      {"blank CR LF line reads 0", "1\r\n\r\n2", {1, 0, 2}},
      {"comma before a comma reads 0", "1,,2", {1, 0, 2}},
      {"comma before a line break reads 0", "5,\n6", {5, 0, 6}},
      {"past the end reads 0", "9", {9, 0, 0, 0}},
      {"empty file", "", {0, 0}},
      {"sign", "-12,+34", {-12, 34}},
      {"fraction stops at the point", "12.7,3", {12, 3}},
      {"exponent stops at the letter", "1e3 4", {1, 4}},
      {"garbage reads 0", "abc,5", {0, 5}},
      {"digits after garbage ignored", "x12,5", {0, 5}},
      {"overflow saturates", "99999999999,-99999999999", {INT_MAX, INT_MIN}},
      {"largest values exact", "2147483647,-2147483648", {INT_MAX, INT_MIN}},
  };
  for (const ReaderCase& c : cases)
    EXPECT_EQ(readValues(c.text, c.expected.size()), c.expected) << c.name;
}

// Glyph sheet of three glyphs for codes 65..67, widths 2, 3, 1, height 4.
// Glyph pixels are coloured by code and position; row 3 of 'B' is key colour.
uint32_t sheetPixel(int32_t x, int32_t y) {
  if (x >= 2 && x < 5 && y == 3) return 0xFF00FF;
  // Gives every place its own colour: x = 5, y = 3 is 0x600004. A pixel copied to the wrong column
  // or row therefore fails the comparison.
  return 0x100000u * static_cast<uint32_t>(x + 1) + static_cast<uint32_t>(y + 1);
}

// Six leading values: sheet width 6, glyph height 4, format tag 1, a 0, then first and last code.
// One record of seven values follows per code, its third value the glyph width; 2 + 3 + 1 fills
// the sheet width.
const char* kDescriptor = "6,4,1,0,65,67\n0,0,2,0,0,0,0\n0,0,3,0,0,0,0\n0,0,1,0,0,0,0\n";
const std::vector<uint8_t> kSheet = bmp24(6, 4, sheetPixel);

// The caller owns the image and must destroy it. Passing {} as the sheet stands for a sheet that
// could not be read.
GfxImage* fontFrom(const std::string& descriptor, const std::vector<uint8_t>& sheet = kSheet) {
  return loadFontImageFromMemory(descriptor, sheet.data(), sheet.size());
}

TEST(FontLoading, BuildsHeaderRowAndCopiesTheSheetBelowIt) {
  GfxImage* image = fontFrom(kDescriptor);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 6);
  // Four glyph rows and the header row.
  EXPECT_EQ(image->height, 5);
  // Byte 1 is the first code, byte 2 the last, and the widths start at byte 3.
  const uint8_t header[] = {0, 65, 67, 2, 3, 1};
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(fontHeaderByte(*image, k), header[k]) << "byte " << k;
  // Header bytes live in the first two pixels, little-endian.
  EXPECT_EQ(pixelAt(*image, 0, 0), 0x02434100u);
  // Six header bytes fill pixel 0 and the low half of pixel 1; the upper half keeps the key
  // colour.
  EXPECT_EQ(pixelAt(*image, 1, 0) & 0xFFFF0000u, kKeyColour & 0xFFFF0000u);
  for (int32_t x = 2; x < 6; ++x) EXPECT_EQ(pixelAt(*image, x, 0), kKeyColour);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x)
      EXPECT_EQ(rgb(pixelAt(*image, x, y + 1)), sheetPixel(x, y)) << x << "," << y;
  gfxDestroyImage(image);
}

TEST(FontLoading, SeparatorsDoNotChangeTheFont) {
  GfxImage* reference = fontFrom(kDescriptor);
  ASSERT_NE(reference, nullptr);
  // The last variant stops right after the third width, so the four values missing from that
  // record must not matter either.
  const char* variants[] = {
      "6 4 1 0 65 67 0 0 2 0 0 0 0 0 0 3 0 0 0 0 0 0 1 0 0 0 0",
      "6\r\n4\r\n1\r\n0\r\n65\r\n67\r\n0,0,2,0,0,0,0\r\n0\t0\t3\t0\t0\t0\t0\r\n0, 0, 1, 0, 0, 0, 0",
      "  6,  4, 1\n0 65\t67,0\n0\n2\n0 0 0 0,0,0,3,0,0,0,0,0,0,1",
  };
  for (const char* text : variants) {
    GfxImage* image = fontFrom(text);
    ASSERT_NE(image, nullptr) << text;
    EXPECT_EQ(image->pixels, reference->pixels) << text;
    gfxDestroyImage(image);
  }
  gfxDestroyImage(reference);
}

TEST(FontLoading, PathEndingDecidesWhetherAnythingIsOpened) {
  TempDir dir;
  dir.write("font.descriptor", kDescriptor);
  writeBmp24(dir.file("font.bmp"), 6, 4, sheetPixel);
  // Upper-case ending: the descriptor and sheet are still the lower-case files.
  GfxImage* upper = loadFontImage(dir.file("font.BMP"));
  ASSERT_NE(upper, nullptr);
  // Image row 1 is sheet row 0. Without the sheet this pixel would be key colour, so the match
  // proves that font.bmp was opened too.
  EXPECT_EQ(rgb(pixelAt(*upper, 0, 1)), sheetPixel(0, 0));
  gfxDestroyImage(upper);
  // Same four-letter length, so stripping it would find a loadable font.
  for (const char* name : {"font.png", "font.bm", "font.bmpx", "font"})
    EXPECT_EQ(loadFontImage(dir.file(name)), nullptr) << name;
}

TEST(FontLoading, FolderNameGetsBackslashSheetPath) {
  TempDir dir;
  std::filesystem::create_directory(dir.path / "Tiny_4");
  dir.write("Tiny_4/font.descriptor", kDescriptor);
  writeBmp24(dir.file("Tiny_4/font.bmp"), 6, 4, sheetPixel);
  // Only the folder is passed: the loader has to find both files inside it.
  BitmapFont font = loadBitmapFont(dir.file("Tiny_4"));
  ASSERT_NE(font.image, nullptr);
  EXPECT_EQ(fontHeaderByte(*font.image, 4), 3);
  releaseFont(font);
  EXPECT_EQ(font.image, nullptr);
  releaseFont(font);  // a font without image releases nothing
}

TEST(FontLoading, FailuresGiveNoImageOrAnInvisibleFont) {
  // No descriptor: every value 0, so the format tag is wrong.
  EXPECT_EQ(fontFrom(""), nullptr);
  // Only the third value differs from a good header: a format tag of 2 is refused.
  EXPECT_EQ(fontFrom("6,4,2,0,65,67\n0,0,2,0,0,0,0"), nullptr);

  // No sheet: complete header, glyph rows all key colour.
  GfxImage* invisible = fontFrom(kDescriptor, {});
  ASSERT_NE(invisible, nullptr);
  EXPECT_EQ(fontHeaderByte(*invisible, 3), 2);
  EXPECT_EQ(fontHeaderByte(*invisible, 5), 1);
  // Index 6 is the first pixel below the six-pixel header row.
  for (size_t i = 6; i < invisible->pixels.size(); ++i) ASSERT_EQ(invisible->pixels[i], kKeyColour);
  gfxDestroyImage(invisible);

  // Short descriptor: widths of the missing records read 0.
  GfxImage* shortFont = fontFrom("6,4,1,0,65,67\n0,0,2,0,0,0,0\n0,0");
  ASSERT_NE(shortFont, nullptr);
  EXPECT_EQ(fontHeaderByte(*shortFont, 3), 2);
  // The record for 66 ends before its width and 67 has no record, yet the font loads.
  EXPECT_EQ(fontHeaderByte(*shortFont, 4), 0);
  EXPECT_EQ(fontHeaderByte(*shortFont, 5), 0);
  gfxDestroyImage(shortFont);
}

// The files behind a font name: a missing descriptor or sheet fails the same
// way as its bytes left out.
TEST(FontLoading, MissingFilesAreLikeMissingBytes) {
  TempDir dir;
  writeBmp24(dir.file("font.bmp"), 6, 4, sheetPixel);
  EXPECT_EQ(loadFontImage(dir.file("font.bmp")), nullptr) << "no descriptor file";
  // A second folder, so that the sheet written above cannot be found.
  TempDir bare;
  bare.write("font.descriptor", kDescriptor);
  GfxImage* fromFiles = loadFontImage(bare.file("font.bmp"));
  GfxImage* fromBytes = fontFrom(kDescriptor, {});
  ASSERT_NE(fromFiles, nullptr) << "no sheet file";
  ASSERT_NE(fromBytes, nullptr);
  EXPECT_EQ(fromFiles->pixels, fromBytes->pixels);
  gfxDestroyImage(fromFiles);
  gfxDestroyImage(fromBytes);
}

// A real descriptor is a few KB: a longer one, or one that never ends, is
// refused before it is read, like a missing one.
TEST(FontLoading, DescriptorsOverTheLimitOrEndlessAreRefused) {
  // Line breaks after the last record add only empty values, so size is all that changes. It must
  // be at least the descriptor's own length, or the subtraction wraps around.
  const auto padded = [](size_t size) {
    return std::string(kDescriptor) + std::string(size - std::strlen(kDescriptor), '\n');
  };
  const struct {
    const char* name;
    // Returns void because ASSERT_EQ needs that; a failed one leaves only this function, not the
    // test.
    std::function<void(const TempDir&)> make;
    bool loads;
  } cases[] = {
      {"padded to the limit", [&](const TempDir& d) { d.write("font.descriptor", padded(kMaxDescriptorBytes)); }, true},
      {"one byte over", [&](const TempDir& d) { d.write("font.descriptor", padded(kMaxDescriptorBytes + 1)); }, false},
      {"a link to /dev/zero",
       [](const TempDir& d) { std::filesystem::create_symlink("/dev/zero", d.file("font.descriptor")); }, false},
      {"a FIFO", [](const TempDir& d) { ASSERT_EQ(mkfifo(d.file("font.descriptor").c_str(), 0600), 0); }, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    c.make(dir);
    // The sheet is good in every case, so the outcome hangs on the descriptor.
    writeBmp24(dir.file("font.bmp"), 6, 4, sheetPixel);
    GfxImage* image = loadFontImage(dir.file("font.bmp"));
    EXPECT_EQ(image != nullptr, c.loads) << c.name;
    // Also reached with nullptr, for the refused cases.
    gfxDestroyImage(image);
  }
}

TEST(FontLoading, SheetLargerThanDescribedIsCroppedSmallerLeavesKey) {
  GfxImage* big = fontFrom(kDescriptor, bmp24(9, 7, [](int32_t, int32_t) { return 0x123456u; }));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->width, 6);
  EXPECT_EQ(big->height, 5);
  gfxDestroyImage(big);
  GfxImage* small = fontFrom(kDescriptor, bmp24(3, 2, [](int32_t, int32_t) { return 0x123456u; }));
  ASSERT_NE(small, nullptr);
  // The 3 by 2 sheet covers image columns 0 to 2 and rows 1 to 2. This is its last pixel; the next
  // two checks look just right of it and just below it.
  EXPECT_EQ(rgb(pixelAt(*small, 2, 2)), 0x123456u);
  EXPECT_EQ(pixelAt(*small, 3, 1), kKeyColour);
  EXPECT_EQ(pixelAt(*small, 0, 3), kKeyColour);
  gfxDestroyImage(small);
}

// Descriptors are data files: whatever they hold, loading stays inside the
// image and drawing with the result stays inside its target and the font.
struct BadFontCase {
  const char* name;
  std::string descriptor;
  bool loads;
};

TEST(FontLoading, BadDescriptorsNeverLeaveTheImage) {
  // 0..255 needs 259 header bytes: 65 pixels hold them, 64 do not.
  std::string longRange = "65,4,1,0,0,255\n";
  // The first 65 glyphs are one pixel wide and the others empty, so the widths add up to the
  // 65-pixel sheet.
  for (int i = 0; i < 256; ++i) longRange += i < 65 ? "0,0,1,0,0,0,0\n" : "0,0,0,0,0,0,0\n";
  // A header needs 3 bytes plus one per code, and each pixel of width holds 4. Codes 32 to 126
  // need 98 bytes, but a 6-pixel row holds 24, so that range is refused. Bad widths alone do not
  // refuse a font.
  const BadFontCase cases[] = {
      {"negative first code", "6,4,1,0,-1,67\n0,0,2,0,0,0,0", false},
      {"last code above 255", "6,4,1,0,65,256\n0,0,2,0,0,0,0", false},
      {"range far outside a byte", "6,4,1,0,-2000000000,2000000000", false},
      {"first code 300", "6,4,1,0,300,310", false},
      {"more widths than the header row holds", "6,4,1,0,32,126", false},
      {"negative sheet width", "-6,4,1,0,65,67", false},
      {"zero sheet width", "0,4,1,0,65,67", false},
      {"zero glyph height", "6,0,1,0,65,67", false},
      {"negative glyph height", "6,-4,1,0,65,67", false},
      {"glyph height at the 32-bit limit", "6,2147483647,1,0,65,67", false},
      {"absurd sheet size", "2000000000,2000000000,1,0,65,67", false},
      {"overflowing digits", "99999999999999999999,4,1,0,65,67", false},
      {"last below first", "6,4,1,0,67,65", true},
      {"widths beyond the sheet", "6,4,1,0,65,67\n0,0,200,0,0,0,0\n0,0,300,0,0,0,0\n0,0,-7,0,0,0,0", true},
      {"whole byte range in a 65-pixel sheet", longRange, true},
      {"whole byte range in a 64-pixel sheet", "64,4,1,0,0,255", false},
      {"garbage widths", "6,4,1,0,65,67\nx,y,zz,1,1,1,1\n--,+,2.5e9,,,,", true},
  };
  for (const BadFontCase& c : cases) {
    BitmapFont font;
    font.image = fontFrom(c.descriptor);
    EXPECT_EQ(font.image != nullptr, c.loads) << c.name;
    if (font.image) {
      EXPECT_EQ(font.image->pixels.size(), static_cast<size_t>(font.image->width) * font.image->height);
    }
    // Refused cases go on from here with a null image, so drawing, recolouring and releasing must
    // accept a font without one. The target is far smaller than the text, which forces clipping.
    GfxImage* target = gfxCreateImage(7, 5);
    std::string everyByte;
    // Byte 0 is left out; the rest include codes outside each font's range.
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    // Starts beyond the left and top edges; the next call runs over the right and bottom ones. No
    // pixels are compared: the calls only have to finish without a bad access.
    drawFontText(font, target, -3, -1, everyByte);
    drawFontText(font, target, 2, 3, everyByte);
    recolourFont(font, 0x00FF00);
    drawFontText(font, target, 0, 0, everyByte);
    gfxDestroyImage(target);
    releaseFont(font);
  }
}

}  // namespace
