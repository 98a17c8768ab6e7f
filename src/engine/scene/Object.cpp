/*
 * Gives each Object a slot in a global table at construction and returns it at destruction, with
 * freed slots reused first.
 */
#include "engine/scene/Object.h"

#include <cassert>

namespace eng {
namespace {

using Slot = detail::RegistrySlot;

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so ObjectId{} is "none"
  std::vector<uint32_t> free;
  size_t live = 0;
};

Registry& Reg() {
  static Registry* r = [] {
    auto* made = new Registry;  // never freed: see the header
    detail::gSlots = made->slots.data();
    detail::gSlotCount = made->slots.size();
    return made;
  }();
  return *r;
}

}  // namespace

Object::Object() {
  Registry& r = Reg();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
    // push_back may have moved the table, and Find reads it through these two copies.
    detail::gSlots = r.slots.data();
    detail::gSlotCount = r.slots.size();
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = Reg();
  Slot& s = r.slots[id_.index];
  assert(s.object == this && "registry slot does not belong to this object");
  s.object = nullptr;
  // A handle made at generation 1 no longer matches once this makes it 2, even after the slot is
  // reused.
  ++s.generation;
  r.free.push_back(id_.index);
  --r.live;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace eng
