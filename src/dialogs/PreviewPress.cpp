#include "dialogs/PreviewPress.h"

#include "dialogs/TargetDlg.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PreviewPress::Update() {
  auto* bt = GetComponent<eng::Button>();
  if (!bt) return;
  if (blRestore) {
    // The held press has ended (its release found the button switched off): take taps again.
    if (!eng::Input::GetMouseButton(0)) {
      bt->SetInteractable(true);
      blRestore = false;
    }
    return;
  }
  if (eng::Input::GetMouseButtonDown(1) && bt->IsInteractable()) {
    auto* rt = GetComponent<eng::RectTransform>();
    if (rt && rt->ContainsCanvasPoint(eng::Canvas::ScreenToCanvasPoint(eng::Input::mousePosition()))) {
      OpenLevelPreview(nLevel);
      return;
    }
  }
  if (!bt->pressed()) {
    flHeld = 0;
    blFired = false;
    return;
  }
  flHeld += eng::Time::unscaledDeltaTime();
  if (blFired || flHeld < kHoldSeconds) return;
  blFired = true;
  bt->SetInteractable(false);  // so the release starts nothing
  blRestore = true;
  OpenLevelPreview(nLevel);
}

}  // namespace game
