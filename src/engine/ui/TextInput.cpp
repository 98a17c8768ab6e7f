/*
 * Keeps one shared event queue and one wanted flag: the backend appends, TakeAll drains in arrival
 * order, and Reset clears both.
 */
#include "engine/ui/TextInput.h"

#include <utility>

namespace eng {
namespace {

struct State {
  std::vector<TextInput::Event> queue;
  bool wanted = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void TextInput::QueueText(std::string utf8) {
  if (utf8.empty()) return;
  S().queue.push_back({Event::Kind::Text, std::move(utf8)});
}
void TextInput::QueueBackspace() { S().queue.push_back({Event::Kind::Backspace, {}}); }
void TextInput::QueueEnter() { S().queue.push_back({Event::Kind::Enter, {}}); }
bool TextInput::wanted() { return S().wanted; }

void TextInput::TakeAll(std::vector<Event>& out) {
  out.clear();
  // The swap gives the queue the caller's emptied buffer, so passing the same vector each time
  // reuses memory.
  out.swap(S().queue);
}

void TextInput::SetWanted(bool on) { S().wanted = on; }

void TextInput::Reset() { S() = State{}; }

}  // namespace eng
