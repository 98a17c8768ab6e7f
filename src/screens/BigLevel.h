#pragma once
// The chapter list: one button per chapter with its open levels ("37/120") and stars
// ("12/360"), locked until the chapter's first level is open; a press on a locked one says what
// opens it. Built once per scene load, at
// its first showing; a player far into the game (more than 240 open levels) finds the list
// already scrolled towards the later chapters. Each card wears its chapter's picture in the
// player's skin, and changes it as soon as the skin is changed (the settings open over the list).

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

class BigLevel : public eng::Component {
 public:
  static constexpr int kChapterCount = 6;
  static constexpr int kScrollAfterOpenLevels = 240;
  static constexpr float kScrolledY = 190;
  static constexpr float kCaptionGap = 8;  // between a card's level count and its "open"
  static constexpr eng::Color kLockedTint{0.6f, 0.6f, 0.6f, 1};  // a locked card's dimming

  eng::Ref<eng::RectTransform> rectTransformScrollViewContent;
  // Index = chapter from 0; each has the children "lock", "txtStar" and "txtLevel".
  std::vector<eng::Ref<eng::Button>> lsBtnBigLevel;

  void OnClick(int nIndex);

  void Awake() override;
  void Start() override;
  void Update() override;

  // The texts and lock of every chapter button, from the record.
  void Refresh();
  // Every card's picture in the record's skin, when it is not already shown.
  void DressCards();

 private:
  std::string strSkinShown;
};

// The picture of a chapter's card (chapter from 0) in a skin ("mahjong" or "fruit"): the
// chapter's own scene with three of its tiles, drawn by the art tools for that skin.
std::string ChapterCardPicture(int nIndex, const std::string& skin);

// Whether the chapter's first level is open (always for the first chapter).
bool ChapterOpen(int nIndex);

// What a press on a locked level or chapter tells the player opens it: the level before it
// (levels open in order), or the last level of the chapter before.
std::string LockedLevelText(int nLevel);      // level within its chapter, from 1
std::string LockedChapterText(int nIndex);    // chapter from 0

}  // namespace game
