#include "level/TextFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace game {

std::optional<std::string> ReadInputFile(const std::string& path, size_t maxBytes, const char* what,
                                         std::string& error) {
  const std::string named = std::string("the ") + what + " " + path;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = named + " is a folder, not a file";
    return std::nullopt;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = named + " cannot be read" + (std::filesystem::exists(path, ec) ? "" : " (there is no such file)");
    return std::nullopt;
  }
  // Read in pieces up to one byte past the limit: the size a file reports may not be what it
  // holds (a pipe, a device, a file still being written).
  std::string text;
  char buf[1 << 16];
  bool failed = false;
  while (text.size() <= maxBytes) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    text.append(buf, n);
    if (n < sizeof buf) {
      failed = std::ferror(f) != 0;
      break;
    }
  }
  std::fclose(f);
  if (failed) {
    error = named + " cannot be read";
    return std::nullopt;
  }
  if (text.size() > maxBytes) {
    error = named + " is larger than " + std::to_string(maxBytes >> 20) + " MB; that is not a " + what;
    return std::nullopt;
  }
  if (text.empty()) {
    error = named + " is empty";
    return std::nullopt;
  }
  return text;
}

}  // namespace game
