// Event logs of the service stand-ins: one JSON object a line, in a file of the data folder.
#pragma once

#include <string>

namespace engine {

// The path of `fileName` in the data folder (the preference store's folder when none is set), or
// empty when the game keeps no files.
std::string DataFilePath(const std::string& fileName);

// Appends one line to the file; false when it cannot be written. `warned` makes the warning (which
// names `what`) come once.
bool AppendJsonLine(const std::string& path, const std::string& line, const char* what, bool& warned);

}  // namespace engine
