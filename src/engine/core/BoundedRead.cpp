/*
 * Reads a file into memory in 64 KiB pieces and gives back either its whole text or one fault,
 * never part of a text.
 */
#include "engine/core/BoundedRead.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace eng {

BoundedText ReadBoundedFile(const std::string& path, size_t maxBytes) {
  BoundedText out;
  std::error_code ec;
  // On Linux fopen can open a folder and only fread fails, so folders are caught first.
  if (std::filesystem::is_directory(path, ec)) {
    out.fault = ReadFault::Folder;
    return out;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    out.fault = std::filesystem::exists(path, ec) ? ReadFault::Unreadable : ReadFault::Missing;
    return out;
  }
  std::string text;
  char buf[1 << 16];
  bool failed = false;
  // With exactly maxBytes read in full buffers, one more read must tell a file that ends there
  // from a longer one.
  while (text.size() <= maxBytes) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    text.append(buf, n);
    if (n < sizeof buf) {
      failed = std::ferror(f) != 0;
      break;
    }
  }
  std::fclose(f);
  if (failed)
    out.fault = ReadFault::Unreadable;
  else if (text.size() > maxBytes)
    out.fault = ReadFault::TooLarge;
  else if (text.empty())
    out.fault = ReadFault::Empty;
  else
    out.text = std::move(text);
  return out;
}

}  // namespace eng
