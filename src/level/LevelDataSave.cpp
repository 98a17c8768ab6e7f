// LevelData::SaveTo: the level editor's output file, written atomically.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/store/PlayerPrefs.h"
#include "level/LevelData.h"

namespace game {

// The run's data folder, also when its record could only be read (then the file is in memory
// and has no path): the editor writes there or says it cannot, never into another folder.
std::filesystem::path LevelData::SavePath(const std::filesystem::path& folder) {
  const std::filesystem::path base = folder.empty() ? eng::PlayerPrefs::Folder() : folder;
  if (base.empty()) return {};
  return base / "Resources" / "LevelData" / "NewLevel.json";
}

bool LevelData::SaveTo(const std::vector<LevelInfo>& vData, std::string* error,
                       const std::filesystem::path& folder) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  nlohmann::json arr = nlohmann::json::array();
  for (const LevelInfo& r : vData)
    arr.push_back({{"Level", r.Level},
                   {"Time", r.Time},
                   {"BlockCount", r.BlockCount},
                   {"MovePath", r.MovePath},
                   {"Tile", r.Tile}});
  const std::string text = arr.dump(1) + "\n";

  const std::filesystem::path target = SavePath(folder);
  if (target.empty()) return fail("no data folder is open");
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return fail("cannot make " + target.parent_path().string() + ": " + ec.message());
  const std::filesystem::path temp = target.string() + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot write " + temp.string() + ": " + std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      std::filesystem::remove(temp, ec);
      return fail("cannot write " + temp.string() + ": " + why);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const std::string why = std::strerror(errno);
    std::filesystem::remove(temp, ec);
    return fail("cannot write " + temp.string() + ": " + why);
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::error_code ignore;
    std::filesystem::remove(temp, ignore);
    return fail("cannot replace " + target.string() + ": " + ec.message());
  }
  return true;
}

}  // namespace game
