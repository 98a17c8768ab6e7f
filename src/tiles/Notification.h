#pragma once
// A list of handlers raised together, the way the tiles report to the board. Each handler is
// added under a key naming who handles it; adding the same key twice calls it twice, and
// removing takes out one entry with that key.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(uintptr_t key, Handler fn) { handlers_.emplace_back(key, std::move(fn)); }
  void Remove(uintptr_t key) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [key](auto& h) { return h.first == key; });
    if (it != handlers_.end()) handlers_.erase(it);
  }
  bool Empty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  // Handlers may add or remove handlers while they run; those run from the next raise on.
  void Raise(Args... args) {
    auto copy = handlers_;
    for (auto& h : copy) h.second(args...);
  }

 private:
  std::vector<std::pair<uintptr_t, Handler>> handlers_;
};

}  // namespace game
