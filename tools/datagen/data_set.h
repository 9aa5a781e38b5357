// The whole generated data set and where each file goes.
#pragma once

#include <string>

// Writes every picture, font and sound under dir (created as needed);
// false with a message on the first failure.
bool writeDataSet(const std::string& dir, std::string* error);
