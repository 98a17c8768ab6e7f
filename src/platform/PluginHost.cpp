#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Messages.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "platform/PlatformPlugin.h"

namespace game {

namespace {

// The transparent comparator std::less<> lets Find search with a string_view without building a
// std::string.
std::map<std::string, std::shared_ptr<PlatformPlugin>, std::less<>>& Classes() {
  static std::map<std::string, std::shared_ptr<PlatformPlugin>, std::less<>> classes;
  return classes;
}

std::filesystem::path& LogFolder() {
  static std::filesystem::path folder;
  return folder;
}

uintmax_t& LogLimit() {
  static uintmax_t limit = PluginHost::kMaxLogBytes;
  return limit;
}

// The log file this run has checked for its size (empty: none yet).
std::filesystem::path& CheckedLog() {
  static std::filesystem::path checked;
  return checked;
}

// The size of the checked log as this run has written it.
uintmax_t& LogBytes() {
  static uintmax_t bytes = 0;
  return bytes;
}

void MoveLogAside(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::rename(file, PluginHost::OldLogFile(), ec);
  if (ec) eng::Log("plugin: cannot move the full " + file.string() + " aside (" + ec.message() + ")");
}

// Before each line: a log over the limit is moved aside for a new one, so it never holds more
// than the limit and one line. The file's size is read once a run and then counted, so a long
// run stays bounded as well as many runs.
void BoundLog(const std::filesystem::path& file, uintmax_t lineBytes) {
  if (CheckedLog() != file) {
    CheckedLog() = file;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    LogBytes() = ec ? 0 : size;
  }
  if (LogBytes() > LogLimit()) {
    MoveLogAside(file);
    LogBytes() = 0;
  }
  LogBytes() += lineBytes;
}

// A float argument is written as its shortest text (0.1, not 0.10000000149011612).
nlohmann::json ToJson(const PluginArg& a) {
  if (const float* f = std::get_if<float>(&a)) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, *f).ptr;
    // Widening the float directly would carry its rounding error into the double; parsing the
    // short text gives the double that prints as 0.1.
    return std::strtod(std::string(buf, end).c_str(), nullptr);
  }
  return std::visit([](const auto& v) { return nlohmann::json(v); }, a);
}

nlohmann::json ToJson(const PluginResult& r, PluginResultType type) {
  if (type == PluginResultType::Int) return r.nValue;
  if (type == PluginResultType::Text) return r.strValue;
  return nullptr;
}

// One JSON line per call or message, appended and closed at once so that a killed run keeps
// every line written before it.
void Append(const char* dir, const std::string& method, nlohmann::json args, nlohmann::json result) {
  const std::filesystem::path file = PluginHost::LogFile();
  if (file.empty()) return;
  // Milliseconds are plenty to read an order of events by.
  const double t = std::round(eng::Time::unscaledTime() * 1000) / 1000;
  nlohmann::ordered_json line = {
      {"t", t}, {"dir", dir}, {"method", method}, {"args", std::move(args)}, {"result", std::move(result)}};
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  BoundLog(file, text.size());
  std::FILE* f = std::fopen(file.c_str(), "ab");
  if (!f) {
    static bool said = false;
    if (!said) eng::Log("plugin: cannot write " + file.string());
    said = true;
    return;
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace

// Registering a name again replaces its entry, while handles already given out by Find keep the
// earlier plug-in alive.
void PluginHost::Register(std::string className, std::shared_ptr<PlatformPlugin> plugin) {
  if (plugin)
    Classes()[std::move(className)] = std::move(plugin);
  else
    Classes().erase(className);
}

void PluginHost::UnregisterAll() { Classes().clear(); }

std::shared_ptr<PlatformPlugin> PluginHost::Find(std::string_view className) {
  auto it = Classes().find(className);
  return it == Classes().end() ? nullptr : it->second;
}

void PluginHost::SetLogFolder(std::filesystem::path folder) {
  LogFolder() = std::move(folder);
  CheckedLog().clear();
}

void PluginHost::SetLogLimit(uintmax_t bytes) {
  LogLimit() = bytes;
  CheckedLog().clear();
}

std::filesystem::path PluginHost::OldLogFile() {
  std::filesystem::path file = LogFile();
  // An empty path is returned as it is, because replace_filename would turn it into a bare name in
  // the working directory.
  return file.empty() ? file : file.replace_filename("plugin-calls.1.jsonl");
}

std::filesystem::path PluginHost::LogFile() {
  std::filesystem::path folder = LogFolder();
  if (folder.empty()) folder = eng::PlayerPrefs::FilePath().parent_path();
  if (folder.empty()) return {};
  return folder / "plugin-calls.jsonl";
}

PluginResult PluginHost::Call(PlatformPlugin& plugin, const std::string& method, const PluginArgs& args,
                              PluginResultType want) {
  PluginResult result;
  if (!plugin.Invoke(method, args, want, result)) {
    eng::Log("plugin: no method \"" + method + "\"; answering as off-device");
    // Also discards anything Invoke wrote to the result before it returned false.
    result = {0, "null"};
  }
  nlohmann::json jargs = nlohmann::json::array();
  for (const PluginArg& a : args) jargs.push_back(ToJson(a));
  Append("call", method, std::move(jargs), ToJson(result, want));
  return result;
}

void PluginHost::SendBack(const std::string& method, const std::string& arg) {
  Append("back", method, nlohmann::json::array({arg}), nullptr);
  eng::SendMessageByName(std::string(kReceiverName), method, arg);
}

}  // namespace game
