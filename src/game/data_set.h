// The data set: every folder and file the game reads from its data folder,
// and the icon an installed game brings along. The game's loaders, the data
// folder lookup and the data generator read the names here;
// cmake/data_set.cmake lists the same folders for installing and for the
// browser page, and the data generator checks at compile time that the two
// agree.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "sound/sound_effects.h"

constexpr const char* kImagesFolder = "images";
constexpr const char* kSoundsFolder = "sounds";
// Font folders, each holding kFontSheetFile and kFontDescriptorFile.
constexpr const char* kHudFontFolder = "OCRAEXT_14";  // coins, bet and the win amount
constexpr const char* kTitleFontFolder = "Arial_22";  // the ticker and the banner's title
constexpr const char* kDataFolders[] = {kImagesFolder, kSoundsFolder, kHudFontFolder, kTitleFontFolder};

// Pictures, in kImagesFolder.
constexpr const char* kReelStripImage = "slotroll.bmp";
constexpr const char* kMachineImage = "slotmach.bmp";
constexpr const char* kSignImage = "slotsign.bmp";
constexpr const char* kPayCardImage = "payouts.bmp";
constexpr const char* kWindowIconImage = "icon.bmp";  // the window's own icon
constexpr int32_t kWindowIconSize = 64;  // the window icon's pixels a side

// Sounds, in kSoundsFolder.
constexpr const char* kCasinoSound = "casino.wav";
constexpr const char* kSlotPayoffSound = "slot_payoff.wav";
constexpr const char* kCoinDropSound = "coin_drop.wav";
constexpr const char* kSpinStopSound = "spinstop.wav";
constexpr const char* kPayoutSound = "payout.wav";

// The menu icon, for installing; the game does not read it.
constexpr const char* kDesktopFolder = "desktop";
constexpr const char* kIconFile = "torvel-slots.png";

// The paths the game asks for, spelt as it always has (they show in the
// trace): pictures with '/', sounds and font sheets with '\', which the file
// layer reads as '/'.
inline std::string imagePath(const char* image) { return std::string(kImagesFolder) + "/" + image; }
inline std::string soundPath(const char* sound) { return std::string(kSoundsFolder) + "\\" + sound; }

// The five effects in the order they load, each into its slot.
inline std::vector<EffectFile> effectFiles() {
  return {{kSlotCasino, soundPath(kCasinoSound)},
          {kSlotSlotPayoff, soundPath(kSlotPayoffSound)},
          {kSlotCoinDrop, soundPath(kCoinDropSound)},
          {kSlotSpinStop, soundPath(kSpinStopSound)},
          {kSlotPayout, soundPath(kPayoutSound)}};
}
