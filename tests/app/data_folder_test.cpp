// The data is taken from the first folder that holds any data file; what it
// lacks comes from the installed folder (file_bytes_test holds that part).
// Empty folders named like the data's hold nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "game/data_set.h"
#include "platform/gfx.h"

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
  // Puts data file number n (of dataFiles()) into the folder.
  void give(const char* name, size_t n) const {
    const fs::path path = root / name / platformPath(dataFiles().at(n));
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  void giveEmptyFolder(const char* name, const char* dataFolder) const {
    fs::create_directories(root / name / dataFolder);
  }

  fs::path root;
};

TEST_F(DataFolder, FirstFolderHoldingAnyDataFileWins) {
  const size_t last = dataFiles().size() - 1;
  struct Case {
    std::vector<std::pair<const char*, size_t>> files;       // folder, data file number
    std::vector<std::pair<const char*, const char*>> empty;  // folder, empty folder inside it
    const char* chosen;                                      // nullptr: none
  };
  const Case cases[] = {
      {{{"work", 0}, {"bin", 0}, {"share", 0}}, {}, "work"},
      {{{"work", last}, {"share", 0}}, {}, "work"},  // one file is enough: the rest comes from share
      {{{"bin", 5}, {"share", 0}}, {}, "bin"},
      {{{"share", last}}, {}, "share"},
      // Folders named like the data's, but empty: they hide nothing.
      {{{"share", 0}}, {{"work", "images"}, {"work", "sounds"}, {"bin", "OCRAEXT_14"}}, "share"},
      {{}, {{"work", "images"}, {"work", "Arial_22"}}, nullptr},
      {{}, {{"work", "pictures"}}, nullptr},
      {{}, {}, nullptr},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    for (const auto& [where, n] : c.files) give(where, n);
    for (const auto& [where, what] : c.empty) giveEmptyFolder(where, what);
    const std::string chosen = chooseDataFolder({folder("work"), folder("bin"), folder("share")});
    EXPECT_EQ(chosen, c.chosen ? folder(c.chosen) : "") << "first holding: " << (c.chosen ? c.chosen : "none");
  }
}

// A data file that is there but cannot be read is still the folder's own.
TEST_F(DataFolder, ABrokenDataFileCountsAndAFolderByItsNameDoesNot) {
  const fs::path sound = root / "work" / platformPath(dataFiles().back());
  fs::create_directories(sound.parent_path());
  ASSERT_EQ(mkfifo(sound.c_str(), 0600), 0);
  give("bin", 0);
  EXPECT_EQ(chooseDataFolder({folder("work"), folder("bin")}), folder("work"));
  fs::remove(sound);
  fs::create_directories(sound);
  EXPECT_EQ(chooseDataFolder({folder("work"), folder("bin")}), folder("bin"));
}

// The lookup's list is the generated data set, file for file.
TEST(DataFiles, AreTheGeneratedSet) {
  const char* dir = std::getenv("TORVEL_DATA_DIR");
  ASSERT_TRUE(dir && *dir);
  std::vector<std::string> listed;
  for (const std::string& file : dataFiles()) listed.push_back(platformPath(file));
  std::vector<std::string> generated;
  for (const char* folder : kDataFolders) {
    for (const auto& entry : fs::directory_iterator(fs::path(dir) / folder))
      generated.push_back(std::string(folder) + "/" + entry.path().filename().string());
  }
  std::sort(listed.begin(), listed.end());
  std::sort(generated.begin(), generated.end());
  EXPECT_EQ(listed, generated);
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
