#pragma once
// The loading scene's component. At start it begins loading the menu scene in the background
// with its activation held back, and fills the progress bar over m_fActionTm seconds. When the
// bar is full it lets the menu in: 3 seconds after start, or later if the load itself takes
// longer.
//
// The background load is the engine's scene load plus the warm-up of what the menu and the
// game need first (the run's managers, the tile art, the menu pictures), one step a frame, so
// the menu builds at once when it is let in. lsLoadStep holds those steps; a step returns true
// when it is done (a step may take several frames).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "hud/SceneNames.h"

namespace game {

class LoadScene : public eng::Component {
 public:
  eng::Ref<eng::GameObject> m_panel;   // the loading screen's root panel
  eng::Ref<eng::Image> m_imgProgress;  // filled horizontally
  float m_fActionTm = 3;
  std::string strNextScene = kMenuSceneName;
  std::vector<std::function<bool()>> lsLoadStep;

  void InitScene();

  void Start() override { InitScene(); }
  void Update() override;

  // Whether the bar has run full and the activation is allowed.
  bool BarDone() const { return blBarDone; }
  // Whether every warm-up step finished.
  bool LoadDone() const { return nStep >= lsLoadStep.size(); }

 private:
  std::shared_ptr<eng::AsyncOperation> op;
  eng::Tween tweenBar;
  size_t nStep = 0;
  bool blBarDone = false;
};

// The warm-up steps of the real game: the run's managers and the menu pictures.
std::vector<std::function<bool()>> DefaultLoadSteps();

}  // namespace game
