// The level reader under random input: the first byte picks what the rest is read as.
//   0: a cell list ("x,y,T|E|A;..."), unpacked into the three code grids;
//   1: a moving-path text (a direction, two directions, or drawn lines "x,y;x,y|...");
//   2: a whole level file, every record then unpacked and its moving path read.
// Run by scripts/fuzz; the seeds live in tests/fuzz/corpus/level.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "level/BoardData.h"
#include "level/LevelData.h"

namespace {

struct World {
  eng::Engine engine;
  game::BoardData* data = nullptr;
  game::Board* board = nullptr;
  World() {
    eng::SetLogSink([](std::string_view) {});
    data = eng::GameObject::Create("BoardData")->AddComponent<game::BoardData>();
    board = eng::GameObject::Create("Board")->AddComponent<game::Board>();
  }
};

World& TheWorld() {
  static World* w = new World;  // never destroyed: the fuzzer ends the process
  return *w;
}

// Every cell the reader wrote holds a code; the ring around the board stays empty.
void CheckGrids(const game::BoardData& d) {
  for (int x = 0; x < game::kHeng; ++x)
    for (int y = 0; y < game::kShu; ++y) {
      const bool ring = x == 0 || y == 0 || x == game::kHeng - 1 || y == game::kShu - 1;
      if (ring && (d.tile(x, y) != -1 || d.tile_effect(x, y) != -1 || d.tile_animal(x, y) != -1))
        __builtin_trap();
    }
}

void CheckPaths(const game::Board& b) {
  for (const game::MovePath& path : b.lsMovePath)
    for (const auto& line : path.lsMovePath)
      for (const game::Point p : line)
        if (!game::Grid<int>::In(p.x(), p.y())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  World& w = TheWorld();
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  switch (bytes[0] % 3) {
    case 0:
      w.data->UnpackTile(text);
      CheckGrids(*w.data);
      break;
    case 1:
      w.board->InitMovePath(std::string(text));
      CheckPaths(*w.board);
      break;
    default: {
      const game::LevelData file(text, "fuzz");
      for (const game::LevelInfo& info : file.GetData()) {
        w.data->UnpackTile(info.Tile);
        CheckGrids(*w.data);
        w.board->InitMovePath(info.MovePath);
        CheckPaths(*w.board);
      }
      break;
    }
  }
  return 0;
}
