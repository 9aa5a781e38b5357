// The settings file: what it holds, how a damaged or missing one is taken,
// and that a save never leaves half a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/settings.h"
#include "support/temp_dir.h"

namespace {

// A setting that the file dropped would come back as its default, so the round trips compare
// against values moved away from the defaults.
Settings everythingChanged() {
  Settings settings;
  settings.volume = 3;
  settings.muted = true;
  settings.ambienceVolume = 0;
  settings.fullScreen = true;
  settings.windowWidth = 1600;
  settings.windowHeight = 1200;
  for (bool& option : settings.options) option = true;
  return settings;
}

std::string readFile(const std::string& path) {
  // Binary mode keeps line endings as they are, so the text can be compared byte for byte with
  // what formatSettings produced.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Settings, EverySettingSurvivesTheFile) {
  Settings changed = everythingChanged();
  Settings read;
  std::string error;
  ASSERT_TRUE(parseSettings(formatSettings(changed), read, error)) << error;
  EXPECT_TRUE(read == changed);
  // Each option on its own, so no two options share a line.
  for (int32_t i = 0; i < kOptionCount; ++i) {
    // With all options on, two that had swapped places would still compare equal; a single one
    // switched on exposes the mix-up.
    Settings one;
    one.options[static_cast<size_t>(i)] = true;
    Settings back;
    ASSERT_TRUE(parseSettings(formatSettings(one), back, error)) << error;
    EXPECT_TRUE(back == one) << kOptionInfo[i].key;
  }
}

TEST(Settings, TextIsReadOverTheDefaults) {
  struct Case {
    const char* text;
    bool good;
    const char* errorHas;
  };
  // Unknown names are passed over, so a file with settings this program does not know still loads.
  // Bad values are refused whole: 4x has trailing text and 99999999999 does not fit in 32 bits.
  // The row with a good volume before a bad keep-bet shows that lines read before the error must
  // not be applied either.
  const Case cases[] = {
      {"", true, ""},
      {"# only a comment\n\n", true, ""},
      {"volume=4\n", true, ""},
      {"  volume = 4 \r\n", true, ""},
      {"some-future-setting=7\nvolume=4\n", true, ""},
      {"volume=11\n", false, "line 1: volume"},
      {"volume=-1\n", false, "volume"},
      {"volume=4x\n", false, "volume"},
      {"volume=99999999999\n", false, "volume"},
      {"muted=yes\n", false, "muted"},
      {"volume=4\nkeep-bet=maybe\n", false, "line 2: keep-bet"},
      {"window-width=16385\n", false, "window-width"},
      {"garbage\n", false, "no '='"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.muted = true;  // what was there before stays unless the text says
    std::string error;
    EXPECT_EQ(parseSettings(c.text, settings, error), c.good) << c.text;
    if (c.good) {
      EXPECT_TRUE(settings.muted) << c.text;
      // Each good row that mentions volume sets it to 4, so finding the word is enough to know the
      // expected value.
      const bool setsVolume = std::string(c.text).find("volume") != std::string::npos;
      EXPECT_EQ(settings.volume, setsVolume ? 4 : kVolumeSteps) << c.text;
    } else {
      EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.text << " gave " << error;
      EXPECT_EQ(settings.volume, kVolumeSteps) << "a failed read changes nothing: " << c.text;
    }
  }
}

// Puts HOME and XDG_CONFIG_HOME back after each test, because the tests change them for the whole
// process.
class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // The value is copied, since a later setenv may invalidate the pointer getenv returned. The
      // flag keeps an unset variable apart from an empty one, so TearDown can restore either.
      saved.push_back({name, value ? value : "", value != nullptr});
    }
  }
  void TearDown() override {
    for (const Saved& s : saved) {
      if (s.set) setenv(s.name, s.value.c_str(), 1);
      else unsetenv(s.name);
    }
  }
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved;
  TempDir dir;
};

TEST_F(SettingsFile, PathFollowsXdgConfigHomeThenHome) {
  setenv("XDG_CONFIG_HOME", "/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(settingsPath(), "/xdg/torvel-slots/settings");
  // A relative XDG_CONFIG_HOME is passed over as if unset, and the path falls back to HOME.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(settingsPath(), "/home/player/.config/torvel-slots/settings");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(settingsPath(), "/home/player/.config/torvel-slots/settings");
  unsetenv("HOME");
  // With neither variable there is no place for the file; saveSettings is expected to refuse this
  // empty path with a message that mentions HOME.
  EXPECT_EQ(settingsPath(), "");
}

TEST_F(SettingsFile, MissingFileIsTheDefaultsQuietly) {
  testing::internal::CaptureStderr();
  // The folder is missing as well as the file, as on a first run, and that must not print
  // anything.
  const Settings settings = loadSettings(dir.file("nothing/settings"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(settings == Settings{});
}

TEST_F(SettingsFile, DamagedOrUnreadableFileIsTheDefaultsWithOneLine) {
  std::filesystem::create_directories(dir.file("a-folder"));
  // The first line is valid on its own, so getting plain defaults also shows that volume=3 was not
  // kept.
  const std::string damaged = dir.write("damaged", "volume=3\nvolume=loud\n");
  const std::string unreadable = dir.write("unreadable", "volume=3\n");
  chmod(unreadable.c_str(), 0);
  // Permission bits do not stop root, so the test tries to open the file and leaves out this case
  // if that works.
  const bool rootReadsAnyway = static_cast<bool>(std::ifstream(unreadable));
  for (const std::string& path : {damaged, unreadable, dir.file("a-folder")}) {
    if (path == unreadable && rootReadsAnyway) continue;
    testing::internal::CaptureStderr();
    const Settings settings = loadSettings(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(settings == Settings{}) << path;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

TEST_F(SettingsFile, SaveMakesTheFolderAndLeavesNothingAside) {
  const std::string path = dir.file("config/torvel-slots/settings");
  std::string error;
  ASSERT_TRUE(saveSettings(everythingChanged(), path, error)) << error;
  EXPECT_TRUE(loadSettings(path) == everythingChanged());
  // The new text is written beside the target under this name and then renamed over it; after a
  // good save the side file must be gone.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  // A second save replaces the file whole.
  ASSERT_TRUE(saveSettings(Settings{}, path, error)) << error;
  EXPECT_EQ(readFile(path), formatSettings(Settings{}));
}

TEST_F(SettingsFile, SaveThatCannotWriteSaysWhyAndKeepsTheOldFile) {
  const std::string blocker = dir.write("not-a-folder", "x");
  std::string error;
  // The path runs through a regular file, so the folder cannot be made, even for root.
  EXPECT_FALSE(saveSettings(Settings{}, blocker + "/torvel-slots/settings", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(saveSettings(Settings{}, "", error));
  EXPECT_NE(error.find("HOME"), std::string::npos);

  // The file's place taken by a folder: the rename fails, nothing is lost.
  const std::string path = dir.file("settings");
  // A file cannot be renamed onto a folder, so the save fails at its last step, after the side
  // file was written; that file must then be cleaned up.
  std::filesystem::create_directories(path + "/inside");
  EXPECT_FALSE(saveSettings(Settings{}, path, error));
  EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

}  // namespace
