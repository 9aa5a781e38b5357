#include "data_set.h"

#include <sys/stat.h>

#include <cerrno>

#include "byte_io.h"
#include "raster.h"
#include "app/window_icon.h"
#include "font_sheet.h"
#include "icon.h"
#include "machine.h"
#include "pay_card.h"
#include "sign.h"
#include "sound_synth.h"
#include "strip.h"
#include "wav.h"

namespace {
bool makeDir(const std::string& path, std::string* error) {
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
  FontSheet font = renderFontSheet(spec);
  return makeDir(dir, error) && saveBmp(font.sheet, dir + "/font.bmp", error) &&
         saveText(font.descriptor, dir + "/font.descriptor", error);
}

bool saveIcon(const std::string& path, std::string* error) {
  if (writeIcon(path)) return true;
  *error = "cannot write " + path;
  return false;
}

bool saveWav(const std::vector<int16_t>& samples, const std::string& path, std::string* error) {
  if (writeWav(samples, kSampleRate, path)) return true;
  *error = "cannot write " + path;
  return false;
}
}  // namespace

bool writeDataSet(const std::string& dir, std::string* error) {
  const std::string images = dir + "/images";
  const std::string sounds = dir + "/sounds";
  const std::string desktop = dir + "/desktop";  // for installing; the game does not read it
  return makeDir(dir, error) && makeDir(images, error) && makeDir(sounds, error) && makeDir(desktop, error) &&
         saveBmp(renderReelStrip(), images + "/slotroll.bmp", error) &&
         saveBmp(renderMachine(), images + "/slotmach.bmp", error) &&
         saveBmp(renderSign(true), images + "/slotsign.bmp", error) &&
         saveBmp(renderPayCard(), images + "/payouts.bmp", error) &&
         saveBmp(renderWindowIcon(), dir + "/" + kWindowIconFile, error) &&
         saveFont(dir + "/OCRAEXT_14", hudFontSpec(), error) &&
         saveFont(dir + "/Arial_22", titleFontSpec(), error) &&
         saveWav(synthCasinoAmbience(), sounds + "/casino.wav", error) &&
         saveWav(synthSpinJingle(), sounds + "/slot_payoff.wav", error) &&
         saveWav(synthCoinDrop(), sounds + "/coin_drop.wav", error) &&
         saveWav(synthReelStop(), sounds + "/spinstop.wav", error) &&
         saveWav(synthPayout(), sounds + "/payout.wav", error) &&
         saveIcon(desktop + "/torvel-slots.png", error);
}
