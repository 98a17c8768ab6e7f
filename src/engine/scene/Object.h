#pragma once
// Every scene object and component is an Object with a slot in one registry. A slot keeps a
// generation counter that moves on when its object dies, so a handle (ObjectId, Ref<T>) made
// earlier reads as none afterwards instead of pointing at freed memory.
//
// The registry is made on first use and never destroyed: objects owned by something that is
// itself destroyed at exit (an engine in a static, a test fixture) may die after every other
// static, and their slots must still be there. Lookups read the slot table directly, inline,
// since the board reads a grid of handles on every search.

#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace eng {

struct ObjectId {
  uint32_t index = 0;       // slot in the registry; 0 is never used
  uint32_t generation = 0;  // the slot's generation when the handle was made
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object;
namespace detail {
struct RegistrySlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The registry's slot table as it stands now (it moves when the registry grows).
inline const RegistrySlot* gSlots = nullptr;
inline size_t gSlotCount = 0;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // The live object behind a handle, or nullptr once it is gone.
  static Object* Find(ObjectId id) {
    if (id.index == 0 || id.index >= detail::gSlotCount) return nullptr;
    const detail::RegistrySlot& s = detail::gSlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static bool Alive(ObjectId id) { return Find(id) != nullptr; }
  // How many objects are alive now (for leak checks in tests).
  static size_t LiveCount();

 private:
  ObjectId id_;
};

// A weak, generation-checked handle to an Object of type T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: "no object" reads naturally as nullptr
  Ref(const T* obj) : id_(obj ? obj->Id() : ObjectId{}) {}  // NOLINT: handles are made from pointers everywhere
  template <class U>
  Ref(const Ref<U>& other) : id_(other.Id()) {  // NOLINT: upcast like a pointer
    static_assert(std::is_base_of_v<T, U>);
  }

  T* Get() const { return static_cast<T*>(Object::Find(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

}  // namespace eng
