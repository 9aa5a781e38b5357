/*
 * Picks the folder the game reads its data from and moves the process there. moveToDataFolder gets
 * the candidates in order, takes the first that holds a data file, and then sets the installed
 * folder as fallback. It changes the working directory, so it has to run before anything is loaded
 * by relative path.
 */
#include "app/data_folder.h"

#include <filesystem>
#include <system_error>

#include "game/data_set.h"
#include "platform/gfx.h"

namespace fs = std::filesystem;

namespace {

// Anything by the name but a folder: a FIFO or a dangling link is still the
// player's own file, and fails to load as such.
bool holdsFile(const fs::path& folder, const std::string& file) {
  // The link itself is looked at first, so a dangling one counts as present. The second look
  // follows it, so a link to a folder does not count.
  std::error_code error;
  const fs::file_status status = fs::symlink_status(folder / platformPath(file), error);
  if (error || !fs::exists(status)) return false;
  return !fs::is_directory(fs::status(folder / platformPath(file), error));
}

bool holdsData(const fs::path& folder) {
  for (const std::string& file : dataFiles()) {
    if (holdsFile(folder, file)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> dataFiles() {
  std::vector<std::string> files;
  for (const char* image : {kReelStripImage, kMachineImage, kSignImage, kPayCardImage, kWindowIconImage})
    files.push_back(imagePath(image));
  for (const char* font : {kHudFontFolder, kTitleFontFolder}) {
    files.push_back(std::string(font) + "\\" + kFontSheetFile);
    files.push_back(std::string(font) + "\\" + kFontDescriptorFile);
  }
  for (const EffectFile& effect : effectFiles()) files.push_back(effect.path);
  return files;
}

std::string chooseDataFolder(const std::vector<std::string>& candidates) {
  for (const std::string& folder : candidates) {
    // An empty name is skipped, since joined to a file name it would mean the working directory.
    if (!folder.empty() && holdsData(folder)) return folder;
  }
  return "";
}

std::vector<std::string> dataFolderCandidates() {
  std::vector<std::string> candidates{"."};
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // If the executable's path cannot be read, "." stays the only candidate.
  if (!error) {
    candidates.push_back(program.parent_path().string());
    // Joining with an absolute TORVEL_INSTALLED_DATA yields that path alone; a relative one is
    // taken from the program's folder.
    candidates.push_back((program.parent_path() / TORVEL_INSTALLED_DATA).lexically_normal().string());
  }
  return candidates;
}

void moveToDataFolder() {
  const std::vector<std::string> candidates = dataFolderCandidates();
  const std::string folder = chooseDataFolder(candidates);
  std::error_code error;
  if (!folder.empty() && folder != ".") fs::current_path(folder, error);
  // Absolute, so it still holds after the move; nothing to add from itself.
  const std::string& installed = candidates.back();
  // With a single candidate the last one is just ".", not an installed folder, so no fallback is
  // set.
  if (candidates.size() > 1 && installed != folder && fs::is_directory(installed, error)) {
    setFileFallbackFolder(installed);
  }
}
