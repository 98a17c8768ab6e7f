/*
 * Maps sorting layer names to indices in one shared table, where the index doubles as drawing
 * order and as the bit in a camera's mask. Names are only appended, so an index holds until Reset.
 * Lookups scan the short list, and callers such as Camera and ParticleBurst cache the result.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Registry {
  std::vector<std::string> names{"Game", "UI"};
  std::vector<std::string> warned;
};

Registry& R() {
  static Registry r;
  return r;
}

int Find(const Registry& r, std::string_view name) {
  for (size_t i = 0; i < r.names.size(); ++i)
    if (r.names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

int SortingLayers::IndexOf(std::string_view name) {
  Registry& r = R();
  if (const int i = Find(r, name); i >= 0) return i;
  // Each unknown name is logged once and remembered, since a lookup may recur every frame.
  if (std::find(r.warned.begin(), r.warned.end(), name) == r.warned.end()) {
    r.warned.emplace_back(name);
    Log("SortingLayers: unknown layer '" + std::string(name) + "'; drawing it in '" + r.names[0] + "'");
  }
  return 0;
}

bool SortingLayers::Has(std::string_view name) { return Find(R(), name) >= 0; }

// Adding an existing name returns its index; a full table falls back to layer 0.
int SortingLayers::Add(std::string_view name) {
  Registry& r = R();
  if (const int i = Find(r, name); i >= 0) return i;
  if (static_cast<int>(r.names.size()) >= kMaxLayers) {
    Log("SortingLayers: no room for layer '" + std::string(name) + "'; using '" + r.names[0] + "'");
    return 0;
  }
  r.names.emplace_back(name);
  return static_cast<int>(r.names.size() - 1);
}

const std::string& SortingLayers::NameOf(int index) {
  // Static, so the reference returned for a bad index outlives the call.
  static const std::string none;
  const Registry& r = R();
  return index >= 0 && index < static_cast<int>(r.names.size()) ? r.names[static_cast<size_t>(index)] : none;
}

const std::vector<std::string>& SortingLayers::Names() { return R().names; }

// Also forgets which names were warned about, so they can be logged again.
void SortingLayers::Reset() { R() = Registry{}; }

}  // namespace eng
