#pragma once
// The rating prompt: rate now (through the bridge, which marks the rating done and opens the
// store page), later, or close. Each opening is counted in the player record.

#include "dialogs/PopDlgBase.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"

namespace game {

class RatingDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btLater, btRate, btClose;

  void onLater();
  void onRate();

  void Start() override;
  void PopBegin() override;
  void PushEnd() override;

 private:
  bool blWired = false;
  eng::Sequence seqRate;
  eng::Tween tweenWait;
};

RatingDlg* BuildRatingDlg(eng::GameObject* parent);

}  // namespace game
