#include "screens/ScreenDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "dialogs/DlgManage.h"
#include "engine/backend/ScriptPlayer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/AudioManager.h"
#include "screens/SceneLayerManage.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Rect;

struct Box {
  float x0, y0, x1, y1;  // canvas space, y up
  // Also true for boxes that do not meet: cutting 0..100 with 200..300 gives x0 = 200 and x1 =
  // 100, a width of -100.
  bool Empty() const { return x1 - x0 <= 0.5f || y1 - y0 <= 0.5f; }
  Box Cut(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

Box BoxOf(eng::RectTransform* rt) {
  eng::Vec2 c[4];
  rt->GetCanvasCorners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  // Takes the extremes of all four corners, so a rotated or mirrored rectangle still gives an
  // upright box.
  for (const eng::Vec2& p : c) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

std::string PathOf(const GameObject* go) {
  std::string path = go->name;
  for (const GameObject* p = go->parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// Searches depth first: a child's own text, then everything below that child, then the next
// sibling. Hidden children are skipped with all they hold.
const eng::Text* FirstTextBelow(const GameObject* go) {
  for (const auto& child : go->children()) {
    if (!child->activeSelf()) continue;
    if (const auto* t = child->GetComponent<eng::Text>()) return t;
    if (const eng::Text* t = FirstTextBelow(child.get())) return t;
  }
  return nullptr;
}

// A widget's own text; a button's label (the first text below it).
const eng::Text* TextOn(const GameObject* go) {
  if (const auto* t = go->GetComponent<eng::Text>()) return t;
  return go->GetComponent<eng::Button>() ? FirstTextBelow(go) : nullptr;
}

bool Interactable(const GameObject* go) {
  // When there is a button it decides alone, even if the object also scrolls or takes input.
  if (const auto* bt = go->GetComponent<eng::Button>()) return bt->IsInteractable();
  return go->GetComponent<eng::ScrollRect>() || go->GetComponent<eng::InputField>();
}

// Widened to double first, so 12.3 prints as 12.3 and not with the trailing digits of a float.
double Round1(float v) { return std::round(static_cast<double>(v) * 10) / 10; }

void Walk(GameObject* go, Box clip, nlohmann::ordered_json& out) {
  if (!go->activeSelf()) return;
  auto* rt = go->GetComponent<eng::RectTransform>();
  if (rt && go->GetComponent<eng::RectMask2D>()) clip = clip.Cut(BoxOf(rt));
  bool listed = false;
  for (const auto& c : go->components()) {
    auto* g = dynamic_cast<eng::Graphic*>(c.get());
    if (listed || !g || !g->raycastTarget || !g->isActiveAndEnabled() || !rt) continue;
    const Box box = BoxOf(rt);
    if (box.Cut(clip).Empty()) continue;
    listed = true;
    nlohmann::ordered_json w;
    w["path"] = PathOf(go);
    if (const eng::Text* t = TextOn(go); t && !t->text.empty()) w["text"] = t->text;
    w["interactable"] = Interactable(go);
    const float top = eng::Canvas::canvasSize().y - box.y1;
    w["rect"] = {Round1(box.x0), Round1(top), Round1(box.x1 - box.x0), Round1(box.y1 - box.y0)};
    out.push_back(std::move(w));
  }
  for (size_t i = 0; i < go->childCount(); ++i) Walk(go->GetChild(i), clip, out);
}

}  // namespace

const char* DlgTypeName(DlgType type) {
  // Indexed by the enum's numeric value, so the names must stand in the order of DlgType, and a
  // new kind needs its name at the same place.
  static constexpr const char* kNames[] = {"NONE",     "TARGET",   "PAUSE",   "WIN",           "GAMEOVER",
                                           "SHOP",     "PLAYVIDEO", "BUYPROP", "SETTING",       "DAILYBOUNDS",
                                           "LOSTLIFE", "LIVE",     "REWARD",  "DISCOUNTSTORE", "HELPINGAME",
                                           "RATING",   "EDITOR"};
  const int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "NONE";
}

std::string ScreenDumpJson() {
  nlohmann::ordered_json j;
  j["t"] = std::round(eng::Time::unscaledTime() * 1000) / 1000;
  const eng::Scene* scene = eng::SceneManager::ActiveScene();
  j["scene"] = scene ? scene->name() : "";
  if (const SceneLayerManage* layers = SceneLayerManage::Instance()) j["layer"] = LayerName(layers->CurrentLayerType);
  const DlgManage* dlg = DlgManage::Instance();
  j["dialog"] = DlgTypeName(dlg ? dlg->GetCurrentDlgType() : DlgType::NONE);
  if (const AudioManager* audio = AudioManager::Instance()) j["music"] = audio->MusicState();
  nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
  // The canvas of the window as it is: taller or wider than 1080 x 1920 in other shapes.
  const eng::Vec2 size = eng::Canvas::canvasSize();
  const Box canvas{0, 0, size.x, size.y};
  for (eng::Canvas* c : eng::Canvas::DrawingOrder()) {
    if (!c->isActiveAndEnabled()) continue;
    Walk(c->gameObject(), canvas, widgets);
  }
  j["widgets"] = std::move(widgets);
  j["canvas"] = {Round1(size.x), Round1(size.y)};
  return j.dump();
}

void InstallScreenDump() {
  eng::ScriptPlayer::onDump = [] {
    const std::string line = ScreenDumpJson();
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered, so the flush lets a waiting script read the line right away.
    std::fflush(stdout);
  };
}

}  // namespace game
