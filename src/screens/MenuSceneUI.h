#pragma once
// The main menu: title, the play button that breathes, rate and leaderboard buttons, and the
// area kept for the platform's icon ad between two corner anchors. Each time the menu shows
// it opens the daily gift when the record says a new day of the cycle was reached, and places
// the icon ad otherwise. The first press of play ever goes straight into level 1 of the first
// chapter; every later press opens the chapter list. The back key asks the platform for its
// exit prompt. Beside play, "Level N" goes straight into the newest open level; the header
// carries lives, coins and settings as on the selection screens, and the daily gift button.

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class MenuSceneUI : public eng::Component {
 public:
  eng::Ref<eng::Image> m_imgTitle;  // no code animates it
  eng::Ref<eng::Button> btPlay;
  eng::Ref<eng::Button> btRate;
  eng::Ref<eng::Button> btRank;
  eng::Ref<eng::Button> btLevel;  // "Level N": the newest open level
  eng::Ref<eng::Button> btGift;   // the daily gift
  eng::Ref<eng::Camera> m_camera;       // the UI camera
  eng::Ref<eng::GameObject> transLeft;  // top-left corner of the icon-ad area
  eng::Ref<eng::GameObject> transRight;  // bottom-right corner

  static MenuSceneUI* Instance() { return _instance.Get(); }

  void OnPlay();
  void OnRate();
  void OnRank();
  void OnLevel();
  // Opens the daily gift when a new day of the cycle is due, else says when the next one comes.
  void OnGift();

  // The newest open level: the last open chapter (from 0) and its highest open level (from 1).
  struct LevelPick {
    int nBigLevel = 0, nLevel = 1;
  };
  static LevelPick NewestOpenLevel();
  // "Level 37" in the first chapter, "Level 2-5" in later ones, as the game's HUD names levels.
  static std::string LevelText(LevelPick pick);
  static constexpr const char* kNextGiftText = "Your next daily gift comes tomorrow";
  // Places the icon ad over the area between the two anchors (window pixels, origin top-left).
  void ShowIcon();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  eng::Sequence seqPlay;  // the play button's breathing, once it started

 private:
  eng::Task PlayButtonAnimation();
  static inline eng::Ref<MenuSceneUI> _instance;
};

}  // namespace game
