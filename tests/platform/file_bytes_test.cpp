// The loaders' one file reader: whole files, the size limit, and files that
// are not there or are no regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "support/temp_dir.h"

namespace {

class FileBytesTest : public testing::Test {
 protected:
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) { return dir.write(name, bytes); }
  TempDir dir;
  const std::string folder = dir.path.string();
};

std::vector<uint8_t> counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

TEST_F(FileBytesTest, RegularFilesUpToTheLimitAreReadWhole) {
  struct Case {
    const char* name;
    size_t size;
    uint64_t limit;
    bool reads;
  };
  // 65536 is the reader's chunk: sizes around it catch a lost or doubled chunk.
  const Case cases[] = {
      {"empty", 0, 100, true},          {"one byte", 1, 100, true},
      {"at the limit", 100, 100, true}, {"one over the limit", 101, 100, false},
      {"one chunk", 65536, 1 << 20, true}, {"a chunk and a byte", 65537, 1 << 20, true},
      {"several chunks", 200000, 1 << 20, true}, {"several chunks over the limit", 200000, 199999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> content = counting(c.size);
    const std::string path = write("file.bin", content);
    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_EQ(readFileBytes(path, c.limit, bytes), c.reads ? 1 : 0);
    EXPECT_EQ(bytes, c.reads ? content : std::vector<uint8_t>()) << "a failed read leaves nothing";
  }
}

TEST_F(FileBytesTest, BackslashesAreSeparators) {
  write("pic.bmp", {'B', 'M'});
  std::vector<uint8_t> bytes;
  ASSERT_EQ(readFileBytes(folder + "\\pic.bmp", 100, bytes), 1);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'B', 'M'}));
}

TEST_F(FileBytesTest, MissingFilesFoldersAndEndlessDevicesFail) {
  std::vector<uint8_t> bytes = {9};
  EXPECT_EQ(readFileBytes(folder + "/missing", 100, bytes), 0);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(readFileBytes(folder, 100, bytes), 0) << "a folder";
  EXPECT_EQ(readFileBytes("", 100, bytes), 0);
  // Not a regular file: its size says nothing, so the limit bounds the read.
  EXPECT_EQ(readFileBytes("/dev/zero", 200000, bytes), 0);
  EXPECT_TRUE(bytes.empty());
}

// Whatever it is named, only a regular file is read: a FIFO would block the
// opener until someone writes to it, a device may never end.
TEST_F(FileBytesTest, FifosDevicesAndLinksToThemAreRefusedWithoutBlocking) {
  const std::string fifo = dir.file("fifo.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string endless = dir.file("endless.descriptor");
  std::filesystem::create_symlink("/dev/zero", endless);
  const std::string regular = write("real.bmp", {'B', 'M'});
  const std::string linkToRegular = dir.file("link.bmp");
  std::filesystem::create_symlink(regular, linkToRegular);
  const std::pair<const char*, std::string> refused[] = {
      {"a FIFO nobody writes to", fifo}, {"a link to /dev/zero", endless}, {"/dev/null", "/dev/null"}};
  for (const auto& [name, path] : refused) {
    std::vector<uint8_t> bytes = {9};
    EXPECT_EQ(readFileBytes(path, 1 << 20, bytes), 0) << name;
    EXPECT_TRUE(bytes.empty()) << name;
  }
  // A FIFO that has a writer and data waiting is still no file.
  const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "BM", 2), 2);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readFileBytes(fifo, 1 << 20, bytes), 0);
  close(writer);
  EXPECT_EQ(readFileBytes(linkToRegular, 100, bytes), 1) << "a link to a regular file is read";
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'B', 'M'}));
}

TEST_F(FileBytesTest, ASparseFileOfGigabytesIsRefusedUnread) {
  const std::string path = dir.write("huge.descriptor", std::string("1352,28,1,0,32,126\n"));
  ASSERT_EQ(truncate(path.c_str(), 4ll << 30), 0);  // costs no disk
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readFileBytes(path, kMaxDataFileBytes, bytes), 0);
  EXPECT_TRUE(bytes.empty());
}

// What the working directory's data lacks is read from the fallback folder,
// file by file; what it holds, readable or not, is its own.
TEST_F(FileBytesTest, PathsWithNothingByTheirNameFallBackToTheFallbackFolder) {
  TempDir installed;
  for (const char* sub : {"images", "sounds", "fonts"}) {
    std::filesystem::create_directories(dir.path / sub);
    std::filesystem::create_directories(installed.path / sub);
  }
  write("images/own.bmp", std::vector<uint8_t>{'m', 'i', 'n', 'e'});
  ASSERT_EQ(mkfifo(dir.file("images/fifo.bmp").c_str(), 0600), 0);
  std::filesystem::remove(dir.path / "fonts");
  write("fonts", std::vector<uint8_t>{'f'});  // a file where a folder is expected
  for (const char* name : {"images/own.bmp", "images/fifo.bmp", "images/lacking.bmp", "sounds/lacking.wav",
                           "fonts/font.bmp"})
    installed.write(name, std::string("installed"));

  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  setFileFallbackFolder(installed.path.string());
  struct Case {
    std::string path;
    const char* content;  // nullptr: refused
  };
  const Case cases[] = {
      {"images/own.bmp", "mine"},
      {"images/lacking.bmp", "installed"},
      {"sounds\\lacking.wav", "installed"},  // in an empty folder, and with the loaders' separator
      {"fonts/font.bmp", "installed"},
      {"images/fifo.bmp", nullptr},  // there but no regular file: the working directory's own failure
      {"images/nowhere.bmp", nullptr},
      {installed.file("images/nowhere.bmp"), nullptr},
      {dir.file("images/lacking.bmp"), nullptr},  // absolute paths never fall back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(readFileBytes(c.path, 100, bytes), c.content ? 1 : 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content ? c.content : "");
  }
  setFileFallbackFolder("");
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readFileBytes("images/lacking.bmp", 100, bytes), 0) << "the fallback outlived its reset";
  std::filesystem::current_path(before);
}

}  // namespace
