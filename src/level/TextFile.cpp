/*
 * Turns the outcome of the engine's bounded read into either the file's text or one readable
 * sentence for the user, with a separate wording for each kind of fault.
 */
#include "level/TextFile.h"

#include <utility>

#include "engine/core/BoundedRead.h"

namespace game {

std::optional<std::string> ReadInputFile(const std::string& path, size_t maxBytes, const char* what,
                                         std::string& error) {
  eng::BoundedText file = eng::ReadBoundedFile(path, maxBytes);
  const std::string named = std::string("the ") + what + " " + path;
  switch (file.fault) {
    case eng::ReadFault::None:
      // Moves the text out of the local result instead of copying it; `error` stays untouched on
      // success.
      return std::move(file.text);
    case eng::ReadFault::Folder:
      error = named + " is a folder, not a file";
      break;
    case eng::ReadFault::Missing:
      error = named + " cannot be read (there is no such file)";
      break;
    case eng::ReadFault::Unreadable:
      error = named + " cannot be read";
      break;
    case eng::ReadFault::TooLarge:
      // The shift turns bytes into whole megabytes: 8388608 >> 20 prints as 8.
      error = named + " is larger than " + std::to_string(maxBytes >> 20) + " MB; that is not a " + what;
      break;
    case eng::ReadFault::Empty:
      error = named + " is empty";
      break;
  }
  return std::nullopt;
}

}  // namespace game
