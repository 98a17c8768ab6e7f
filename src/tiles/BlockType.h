#pragma once
// The six kinds of tile; each is the class of one board template.

namespace game {

enum class BlockType { Normal = 0, Card = 1, Stone = 2, Shape = 3, ShapeCard = 4, Number = 5 };

const char* BlockTypeName(BlockType t);

}  // namespace game
