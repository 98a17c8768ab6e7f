#pragma once
// A list of listeners a widget calls when something happens (a click, a changed value), in the
// order they were added. Invoking works on a copy, so a listener may add or remove listeners,
// or destroy the widget that owns the event, while it runs.

#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    if (!fn) return 0;
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Entry> copy = listeners_;
    for (const Entry& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace eng
