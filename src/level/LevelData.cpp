#include "level/LevelData.h"

#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"

namespace game {
namespace {

// Reads one member into `out`. An absent member keeps the default quietly; one of the wrong
// type keeps it too, with a log line, since that is a mistake in the file.
void ReadInt(const nlohmann::json& rec, const char* key, int& out, std::string_view source, size_t index) {
  if (!rec.contains(key)) return;
  // Two different fallbacks agree only when the member really holds a whole number in range.
  const int a = eng::JsonValue<int>(rec, key, 0);
  const int b = eng::JsonValue<int>(rec, key, 1);
  if (a == b) {
    out = a;
    return;
  }
  eng::Log(std::string(source) + ": record " + std::to_string(index) + ": \"" + key + "\" is " +
           rec[key].dump() + ", not a whole number; using 0");
}

void ReadText(const nlohmann::json& rec, const char* key, std::string& out, std::string_view source,
              size_t index) {
  if (!rec.contains(key)) return;
  if (rec[key].is_string()) {
    out = rec[key].get<std::string>();
    return;
  }
  eng::Log(std::string(source) + ": record " + std::to_string(index) + ": \"" + key + "\" is " +
           rec[key].dump() + ", not a text; using the empty text");
}

}  // namespace

LevelData::LevelData() {
  const std::optional<std::string> text = eng::Resources::LoadText("LevelData/section");
  if (!text) return;  // the loader logged why
  Parse(*text, "LevelData/section");
}

LevelData::LevelData(std::string_view text, std::string_view source) { Parse(text, source); }

void LevelData::Parse(std::string_view text, std::string_view source) {
  const std::optional<nlohmann::json> doc = eng::ParseJson(text);
  if (!doc) {
    eng::Log(std::string(source) + ": not valid JSON; no levels loaded");
    return;
  }
  if (!doc->is_array()) {
    eng::Log(std::string(source) + ": expected an array of level records; no levels loaded");
    return;
  }
  m_vData.reserve(doc->size());
  for (size_t i = 0; i < doc->size(); ++i) {
    const nlohmann::json& rec = (*doc)[i];
    LevelInfo info;
    if (!rec.is_object()) {
      // Kept as an empty record so that every later record keeps its index.
      eng::Log(std::string(source) + ": record " + std::to_string(i) + " is " + rec.dump() +
               ", not an object; left empty");
      m_vData.push_back(info);
      continue;
    }
    ReadInt(rec, "Level", info.Level, source, i);
    ReadInt(rec, "Time", info.Time, source, i);
    ReadInt(rec, "BlockCount", info.BlockCount, source, i);
    ReadText(rec, "MovePath", info.MovePath, source, i);
    ReadText(rec, "Tile", info.Tile, source, i);
    m_vData.push_back(std::move(info));
  }
  blLoaded = true;
}

const LevelInfo* LevelData::GetLevelInfo(int nIndex) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vData.size()) return nullptr;
  return &m_vData[static_cast<size_t>(nIndex)];
}

}  // namespace game
