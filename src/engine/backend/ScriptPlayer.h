#pragma once
// Timed input from a text file (`tilelink --script FILE`), for demos, screenshots and tests of
// the whole program. One event per line:
//
//   # a comment; blank lines are skipped too
//   0.5  tap  540 1500    # press and, one frame later, release
//   1.0  down 300 800
//   1.1  move 320 800
//   1.2  up   340 800
//   2.0  key  back        # the back key (Escape); also tab, backtab (Shift+Tab), enter,
//                         # space, left, right, up, down
//   2.2  focus lost       # the window loses (lost) or regains (gained) the keyboard focus
//   2.5  dump             # onDump runs once the frame of this time has been played
//   3.0  end              # the script ends here (else after its last event)
//   3.0  quit             # ends the script and asks the program to close
//
// Times are seconds of the unscaled game clock since start, never decreasing. Positions are in
// the 1080x1920 reference canvas (origin top-left), mapped into the window's letterboxed game
// rectangle when they are played. Nothing may follow `end` or `quit`. A file that is a folder,
// is empty or is larger than kMaxScriptBytes is refused; error messages quote at most a short
// prefix of the word they object to.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ScriptPlayer {
 public:
  struct Event {
    enum class Kind { Down, Up, Move, Tap, Back, Dump, End, Quit, Focus };
    double time = 0;
    int key = 0;         // Back: the eng::Key pressed
    bool focused = true; // Focus: gained (true) or lost
    Kind kind = Kind::End;
    Vec2 canvas;  // reference canvas position
    int line = 0;
  };

  // A script is a few kilobytes; anything much larger is not one.
  static constexpr size_t kMaxScriptBytes = 4u << 20;

  // How long a script without events lasts, so an empty script still shows a frame or two.
  static constexpr double kEmptyScriptSeconds = 1.0;

  // Replaces the script. On a bad line returns false and sets `error` to one message naming
  // the line ("line 3: ..."); the player is then empty.
  bool Parse(std::string_view text, std::string& error);
  // Parse the file's contents; a missing file is an error too.
  bool LoadFile(const std::string& path, std::string& error);

  // Queues into Input every event due by `clock` (unscaled seconds since start): call it
  // before stepping the frame whose clock reading that is.
  void Pump(double clock);
  // Every event was queued (and a tap's release too) and its end time reached.
  bool Finished() const;
  // The script ended with `quit`.
  bool QuitRequested() const { return Finished() && quit_; }

  // What a `dump` line runs (the game prints its screen); nothing when unset.
  static inline std::function<void()> onDump;

  const std::vector<Event>& events() const { return events_; }
  double endTime() const { return endTime_; }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
  bool pendingUp_ = false;
  int pendingDumps_ = 0;  // run at the next Pump, after the frame they were due in
  Vec2 pendingUpAt_;
  double endTime_ = kEmptyScriptSeconds;
  double clock_ = -1;
  bool quit_ = false;
};

}  // namespace eng
