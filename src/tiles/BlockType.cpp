/*
 * Turns a tile kind into its enumerator's spelling with one switch.
 */
#include "tiles/BlockType.h"

namespace game {

const char* BlockTypeName(BlockType t) {
  switch (t) {
    case BlockType::Normal:
      return "Normal";
    case BlockType::Card:
      return "Card";
    case BlockType::Stone:
      return "Stone";
    case BlockType::Shape:
      return "Shape";
    case BlockType::ShapeCard:
      return "ShapeCard";
    case BlockType::Number:
      return "Number";
  }
  // A number cast to BlockType that matches no enumerator ends up here.
  return "Normal";
}

}  // namespace game
