#pragma once
// The level record: holds the parsed level file for the whole run and, on request, unpacks one
// level's record into three code grids of the board's size. The board builds its tiles from
// them, the preview draws from them, and the screen fit reads the extent computed here.

#include <optional>
#include <string>
#include <string_view>

#include "grid/Grid.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "level/LevelData.h"

namespace game {

class BoardData : public eng::Component {
 public:
  int Heng = kHeng;
  int Shu = kShu;
  int nMaxTime = 0;
  int nBlockCount = 0;
  std::string strPathMove;
  Grid<int> tile_animal;  // A codes
  Grid<int> tile_effect;  // E codes
  Grid<int> tile;         // T codes; the deal overwrites the random cells with their kinds
  int nCurrentLevel = 0;  // record index of the level selected last
  eng::Rect BoardRect;
  LevelData levData{LevelData::NotRead{}};

  // Record index = the global level number (platform/LevelNumber.h), chapter 0..kChapters - 1.
  static constexpr int kChapters = 6;

  // Text to parse instead of the packaged level file (tests, --level-file); read once, when the
  // record becomes the instance, and then dropped. A levData already loaded by its maker is kept.
  std::optional<std::string> strLevelText;
  std::string strLevelSource = "level file";

  static BoardData* Instance() { return _instance.Get(); }

  // Selects level nLevel (from 1) of the current chapter and unpacks it. False, with one log
  // line, when the file has no such record; the grids then hold no cells.
  bool SetLevel(int nLevel);
  // Unpacks a cell list into the three grids (every cell not named holds -1).
  void UnpackTile(std::string_view strTile);
  // Where GetBeginPostion puts the middle of the board's extent.
  static constexpr eng::Vec2 kExtentCentre{0.15f - 0.06f, 0.52f};
  // The centre of grid cell (0, 0) that puts the middle of the board's extent at kExtentCentre;
  // sets BoardRect's width and height to the extent (x and y stay 0).
  eng::Vec2 GetBeginPostion(float tile_width, float tile_height);
  eng::Rect GetBoardRect() const { return BoardRect; }
  // The extent in the units last given to GetBeginPostion, placed where it puts it.
  eng::Rect GetPlacedBoardRect() const {
    return {kExtentCentre.x - BoardRect.w / 2, kExtentCentre.y - BoardRect.h / 2, BoardRect.w, BoardRect.h};
  }

  void Awake() override;
  void Start() override;

 private:
  static inline eng::Ref<BoardData> _instance;
};

}  // namespace game
