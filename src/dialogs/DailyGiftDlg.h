#pragma once
// The daily login gift (kind DAILYBOUNDS): the seven days of the cycle, today's gift box to
// open, and the gift, claimed as it is or doubled by a rewarded video first. The main menu
// opens it when the record's GetLoginCount has reached a new day of the cycle; the day is
// counted by then, so closing the dialog before claiming gives that day's gift up. A game closed
// or killed while it shows has given nothing up: the record keeps the gift waiting, and the
// next start offers it again.
//
// Scene structure: the backdrop (this object) holds the panel "obj" with the seven day slots
// (children "gift", "icon", "txtCount", "spTitle") and btGetGif; the second panel "obj2" holds
// the opened gift ("icon" with its "txtCount") and btClaim beside btVideo; objGifBox is the
// big box that opens. A small copy of it (tmplGifBox) idles in today's slot.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/PopDlgBase.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"

namespace game {

class MenuSceneUI;

class GifDlg : public PopDlgBase {
 public:
  static constexpr std::array<int, 7> CountArray = {50, 100, 150, 1, 1, 300, 500};

  eng::Sprite spCurrentDay;  // today's day title
  eng::Sprite spOtherDay;    // the other days' title (put back on each opening)
  eng::Ref<eng::Button> btClose, btGetGif, btClaim, btVideo;
  eng::Ref<eng::GameObject> objGifBox;  // the box that opens, with a skeleton ("idle", "open", "open_idle")
  // Makes a copy of the box, idling, under a slot (the copy's object is returned).
  std::function<eng::GameObject*(eng::GameObject* parent)> tmplGifBox;
  eng::Template objOpenGif;             // the burst when the box has opened
  std::vector<eng::Ref<eng::GameObject>> lsDayTransform;  // the seven slots, in day order
  std::array<eng::Sprite, 7> lsPropIcon;                   // reward icons, index day - 1
  eng::Ref<MenuSceneUI> menuSceneUI;
  int nCurrentDay = 1;
  std::vector<std::string> strUserLoginArray;  // one event token per day

  bool blDoubled = false;  // the gift video was watched to the end
  eng::Ref<eng::GameObject> objDayBox;  // the copy idling in today's slot

  void PopBegin() override;
  void PushEnd() override;
  void Awake() override;

  void Init();
  void onGetGif();
  void onClaim();
  void onVideo();
  void onClose();

 private:
  eng::Task Reveal();
  eng::GameObject* Obj2Icon() const;
  eng::Vec3 vecClaim{};
  bool blClaimKnown = false;
};

}  // namespace game
