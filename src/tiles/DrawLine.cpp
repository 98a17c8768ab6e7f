#include "tiles/DrawLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "board/Board.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game {

void DrawLine::DrawLineByPoint(const std::vector<Point>& lsPt) {
  eng::GameObject* group = eng::GameObject::Create("DrawLine", gameObject());
  group->transform().SetPosition({0, 0, 0});
  const Board* board = m_board.Get();
  const eng::Rect clear = clearArea ? clearArea() : eng::Rect{};
  for (size_t i = 0; i + 1 < lsPt.size(); ++i) {
    const Point p = lsPt[i], q = lsPt[i + 1];
    const bool vertical = p._x == q._x;
    eng::GameObject* leg = eng::Instantiate(vertical ? objLineShu : objLineHeng, group);
    if (!leg) continue;
    leg->name = std::to_string(p._x) + "_" + std::to_string(p._y) + "to" + std::to_string(q._x) + "_" +
                std::to_string(q._y);
    const int a = vertical ? q._y - p._y : q._x - p._x;
    // 0.7 and 0.9 are the nominal cell pitch across and up, not the measured tile size.
    const float pitch = vertical ? 0.9f : 0.7f;
    if (auto* burst = leg->GetComponent<eng::ParticleBurst>()) {
      burst->boxSize = {static_cast<float>(std::abs(a)) * pitch, 0.1f};
      burst->burstCount = std::abs(a) * 50;
      if (burst->maxParticles < static_cast<size_t>(burst->burstCount))
        burst->maxParticles = static_cast<size_t>(burst->burstCount);
      burst->playOnAwake = true;
    }
    eng::Vec3 at{0, 0, 0};
    if (board) at = board->GetPoints(p._x, p._y);
    at += vertical ? eng::Vec3(0, static_cast<float>(a) * pitch * 0.5f, 0)
                   : eng::Vec3(static_cast<float>(a) * pitch * 0.5f, 0, 0);
    leg->transform().SetPosition(at);
    // A leg through the ring outside the board would throw its sparks over the HUD; there the
    // stroke alone, kept inside, shows the path.
    const float half = static_cast<float>(std::abs(a)) * pitch * 0.5f;
    if (auto* burst = leg->GetComponent<eng::ParticleBurst>(); burst && clear.w > 0 && clear.h > 0) {
      const float hx = vertical ? 0.05f : half, hy = vertical ? half : 0.05f;
      if (at.x - hx < clear.x || at.x + hx > clear.x + clear.w || at.y - hy < clear.y || at.y + hy > clear.y + clear.h)
        burst->playOnAwake = false;
    }
  }
  eng::Destroy(group, kLineSeconds);
  DrawStroke(lsPt);
  if (linked) linked(lsPt);
}

std::vector<eng::Vec3> DrawLine::StrokePoints(const std::vector<Point>& lsPt) const {
  std::vector<eng::Vec3> out;
  const Board* board = m_board.Get();
  if (!board) return out;
  const eng::Rect clear = clearArea ? clearArea() : eng::Rect{};
  const bool clamp = clear.w > 2 * kStrokeInset && clear.h > 2 * kStrokeInset;
  out.reserve(lsPt.size());
  for (const Point& p : lsPt) {
    eng::Vec3 at = board->GetPoints(p._x, p._y);
    if (clamp) {
      at.x = std::clamp(at.x, clear.x + kStrokeInset, clear.x + clear.w - kStrokeInset);
      at.y = std::clamp(at.y, clear.y + kStrokeInset, clear.y + clear.h - kStrokeInset);
    }
    out.push_back(at);
  }
  return out;
}

void DrawLine::DrawStroke(const std::vector<Point>& lsPt) {
  if (!spStroke || lsPt.size() < 2) return;
  eng::GameObject* group = eng::GameObject::Create("DrawLineStroke", gameObject());
  group->transform().SetPosition({0, 0, 0});
  auto* stroke = group->AddComponent<LinkStroke>();
  stroke->points = StrokePoints(lsPt);
  eng::Sprite band = spStroke;
  band.pivot = {0, 0.5f};
  stroke->strokeWidth = band.worldSize().x;
  const auto addSprite = [this](eng::GameObject* go, const eng::Sprite& s, int order) {
    auto* r = go->AddComponent<eng::SpriteRenderer>();
    r->sprite = s;
    r->sortingLayerName = strokeLayer;
    r->sortingOrder = order;
  };
  for (size_t i = 0; i + 1 < stroke->points.size(); ++i) {
    eng::GameObject* leg = eng::GameObject::Create("Leg", group);
    addSprite(leg, band, strokeOrder);
    const eng::Vec3 d = stroke->points[i + 1] - stroke->points[i];
    leg->transform().SetPosition(stroke->points[i]);
    leg->transform().SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>});
    stroke->legs.emplace_back(leg);
  }
  for (const eng::Vec3& p : stroke->points) {
    eng::GameObject* joint = eng::GameObject::Create("Joint", group);
    if (spJoint) addSprite(joint, spJoint, strokeOrder - 1);  // under the legs: round caps, no seams
    joint->transform().SetPosition(p);
    stroke->joints.emplace_back(joint);
  }
  stroke->Apply();
  eng::Destroy(group, kLineSeconds);
}

float LinkStroke::TotalLength() const {
  float total = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) total += (points[i + 1] - points[i]).Length();
  return total;
}

float LinkStroke::DrawnLength() const {
  return TotalLength() * std::min(1.f, age / DrawLine::kStrokeDrawSeconds);
}

float LinkStroke::Opacity() const {
  const float fade = DrawLine::kLineSeconds - DrawLine::kStrokeFadeFrom;
  return std::clamp(1 - (age - DrawLine::kStrokeFadeFrom) / fade, 0.f, 1.f);
}

void LinkStroke::Update() {
  age += eng::Time::deltaTime();
  Apply();
}

void LinkStroke::Apply() {
  const float drawn = DrawnLength();
  const float alpha = Opacity();
  const auto fade = [alpha](eng::GameObject* go) {
    if (auto* r = go->GetComponent<eng::SpriteRenderer>()) r->color.a = alpha;
  };
  float before = 0;  // path length up to the start of leg i
  for (size_t i = 0; i < points.size(); ++i) {
    if (eng::GameObject* joint = joints.size() > i ? joints[i].Get() : nullptr) {
      joint->SetActive(drawn >= before - 1e-4f);
      fade(joint);
    }
    if (i + 1 >= points.size()) break;
    const float len = (points[i + 1] - points[i]).Length();
    if (eng::GameObject* leg = legs.size() > i ? legs[i].Get() : nullptr) {
      const float shown = std::clamp(drawn - before, 0.f, len);
      leg->SetActive(shown > 0);
      leg->transform().SetLocalScale({strokeWidth > 0 ? shown / strokeWidth : 0, 1, 1});
      fade(leg);
    }
    before += len;
  }
}

}  // namespace game
