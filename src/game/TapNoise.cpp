#include "game/TapNoise.h"

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"

namespace game {
namespace {

struct Noise {
  double perSecond = 0;
  uint64_t state = 1;
  uint64_t Next() {  // xorshift64*
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ULL;
  }
  double Unit() { return static_cast<double>(Next() >> 11) / static_cast<double>(1ULL << 53); }

  void Frame() {
    Board* board = Board::Instance();
    const eng::Camera* cam = eng::Camera::main();
    if (!board || !cam || !board->IsLaidOut() || board->_GameType != GameType::Start || board->currentBlock) return;
    if (Unit() >= perSecond * eng::Time::deltaTime()) return;
    // A point anywhere over the grid, half a cell beyond its outer cells.
    const float gx = static_cast<float>(Unit() * board->Heng) - 0.5f;
    const float gy = static_cast<float>(Unit() * board->Shu) - 0.5f;
    const eng::Vec3 world{gx * board->tile_width + board->vecBegin.x, gy * board->tile_height + board->vecBegin.y, 0};
    const eng::Vec2 at = cam->WorldToScreenPoint(world);
    // The board only: a point the interface covers (the HUD's pause button below a full board)
    // is skipped, else the bot would wait for ever under a pause dialog it never opened.
    if (eng::EventSystem::Raycast(at)) return;
    eng::Input::QueueTap(at);
  }
};

}  // namespace

void InstallTapNoise(int perMinute, uint64_t seed) {
  Noise noise;
  noise.perSecond = perMinute / 60.0;
  noise.state = seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL;
  if (noise.state == 0) noise.state = 1;
  eng::Engine::Get().AddHook(eng::Engine::Hook::World, [noise]() mutable { noise.Frame(); });
}

}  // namespace game
