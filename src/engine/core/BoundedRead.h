#pragma once
// Reading a whole file a user named (a level file, a script) with a bound on its size. The
// reader says why a file gives no text; each caller words the reason for its own kind of file.

#include <cstddef>
#include <string>

namespace eng {

enum class ReadFault {
  None,
  Missing,     // there is no such file
  Folder,      // the path names a folder
  Unreadable,  // the file exists but cannot be opened, or reading it failed part way
  TooLarge,    // it holds more than the bound
  Empty,
};

struct BoundedText {
  std::string text;  // the whole file when fault is None, else empty
  ReadFault fault = ReadFault::None;
  explicit operator bool() const { return fault == ReadFault::None; }
};

// The file's text when it holds 1 to `maxBytes` bytes. It is read in pieces up to one byte past
// the bound, whatever size the file reports (a pipe, a device, a file still being written), so
// a larger one costs no more than the bound to refuse.
BoundedText ReadBoundedFile(const std::string& path, size_t maxBytes);

}  // namespace eng
