#pragma once
// The player record store of a test process: tests may run in parallel processes, so each
// process keeps its stores in folders of its own, removed when it exits.
//
//   teststore::Open("game");  // opens <temp>/tilelink-game-tests-<pid>, made on first use

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/store/PlayerPrefs.h"

namespace teststore {

// Opens this process's store `name` and returns its folder. The folder is named by the process
// that first opened a store, so a forked child writes where its parent reads.
inline std::filesystem::path Open(const std::string& name) {
  struct Folders {
    const std::string pid = std::to_string(getpid());
    std::set<std::filesystem::path> made;
    // Touch the engine's store first so it is built before this object and so outlives it at
    // exit; otherwise the Close below runs on an already destroyed store.
    Folders() { eng::PlayerPrefs::Close(); }
    ~Folders() {
      eng::PlayerPrefs::Close();
      std::error_code ec;
      for (const std::filesystem::path& f : made) std::filesystem::remove_all(f, ec);
    }
  };
  static Folders folders;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tilelink-" + name + "-tests-" + folders.pid);
  folders.made.insert(folder);
  eng::PlayerPrefs::Open(folder);
  return folder;
}

}  // namespace teststore
