#include "engine/res/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;
#ifndef TILELINK_INSTALLED_RESOURCES
// Joined to the program's folder with the path operator '/', so an absolute value replaces that
// folder instead of extending it.
#define TILELINK_INSTALLED_RESOURCES "../share/tilelink/Resources"  // from the program's folder
#endif

namespace {

struct RootState {
  std::mutex mutex;
  std::optional<fs::path> root;
};

RootState& State() {
  static RootState s;
  return s;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing;
// IsFile does the same.
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

fs::path Absolute(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return (ec ? p : a).lexically_normal();
}

// Null when the path may be used, else why it is refused.
const char* Refusal(std::string_view path) {
  if (path.empty()) return "empty path";
  if (path.find('\0') != std::string_view::npos) return "path contains a NUL byte";
  if (path.front() == '/' || path.front() == '\\' || fs::path(path).is_absolute()) return "absolute path";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes. The check is on the
    // text alone and does not follow links on disk.
    if (path.substr(start, end - start) == "..") return "path leaves the resource folder";
    start = end + 1;
  }
  return nullptr;
}

bool Allowed(std::string_view path) {
  if (const char* why = Refusal(path)) {
    Log("Resources: refused '" + std::string(path) + "' (" + why + ")");
    return false;
  }
  return true;
}

fs::path Join(const fs::path& root, std::string_view path, std::string_view ext) {
  std::string name(path);
  // The extension is appended to the text rather than replacing one, so "level.1" becomes
  // "level.1.json" and not "level.json".
  name += ext;
  return root / name;
}

std::optional<fs::path> FindText(const fs::path& root, std::string_view path) {
  // The first match wins: with both section.json and section.txt present, "section" reads the
  // .json file.
  for (std::string_view ext : Resources::kTextExtensions) {
    fs::path p = Join(root, path, ext);
    if (IsFile(p)) return p;
  }
  return std::nullopt;
}

fs::path ProgramFolder(const char* argv0) {
  std::error_code ec;
  // Without a '/', argv0 is a bare command name found through PATH and says nothing about the
  // folder, so the /proc link is used. An empty result makes FindRoot skip the places relative to
  // the program.
  if (argv0 && std::strchr(argv0, '/')) {
    fs::path p = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
    if (!ec) return p.parent_path();
  }
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

}  // namespace

void Resources::SetRoot(const fs::path& root) {
  RootState& s = State();
  std::lock_guard lock(s.mutex);
  s.root = Absolute(root);
}

fs::path Resources::Root() {
  RootState& s = State();
  std::lock_guard lock(s.mutex);
  // FindRoot runs with the lock held, so it must not call Root or SetRoot: the mutex is not
  // recursive.
  if (!s.root) s.root = FindRoot(nullptr, std::nullopt);
  return *s.root;
}

fs::path Resources::FindRoot(const char* argv0, std::optional<std::string> flag) {
  // A flag or environment value that is not a folder is logged and the search goes on, so a
  // mistyped path does not stop the program.
  if (flag && !flag->empty()) {
    if (IsFolder(*flag)) return Absolute(*flag);
    Log("Resources: --resources " + *flag + " is not a folder; looking elsewhere");
  }
  if (const char* env = std::getenv("TILELINK_RESOURCES"); env && *env) {
    if (IsFolder(env)) return Absolute(env);
    Log(std::string("Resources: TILELINK_RESOURCES=") + env + " is not a folder; looking elsewhere");
  }
  if (const fs::path program = ProgramFolder(argv0); !program.empty()) {
    // Next to the program (a build folder links the source tree's), where an install puts it,
    // then up from a build folder inside the source tree.
    for (const char* relative : {"Resources", TILELINK_INSTALLED_RESOURCES, "../Resources", "../../Resources"}) {
      if (IsFolder(program / relative)) return Absolute(program / relative);
    }
  }
  const fs::path here = Absolute("Resources");
  if (!IsFolder(here)) Log("Resources: no Resources folder found; using " + here.string());
  return here;
}

std::optional<std::string> Resources::FlagValue(int argc, const char* const* argv) {
  constexpr std::string_view kFlag = "--resources";
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kFlag) {
      if (i + 1 < argc && argv[i + 1]) return std::string(argv[i + 1]);
      Log("Resources: --resources needs a folder after it");
      return std::nullopt;
    }
    // The '=' check keeps longer options such as "--resourcesX" from matching. "--resources="
    // gives an empty string, which FindRoot treats as no flag.
    if (arg.size() > kFlag.size() && arg.starts_with(kFlag) && arg[kFlag.size()] == '=') {
      return std::string(arg.substr(kFlag.size() + 1));
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (!Allowed(path)) return std::nullopt;
  const fs::path root = Root();
  const std::optional<fs::path> file = FindText(root, path);
  if (!file) {
    Log("Resources: missing '" + std::string(path) + "' (no .json, .txt, .bytes or bare file under " +
        root.string() + ")");
    return std::nullopt;
  }
  // One read of the size the file reports (the level file is a few hundred kilobytes; a
  // stream read it a byte at a time), then on to the end in case it grew meanwhile.
  std::FILE* f = std::fopen(file->c_str(), "rb");
  if (!f) {
    Log("Resources: cannot read " + file->string());
    return std::nullopt;
  }
  std::error_code ec;
  const uintmax_t size = fs::file_size(*file, ec);
  std::string text(ec ? 0 : static_cast<size_t>(size), '\0');
  text.resize(text.empty() ? 0 : std::fread(text.data(), 1, text.size(), f));
  char rest[4096];
  for (size_t n; (n = std::fread(rest, 1, sizeof rest, f)) > 0;) text.append(rest, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    Log("Resources: cannot read " + file->string());
    return std::nullopt;
  }
  return text;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
  std::optional<std::string> text = LoadText(path);
  // LoadText has already logged the reason, so nothing is added here and a failure stays at one
  // line.
  if (!text) return std::nullopt;
  std::optional<nlohmann::json> json = ParseJson(*text);
  if (!json) Log("Resources: '" + std::string(path) + "' is not valid JSON");
  return json;
}

bool Resources::Exists(std::string_view path, std::string_view ext) {
  if (!Allowed(path)) return false;
  if (ext.empty()) return FindText(Root(), path).has_value();
  std::string dotted;
  // "png" becomes ".png", while ".png" is kept as it is.
  if (ext.front() != '.') dotted += '.';
  dotted += ext;
  return IsFile(Join(Root(), path, dotted));
}

fs::path Resources::ResolveFile(std::string_view relativePath) {
  if (!Allowed(relativePath)) return {};
  return Root() / std::string(relativePath);
}

}  // namespace eng
