#pragma once
// The plug-in side of the bridge. A plug-in is a class registered under its full class name;
// the bridge calls its static methods by name with a list of typed arguments (int, float,
// text) and asks for no result, an int or a text. A plug-in answers only the methods it
// knows: for any other it returns no answer and the bridge gives the off-device result.
// The plug-in talks back only by messages to the receiver object (SendBack).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

using PluginArg = std::variant<int, float, std::string>;
using PluginArgs = std::vector<PluginArg>;

enum class PluginResultType { None, Int, Text };

// What a method returned; only the field of the kind asked for is read.
struct PluginResult {
  int nValue = 0;
  std::string strValue;
};

class PlatformPlugin {
 public:
  virtual ~PlatformPlugin() = default;
  // Answers a method it knows (filling `out` in the form asked for) and returns true; returns
  // false for a method it does not know.
  virtual bool Invoke(const std::string& method, const PluginArgs& args, PluginResultType want,
                      PluginResult& out) = 0;
};

// The registered plug-in classes, found by their full class name.
class PluginHost {
 public:
  PluginHost() = delete;

  // Registers (or, with nullptr, removes) the plug-in class under its full name.
  static void Register(std::string className, std::shared_ptr<PlatformPlugin> plugin);
  static void UnregisterAll();
  // A handle to the named class, or none when no such class is present.
  static std::shared_ptr<PlatformPlugin> Find(std::string_view className);

  // Calls one method of a plug-in and logs the call with its result. A method the plug-in does
  // not know gets one log line and the off-device answer (0 for an int, "null" for a text).
  static PluginResult Call(PlatformPlugin& plugin, const std::string& method, const PluginArgs& args,
                           PluginResultType want);

  // Where plugin-calls.jsonl is written; empty (the default) means the folder of the player
  // record, and no log while the record is kept in memory.
  static void SetLogFolder(std::filesystem::path folder);
  static std::filesystem::path LogFile();
  // The log is bounded within a run and over many runs: before a line is written to a log
  // that holds more than the limit, it is kept as plugin-calls.1.jsonl (replacing an older
  // one) and a new file is started. Setting the folder or the limit counts as a new run.
  static constexpr uintmax_t kMaxLogBytes = 4u << 20;
  static void SetLogLimit(uintmax_t bytes);
  // The file an over-full log is kept as: plugin-calls.1.jsonl beside it.
  static std::filesystem::path OldLogFile();

  // A message from the plug-in to the receiver object: logged as "back", then delivered by the
  // engine in a later frame.
  static void SendBack(const std::string& method, const std::string& arg);

  // The name of the receiver object the plug-in addresses.
  static constexpr std::string_view kReceiverName = "EventManage";
};

}  // namespace game
