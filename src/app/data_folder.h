// Where the game's data is read from: the working directory when it holds
// any of the data files, else the folder beside the executable, else the
// installed one. A file the chosen folder lacks is read from the installed
// folder, so stray folders named like the data's hide nothing.
#pragma once

#include <string>
#include <vector>

// Every data file, as the loaders name it (pictures, both files of each font,
// sounds).
std::vector<std::string> dataFiles();
// The first candidate folder that holds any data file, whatever it is (a
// broken one still counts: it is the player's own); empty when none does.
// A folder with only empty folders named like the data's holds none.
std::string chooseDataFolder(const std::vector<std::string>& candidates);
// The working directory, the executable's folder and the installed data
// folder, in the order they are tried; the last is the installed one.
std::vector<std::string> dataFolderCandidates();
// Makes the chosen folder the working directory, since every data path is
// relative to it (stays put when no candidate holds any data), and makes the
// installed folder the fallback for the files it lacks.
void moveToDataFolder();
