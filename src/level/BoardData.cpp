#include "level/BoardData.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"

namespace game {
namespace {

// Splits at `sep` into views of `text` (an empty text gives one empty piece, so an empty cell
// list is reported as one broken entry).
void Split(std::string_view text, char sep, std::vector<std::string_view>& out) {
  out.clear();
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(sep, from);
    out.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return;
    from = at + 1;
  }
}

// A decimal integer with an optional sign, nothing else.
bool ParseInt(std::string_view s, int& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size();
}

}  // namespace

void BoardData::Awake() {
  if (!eng::ClaimSingleton(_instance, this, true)) return;
  // A file its maker already parsed (the board dump checks it first) is not read again.
  if (levData.IsLoaded()) return;
  levData = strLevelText ? LevelData(*strLevelText, strLevelSource) : LevelData();
  strLevelText.reset();  // parsed; the records hold what is needed
}

void BoardData::Start() {
  tile.Fill(-1);
  tile_effect.Fill(-1);
  tile_animal.Fill(-1);
  BoardRect = eng::Rect{0, 0, 0, 0};
}

bool BoardData::SetLevel(int nLevel) {
  tile.Fill(-1);
  tile_effect.Fill(-1);
  tile_animal.Fill(-1);
  const DataManage* record = DataManage::Instance();
  // Worked out wide: a chapter or level far out of range must not wrap round to a real record.
  const int64_t index = int64_t{nLevel} + int64_t{record ? record->m_CurrentBigLevel : 0} * kLevelsPerChapter;
  const bool inRange = index >= 0 && index <= std::numeric_limits<int>::max();
  nCurrentLevel = inRange ? static_cast<int>(index) : -1;
  const LevelInfo* info = inRange ? levData.GetLevelInfo(nCurrentLevel) : nullptr;
  if (!info) {
    eng::Log(strLevelSource + ": no record " + std::to_string(index) + " (the file holds " +
             std::to_string(levData.GetData().size()) + ")");
    nMaxTime = 0;
    nBlockCount = 0;
    strPathMove.clear();
    return false;
  }
  nMaxTime = info->Time;
  nBlockCount = info->BlockCount;
  strPathMove = info->MovePath;
  UnpackTile(info->Tile);
  return true;
}

void BoardData::UnpackTile(std::string_view strTile) {
  tile.Fill(-1);
  tile_effect.Fill(-1);
  tile_animal.Fill(-1);
  std::vector<std::string_view> entries, parts, codes;
  Split(strTile, ';', entries);
  const std::string where = strLevelSource + ": record " + std::to_string(nCurrentLevel) + ": cell \"";
  for (std::string_view entry : entries) {
    Split(entry, ',', parts);
    int x = 0, y = 0, t = 0, e = 0, a = 0;
    bool ok = parts.size() >= 3 && ParseInt(parts[0], x) && ParseInt(parts[1], y);
    if (ok) {
      Split(parts[2], '|', codes);
      ok = codes.size() >= 3 && ParseInt(codes[0], t) && ParseInt(codes[1], e) && ParseInt(codes[2], a);
    }
    if (!ok) {
      eng::Log(where + ShortPrefix(entry) + "\" is not x,y,T|E|A; skipped");
      continue;
    }
    // Level cells lie inside the ring of empty cells that links run around.
    if (x < 0 || x > kHeng - 3 || y < 0 || y > kShu - 3) {
      eng::Log(where + ShortPrefix(entry) + "\" lies outside the 11 x 12 board; skipped");
      continue;
    }
    tile(x + 1, y + 1) = t;
    tile_effect(x + 1, y + 1) = e;
    tile_animal(x + 1, y + 1) = a;
  }
}

eng::Vec2 BoardData::GetBeginPostion(float tile_width, float tile_height) {
  int minX = 99, minY = 99, maxX = 0, maxY = 0;
  for (int x = 0; x < Heng; ++x)
    for (int y = 0; y < Shu; ++y)
      if (tile(x, y) >= 0) {
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
      }
  if (minX > maxX) {
    // No cell at all: an empty extent at the origin rather than a negative one.
    BoardRect.w = BoardRect.h = 0;
    return {0, 0};
  }
  const float w = static_cast<float>(maxX - minX + 1) * tile_width;
  const float h = static_cast<float>(maxY - minY + 1) * tile_height;
  BoardRect.w = w;
  BoardRect.h = h;
  return {(tile_width * 0.5f - w * 0.5f) - static_cast<float>(minX) * tile_width + kExtentCentre.x,
          (tile_height * 0.5f - h * 0.5f) - static_cast<float>(minY) * tile_height + kExtentCentre.y};
}

}  // namespace game
