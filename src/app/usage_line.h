// The line --help prints.
#pragma once

#include <string>

// How to start the game and which keys play it, each key by the label on it.
std::string usageLine();
