#pragma once
// The two companions of the selection screens. On arrival (once per scene load, by whichever
// of the two starts first) one dialog opens: the lives dialog when the game scene refused a
// restart for lack of lives, or else the discount offer on the first arrival of a UTC day once
// the player has more than five open levels. Every
// frame both run the offer's countdown button: shown for two hours from the start of the
// offer's window, with the time left as hh:mm:ss.
//
// LevelLayer sits on the object holding both screens and handles the back key (level grid to
// chapter list, chapter list to main menu, never while a dialog is open). LevelUI is the
// header of the level grid: the lives, coins, settings and offer buttons. Placed on the
// lives-and-coins bar, it leaves the bar's buttons to the bar and adds their analytics events.

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// The offer's window: the button shows from second 1 to second 7200 of it.
inline constexpr int kDiscountWindowSeconds = 7200;

// The arrival steps both companions share: the lives dialog or the discount offer, once per
// scene load (the live registry tells one load from the next).
void OpenArrivalDialogs();
// The per-frame countdown of an offer button and its text.
void UpdateOfferButton(eng::Button* btSpinGift, eng::Text* txtSaleTime);

class LevelLayer : public eng::Component {
 public:
  eng::Ref<eng::Button> btSpinGift;
  eng::Ref<eng::Button> btBack;
  eng::Ref<eng::Text> txtSaleTime;
  // The chapter list's own way back to the main menu (the same switch as btBack).
  eng::Ref<eng::Button> btHome;

  static LevelLayer* Instance() { return _instance.Get(); }

  void OnShowGift();
  void OnBack();
  // The back operation: level grid to chapter list, chapter list to main menu.
  static void StepBack();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static inline eng::Ref<LevelLayer> _instance;
};

class LevelUI : public eng::Component {
 public:
  eng::Ref<eng::Text> txtTime;    // written by the lives-and-coins bar, not here
  eng::Ref<eng::Text> GoldCount;  // likewise
  eng::Ref<eng::Text> txtSaleTime;
  eng::Ref<eng::Button> btAddLife;
  eng::Ref<eng::Button> btAddGold;
  eng::Ref<eng::Button> btBack;
  eng::Ref<eng::Button> btSpinGift;

  void onAddLife();
  void onAddGold();
  void onBack();
  void onSpinGift();

  void Start() override;
  void Update() override;
};

}  // namespace game
