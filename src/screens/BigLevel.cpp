#include "screens/BigLevel.h"

#include <string>

#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DevOptions.h"
#include "platform/AdjustTokens.h"
#include "platform/LevelNumber.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"
#include "screens/MenuKit.h"
#include "screens/SceneLayerManage.h"

namespace game {

bool ChapterOpen(int nIndex) {
  if (Dev().blOpenAll) return true;
  const DataManage* record = DataManage::Instance();
  if (!record) return nIndex == 0;
  return record->GetLevelState(nIndex * record->m_BigLevelCount + 1) != -1;
}

std::string LockedLevelText(int nLevel) { return "Win level " + std::to_string(nLevel - 1) + " to open"; }

std::string LockedChapterText(int nIndex) {
  return "Win level " + std::to_string(kLevelsPerChapter) + " of Chapter " + std::to_string(nIndex) +
         " to open";
}

std::string ChapterCardPicture(int nIndex, const std::string& skin) {
  return "Sprites/UI/chapter" + std::to_string(nIndex + 1) + "_" + skin;
}

void BigLevel::Awake() {
  for (size_t i = 0; i < lsBtnBigLevel.size(); ++i) {
    const int nIndex = static_cast<int>(i);
    menukit::Wire(lsBtnBigLevel[i].Get(), [this, nIndex] { OnClick(nIndex); });
  }
}

void BigLevel::Start() {
  OrvanAdSDK::AdjustTrackEvent(std::string(AdjustToken::kChapterListOpened));
  DressCards();
  Refresh();
  const DataManage* record = DataManage::Instance();
  const int open = record ? record->GetAllUnlockLevelCount() : 1;
  if (open > kScrollAfterOpenLevels)
    if (eng::RectTransform* content = rectTransformScrollViewContent.Get())
      content->transform().SetLocalPosition({0, kScrolledY, 0});
}

void BigLevel::Update() { DressCards(); }

void BigLevel::DressCards() {
  const DataManage* record = DataManage::Instance();
  const std::string skin = record ? record->GetSkinName() : "mahjong";
  if (skin == strSkinShown) return;
  strSkinShown = skin;
  for (size_t i = 0; i < lsBtnBigLevel.size(); ++i)
    if (eng::Button* bt = lsBtnBigLevel[i].Get())
      if (auto* img = bt->gameObject()->GetComponent<eng::Image>())
        img->sprite = eng::Sprites::Load(ChapterCardPicture(static_cast<int>(i), skin));
}

void BigLevel::Refresh() {
  const DataManage* record = DataManage::Instance();
  for (size_t i = 0; i < lsBtnBigLevel.size(); ++i) {
    eng::Button* bt = lsBtnBigLevel[i].Get();
    if (!bt) continue;
    const int nIndex = static_cast<int>(i);
    eng::GameObject* go = bt->gameObject();
    const int open = Dev().blOpenAll ? kLevelsPerChapter : record ? record->GetPassLevelCount(nIndex) : 0;
    const int stars = record ? record->GetStarCountByBigLevel(nIndex) : 0;
    if (eng::GameObject* t = go->Find("txtLevel"))
      if (auto* txt = t->GetComponent<eng::Text>()) {
        txt->text = std::to_string(open) + "/" + std::to_string(kLevelsPerChapter);
        // The caption saying what the count counts follows it, a little apart.
        if (eng::GameObject* c = go->Find("txtLevelCaption")) {
          eng::RectTransform* level = txt->rectTransform();
          eng::RectTransform* caption = eng::RectTransform::Of(c);
          caption->anchoredPosition.x = level->anchoredPosition.x - level->sizeDelta.x / 2 + txt->preferredWidth() +
                                        kCaptionGap + caption->sizeDelta.x / 2;
        }
      }
    if (eng::GameObject* t = go->Find("txtStar"))
      if (auto* txt = t->GetComponent<eng::Text>()) txt->text = std::to_string(stars) + "/360";
    const bool unlocked = ChapterOpen(nIndex);
    menukit::SetShown(go->Find("lock"), !unlocked);
    // A locked card's picture is dimmed, so the open chapters stand out; it still takes presses.
    bt->normalColor = unlocked ? eng::Color::White() : kLockedTint;
    // A locked card still takes a press, to say what opens it.
    bt->SetInteractable(true);
  }
}

void BigLevel::OnClick(int nIndex) {
  menukit::ButtonSound();
  if (!ChapterOpen(nIndex)) {
    menukit::ShowToast(gameObject(), LockedChapterText(nIndex));
    return;
  }
  if (DataManage* record = DataManage::Instance()) record->CurrentBigLevel(nIndex);
  if (SceneLayerManage* layers = SceneLayerManage::Instance()) layers->onChangLayer(SceneLayerType::Layer_Level);
}

}  // namespace game
