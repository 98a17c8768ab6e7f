#pragma once
// Game data files under one resource folder, named by relative paths with '/' separators.
//
// Text resources are named without extension: LoadText("LevelData/section") reads the first of
// <root>/LevelData/section.json, .txt, .bytes, or the bare name that exists. That order lets data
// files drop their extension while a name given with its extension still resolves through the
// bare-name step. Paths that would leave the root (absolute, or with a ".." part; '\' counts as
// a separator for that check) are refused.

#include <array>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
 public:
  Resources() = delete;

  static constexpr std::array<std::string_view, 4> kTextExtensions{".json", ".txt", ".bytes", ""};

  static void SetRoot(const std::filesystem::path& root);
  // The folder set by SetRoot, or FindRoot(nullptr, nullopt) when none was set.
  static std::filesystem::path Root();

  // The first existing folder of: `flag` (the --resources value), $TILELINK_RESOURCES,
  // <program folder>/Resources, <program folder>/../Resources, <program folder>/../../Resources
  // (a build folder nested inside the source tree), ./Resources. When none exists, ./Resources
  // with a log line. The program folder comes from argv0, or /proc/self/exe when argv0 has no '/'.
  static std::filesystem::path FindRoot(const char* argv0, std::optional<std::string> flag);
  // The value of "--resources DIR" or "--resources=DIR" among the program arguments.
  static std::optional<std::string> FlagValue(int argc, const char* const* argv);

  // Contents of a text resource; nullopt, with one log line, when it is missing or refused.
  static std::optional<std::string> LoadText(std::string_view path);
  // LoadText, then parsed; invalid JSON gives nullopt with one log line. Include
  // "engine/core/Json.h" to use the result.
  static std::optional<nlohmann::json> LoadJson(std::string_view path);

  // Whether <root>/path+ext is a file ("png" and ".png" both work). With no ext, whether LoadText
  // would find the resource. Silent for missing files; refused paths are logged.
  static bool Exists(std::string_view path, std::string_view ext = {});
  // <root>/relativePath for files the renderer and mixer open themselves; the path should include
  // its extension. Does not check the file exists. Empty, with a log line, for a refused path.
  static std::filesystem::path ResolveFile(std::string_view relativePath);
};

}  // namespace eng
