#include "screens/MenuSceneUI.h"

#include <cmath>

#include "dialogs/DlgManage.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/DevOptions.h"
#include "hud/AudioManager.h"
#include "hud/SceneNames.h"
#include "platform/LevelNumber.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"
#include "screens/BigLevel.h"
#include "screens/BtnLevels.h"
#include "screens/MenuKit.h"
#include "screens/SceneLayerManage.h"

namespace game {
namespace {

// A corner anchor in window pixels: under a canvas its position is already canvas space.
eng::Vec2 ScreenOf(eng::GameObject* go, const eng::Camera* camera) {
  if (auto* rt = go->GetComponent<eng::RectTransform>()) return eng::Canvas::CanvasToScreenPoint(rt->position());
  if (camera) return camera->WorldToScreenPoint(go->transform().position());
  return {};
}

}  // namespace

void MenuSceneUI::Awake() {
  _instance = this;
  menukit::Wire(btPlay.Get(), [this] { OnPlay(); });
  menukit::Wire(btRate.Get(), [this] { OnRate(); });
  menukit::Wire(btRank.Get(), [this] { OnRank(); });
  menukit::Wire(btLevel.Get(), [this] { OnLevel(); });
  menukit::Wire(btGift.Get(), [this] { OnGift(); });
}

void MenuSceneUI::OnDestroy() {
  // Cleared only by the current holder, so a newer menu that has already taken over stays
  // registered.
  if (_instance.Get() == this) _instance = nullptr;
}

void MenuSceneUI::OnEnable() {
  if (btLevel)
    if (eng::GameObject* label = btLevel->gameObject()->Find("Text"))
      if (auto* t = label->GetComponent<eng::Text>()) t->text = LevelText(NewestOpenLevel());
  DataManage* record = DataManage::Instance();
  if (record && record->GetLoginCount() > 0) {
    if (menukit::OpenDialog(DlgType::DAILYBOUNDS)) return;
  }
  if (OrvanAdSDK::HasIcon()) ShowIcon();
}

void MenuSceneUI::Start() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_MENU);
  StartCoroutine(PlayButtonAnimation());
}

eng::Task MenuSceneUI::PlayButtonAnimation() {
  co_await eng::Wait(0.8f);
  eng::GameObject* play = btPlay ? btPlay->gameObject() : nullptr;
  if (!play) co_return;
  auto step = [play](eng::Vec3 to) { return eng::Tweens::Scale(*play, to, 0.2f).SetEase(eng::Ease::Linear); };
  seqPlay = eng::Tweens::NewSequence()
                .Append(step({1.05f, 0.95f, 1}))
                .Append(step({0.95f, 1.05f, 1}))
                .Append(step({1.03f, 0.97f, 1}))
                .Append(step({1, 1, 1}))
                .AppendInterval(1);
  // The scale moves by a hundredth at a time (a few pixels at the button's edges) instead of
  // the pixel or so each frame adds: the same keyframes at the same moments, fewer repaints of
  // an idle menu.
  seqPlay.SetLoops(-1, eng::LoopType::Yoyo).SetTarget(play->Id()).OnUpdate([play] {
    const auto step = [](float v) { return std::round(v * 100.f) / 100.f; };
    const eng::Vec3 s = play->transform().localScale();
    play->transform().SetLocalScale({step(s.x), step(s.y), s.z});
  });
}

void MenuSceneUI::Update() {
  if (eng::Input::GetKeyDown(eng::Key::Back)) OrvanAdSDK::onExit();
}

void MenuSceneUI::OnPlay() {
  menukit::ButtonSound();
  OrvanAdSDK::HideIcon();
  DataManage* record = DataManage::Instance();
  if (!record || !record->GetOncePlayGame()) {
    if (SceneLayerManage* layers = SceneLayerManage::Instance())
      layers->onChangLayer(SceneLayerType::Layer_BigLevel);
    return;
  }
  record->CurrentBigLevel(0);
  record->CurrentLevel(1);
  eng::SceneManager::LoadScene(kGameSceneName);
}

void MenuSceneUI::OnRate() {
  menukit::ButtonSound();
  menukit::OpenDialog(DlgType::RATING);
}

void MenuSceneUI::OnRank() {
  menukit::ButtonSound();
  OrvanAdSDK::onRank();
}

void MenuSceneUI::ShowIcon() {
  if (!transLeft || !transRight) return;
  const eng::Vec2 left = ScreenOf(transLeft.Get(), m_camera.Get());
  const eng::Vec2 right = ScreenOf(transRight.Get(), m_camera.Get());
  // With the origin at the top left, corners (40, 1500) and (340, 1700) give a 300 x 200 area.
  OrvanAdSDK::ShowIcon(left.x, left.y, right.x - left.x, right.y - left.y);
}

MenuSceneUI::LevelPick MenuSceneUI::NewestOpenLevel() {
  const DataManage* record = DataManage::Instance();
  if (!record) return {};
  const int chapters = BigLevel::kChapterCount;
  for (int c = chapters - 1; c >= 0; --c) {
    if (!ChapterOpen(c)) continue;
    const int open = Dev().blOpenAll ? kLevelsPerChapter : record->GetPassLevelCount(c);
    return {c, open < 1 ? 1 : open > kLevelsPerChapter ? kLevelsPerChapter : open};
  }
  return {};
}

std::string MenuSceneUI::LevelText(LevelPick pick) {
  const std::string n = std::to_string(pick.nLevel);
  return pick.nBigLevel == 0 ? "Level " + n : "Level " + std::to_string(pick.nBigLevel + 1) + "-" + n;
}

void MenuSceneUI::OnLevel() {
  menukit::ButtonSound();
  DataManage* record = DataManage::Instance();
  if (!record) return;
  // As a level button of the grid: without lives the lives dialog opens instead.
  if (record->GetLifeCount() <= 0) {
    menukit::OpenDialog(DlgType::LIVE);
    return;
  }
  OrvanAdSDK::HideIcon();
  const LevelPick pick = NewestOpenLevel();
  record->GetOncePlayGame();  // a game was started: later presses of play open the chapter list
  record->CurrentBigLevel(pick.nBigLevel);
  record->CurrentLevel(pick.nLevel);
  eng::SceneManager::LoadScene(kGameSceneName);
}

void MenuSceneUI::OnGift() {
  menukit::ButtonSound();
  DataManage* record = DataManage::Instance();
  if (record && record->GetLoginCount() > 0 && menukit::OpenDialog(DlgType::DAILYBOUNDS)) return;
  menukit::ShowToast(gameObject(), kNextGiftText);
}

}  // namespace game
