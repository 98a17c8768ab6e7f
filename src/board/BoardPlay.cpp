// The obstacle operations a removal sets off, as far as this board calls them. The obstacle
// rules fill these in; until then each only lets its caller go on.

#include "board/Board.h"

namespace game {

eng::Task Board::RemoveIce(eng::Ref<Block>) { co_await eng::NextFrame(); }

eng::Task Board::OpenNextNumber(int) { co_await eng::NextFrame(); }

eng::Task Board::RemoveShapeStone(int, eng::Vec3) { co_await eng::NextFrame(); }

eng::Task Board::RemoveLongZi(int, eng::Vec3) { co_await eng::NextFrame(); }

}  // namespace game
