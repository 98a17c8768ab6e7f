#pragma once
// Sorting layers by name, drawn in index order: "Game" (0) below "UI" (1). Renderers and
// cameras name layers; the render system and the world picking work with indices.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
 public:
  static constexpr int kMaxLayers = 32;  // a camera's layer set is a 32-bit mask

  // The index of a layer; an unknown name is 0, logged once per name.
  static int IndexOf(std::string_view name);
  static bool Has(std::string_view name);
  // Appends a layer above the existing ones (or returns the index it already has).
  static int Add(std::string_view name);
  static const std::string& NameOf(int index);  // "" when out of range
  static const std::vector<std::string>& Names();
  // Back to "Game" and "UI" only (tests).
  static void Reset();

  static uint32_t Bit(int index) { return index >= 0 && index < kMaxLayers ? 1u << index : 0u; }
};

}  // namespace eng
