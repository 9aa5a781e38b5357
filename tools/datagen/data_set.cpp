/*
 * Renders each picture, font, sound and icon and writes it to its place under one folder. The save
 * helpers share a pattern: they return true, or fill in the error text and return false, so
 * writeDataSet can chain them and stop at the first failure. The compile-time checks at the top
 * hold the folder and icon names given by the build equal to the ones in the game's header.
 */
#include "data_set.h"

#include <sys/stat.h>

#include <cerrno>
#include <iterator>

#include "byte_io.h"
#include "raster.h"
#include "font_sheet.h"
#include "icon.h"
#include "machine.h"
#include "pay_card.h"
#include "sign.h"
#include "sound_synth.h"
#include "strip.h"
#include "wav.h"
#include "game/data_set.h"

namespace {

// True when text is exactly the items with separator between them.
template <size_t N>
constexpr bool joinedIs(const char* text, const char* const (&items)[N], char separator) {
  // Walks text once with a single index. A text that is too short fails safely, because its
  // closing zero matches neither a separator nor an item's character and the function returns
  // before reading further. Items "a" and "b" with ',' accept "a,b" but reject "a," and "a,b,c".
  size_t at = 0;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0 && text[at++] != separator) return false;
    for (const char* c = items[i]; *c; ++c)
      if (text[at++] != *c) return false;
  }
  return text[at] == '\0';
}
// The build's list of the folders, joined with ','.
static_assert(joinedIs(TORVEL_DATA_FOLDERS, kDataFolders, ','),
              "cmake/data_set.cmake and src/game/data_set.h name different data folders");
constexpr const char* kIconPath[] = {kDesktopFolder, kIconFile};
static_assert(joinedIs(TORVEL_DATA_ICON, kIconPath, '/'),
              "cmake/data_set.cmake and src/game/data_set.h name different icons");

std::string in(const std::string& dir, const char* name) { return dir + "/" + name; }
bool makeDir(const std::string& path, std::string* error) {
  // An existing folder counts as success, so the data set can be written again over an old one.
  // Only the last part of the path is created, so parents have to be made first.
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  *error = "cannot create " + path;
  return false;
}

bool saveBmp(const Raster& r, const std::string& path, std::string* error) {
  if (writeBmp(r, path)) return true;
  *error = "cannot write " + path;
  return false;
}

bool saveText(const std::string& text, const std::string& path, std::string* error) {
  if (writeFileBytes(path, Bytes(text.begin(), text.end()))) return true;
  *error = "cannot write " + path;
  return false;
}

bool saveFont(const std::string& dir, const FontSpec& spec, std::string* error) {
  // Sheet and descriptor come from the same render, so the columns in the text match the picture.
  FontSheet font = renderFontSheet(spec);
  return makeDir(dir, error) && saveBmp(font.sheet, in(dir, kFontSheetFile), error) &&
         saveText(font.descriptor, in(dir, kFontDescriptorFile), error);
}

bool saveIcon(const std::string& path, std::string* error, int size = kIconSize) {
  if (writeIcon(path, size)) return true;
  *error = "cannot write " + path;
  return false;
}

// The installed page's icons (cmake/data_set.cmake names them); the game does
// not read them either.
bool savePageIcons(const std::string& dir, std::string* error) {
  // The macro expands to a comma-separated list of sizes, which becomes the array's initialiser.
  constexpr int kSizes[] = {TORVEL_PAGE_ICON_SIZES};
  if (!makeDir(dir, error)) return false;
  for (int size : kSizes) {
    // A size of 192 would give icon-192.png.
    if (!saveIcon(dir + "/icon-" + std::to_string(size) + ".png", error, size)) return false;
  }
  return true;
}

bool saveWav(const std::vector<int16_t>& samples, const std::string& path, std::string* error) {
  // The samples carry no rate of their own; kSampleRate is written with them for every sound.
  if (writeWav(samples, kSampleRate, path)) return true;
  *error = "cannot write " + path;
  return false;
}
}  // namespace

bool writeDataSet(const std::string& dir, std::string* error) {
  const std::string images = in(dir, kImagesFolder);
  const std::string sounds = in(dir, kSoundsFolder);
  const std::string desktop = in(dir, kDesktopFolder);
  // The order matters: && runs left to right, so the folders exist before files go into them, and
  // a picture or sound is rendered only when its turn comes. After a failure nothing later runs,
  // error holds that step's message, and files already written stay on disk.
  return makeDir(dir, error) && makeDir(images, error) && makeDir(sounds, error) && makeDir(desktop, error) &&
         saveBmp(renderReelStrip(), in(images, kReelStripImage), error) &&
         saveBmp(renderMachine(), in(images, kMachineImage), error) &&
         saveBmp(renderSign(true), in(images, kSignImage), error) &&
         saveBmp(renderPayCard(), in(images, kPayCardImage), error) &&
         saveBmp(renderWindowIcon(), in(images, kWindowIconImage), error) &&
         saveFont(in(dir, kHudFontFolder), hudFontSpec(), error) &&
         saveFont(in(dir, kTitleFontFolder), titleFontSpec(), error) &&
         saveWav(synthCasinoAmbience(), in(sounds, kCasinoSound), error) &&
         saveWav(synthSpinJingle(), in(sounds, kSlotPayoffSound), error) &&
         saveWav(synthCoinDrop(), in(sounds, kCoinDropSound), error) &&
         saveWav(synthReelStop(), in(sounds, kSpinStopSound), error) &&
         saveWav(synthPayout(), in(sounds, kPayoutSound), error) &&
         saveIcon(in(desktop, kIconFile), error) && savePageIcons(in(dir, TORVEL_PAGE_ICON_FOLDER), error);
}
