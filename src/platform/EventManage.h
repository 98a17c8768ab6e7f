#pragma once
// The receiver of the platform plug-in's messages: one object for the whole run, named
// "EventManage", surviving every scene load. Screens ask for rewarded videos and purchases
// here; the plug-in answers later by calling the receiver's methods by name, and the receiver
// runs the action the screen stored. Each request replaces the stored actions; they are not
// cleared after they run, so a repeated completion runs the same action again.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class EventManage : public eng::Component {
 public:
  std::function<void()> actionPlayVideoComplete;
  std::function<void(int)> actionBuyComplete;
  std::function<void(int)> actionBuyError;  // 1 cancelled by the player, 2 no connection or invalid

  static EventManage* Instance() { return _instance.Get(); }

  // Called by the game.
  bool HasVideo();
  void PlayVideo(std::function<void()> onComplete);
  void onBuy(int nIndex, std::function<void(int)> onComplete, std::function<void(int)> onError);

  // Called by the plug-in through messages by name.
  void PlayVideoComplete(const std::string& str);
  void onBuyComplete(const std::string& strIndex);
  void BuyCoinsCancel(const std::string& strBuyID);
  void BuyCoinsByInvalid(const std::string& strBuyID);
  void BuyCoinsOk_IOS_CallBack(const std::string& strBuyID);
  void UpdateRankScore(const std::string& str);
  void GAPurchase(const std::string& strValue);

  // The page the connectivity probe asks for; a setting with a public default.
  static inline std::string strTestConnectUrl = "https://www.example.com/";
  static inline float flTestConnectTimeout = 10;  // seconds

  // Reads a product index: one or more decimal digits and nothing else, within int range.
  // False for anything else (signs, spaces, trailing text, overflow).
  static bool ParseIndex(const std::string& str, int& nIndex);

  // Creates the receiver object when none exists (it survives scene loads) and returns it.
  static EventManage* Ensure();

  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Task TestConnect();

  static inline eng::Ref<EventManage> _instance;
};

}  // namespace game
