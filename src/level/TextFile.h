#pragma once
// Reading a whole input file the user named (a level file) through the engine's bounded read
// (engine/core/BoundedRead.h): a missing or unreadable file, a folder, an empty file and one
// larger than the limit are refused with a message that names the file.

#include <cstddef>
#include <optional>
#include <string>

namespace game {

// The file's text, or nullopt with `error` set to a message such as "the level file x.json is
// a folder". `what` names the kind of file ("level file").
std::optional<std::string> ReadInputFile(const std::string& path, size_t maxBytes, const char* what,
                                         std::string& error);

}  // namespace game
