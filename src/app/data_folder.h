// Where the game's data is read from: the working directory when it holds
// the data, else the folder beside the executable, else the installed one.
#pragma once

#include <string>
#include <vector>

// The first candidate folder that holds any of the data folders (images,
// sounds, the two fonts); empty when none does.
std::string chooseDataFolder(const std::vector<std::string>& candidates);
// The working directory, the executable's folder and the installed data
// folder, in the order they are tried.
std::vector<std::string> dataFolderCandidates();
// Makes the chosen folder the working directory, since every data path is
// relative to it; stays put when no candidate holds the data.
void moveToDataFolder();
