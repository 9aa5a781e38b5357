#include "app/data_folder.h"

#include <filesystem>
#include <system_error>

#include "game/data_set.h"

namespace fs = std::filesystem;

namespace {

bool holdsData(const fs::path& folder) {
  std::error_code error;
  for (const char* name : kDataFolders) {
    if (fs::is_directory(folder / name, error)) return true;
  }
  return false;
}

}  // namespace

std::string chooseDataFolder(const std::vector<std::string>& candidates) {
  for (const std::string& folder : candidates) {
    if (!folder.empty() && holdsData(folder)) return folder;
  }
  return "";
}

std::vector<std::string> dataFolderCandidates() {
  std::vector<std::string> candidates{"."};
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    candidates.push_back(program.parent_path().string());
    candidates.push_back((program.parent_path() / TORVEL_INSTALLED_DATA).lexically_normal().string());
  }
  return candidates;
}

void moveToDataFolder() {
  const std::string folder = chooseDataFolder(dataFolderCandidates());
  std::error_code error;
  if (!folder.empty() && folder != ".") fs::current_path(folder, error);
}
