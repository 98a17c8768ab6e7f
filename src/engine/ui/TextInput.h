#pragma once
// Keyboard text for the interface. The window backend queues what the keyboard typed (SDL's
// text input events, already UTF-8) and the editing keys; each frame the event system hands
// them to the input field that has focus, or drops them when none has. While a field has focus,
// wanted() is true: the backend should keep the system's text input on (SDL_StartTextInput,
// which also brings up an on-screen keyboard) and switch it off again when it turns false.

#include <string>
#include <vector>

namespace eng {

class TextInput {
 public:
  struct Event {
    enum class Kind { Text, Backspace, Enter };
    Kind kind = Kind::Text;
    std::string text;  // for Text: UTF-8
  };

  // Backend side.
  static void QueueText(std::string utf8);
  static void QueueBackspace();
  static void QueueEnter();
  static bool wanted();

  // Interface side: moves the queued events into `out` (cleared first).
  static void TakeAll(std::vector<Event>& out);
  static void SetWanted(bool on);
  static void Reset();
};

}  // namespace eng
