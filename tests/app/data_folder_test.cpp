// The data is taken from the first folder that holds any of it, so a working
// directory with only some of the data keeps its missing files missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data_folder.h"

namespace fs = std::filesystem;

namespace {

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("torvel-data-folder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* name : {"work", "bin", "share"}) fs::create_directories(root / name);
  }
  void TearDown() override { fs::remove_all(root); }
  std::string folder(const char* name) const { return (root / name).string(); }
  void give(const char* name, const char* dataFolder) const { fs::create_directories(root / name / dataFolder); }

  fs::path root;
};

TEST_F(DataFolder, FirstFolderHoldingAnyDataWins) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> holds;  // folder, data folder inside it
    const char* chosen;                                      // nullptr: none
  };
  const Case cases[] = {
      {{{"work", "images"}, {"bin", "images"}, {"share", "images"}}, "work"},
      {{{"work", "sounds"}, {"share", "images"}}, "work"},  // some data here: the rest stays missing
      {{{"work", "Arial_22"}, {"bin", "images"}}, "work"},
      {{{"bin", "OCRAEXT_14"}, {"share", "images"}}, "bin"},
      {{{"share", "sounds"}}, "share"},
      {{{"work", "pictures"}}, nullptr},  // not one of the game's folders
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    for (const auto& [where, what] : c.holds) give(where, what);
    const std::string chosen = chooseDataFolder({folder("work"), folder("bin"), folder("share")});
    EXPECT_EQ(chosen, c.chosen ? folder(c.chosen) : "") << "first holding: " << (c.chosen ? c.chosen : "none");
  }
}

TEST_F(DataFolder, AFileNamedLikeADataFolderDoesNotCount) {
  std::FILE* f = std::fopen((root / "work" / "images").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  give("bin", "images");
  EXPECT_EQ(chooseDataFolder({folder("work"), folder("bin")}), folder("bin"));
}

// Debian keeps a game in /usr/games and its data in /usr/share/games.
TEST(DataFolderCandidates, WorkingDirectoryFirstThenBesideTheProgramThenInstalled) {
  const std::vector<std::string> candidates = dataFolderCandidates();
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], ".");
  const fs::path program = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(candidates[1], program.parent_path().string());
  const fs::path installed = program.parent_path() / ".." / "share" / "games" / "torvel-slots";
  EXPECT_EQ(candidates[2], installed.lexically_normal().string());
}

}  // namespace
