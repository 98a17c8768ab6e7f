#pragma once
// A player who does not know the rules: taps whatever catches the eye. Good pairs now and then,
// but also covered, frozen, locked, face-down, moving and walled-in tiles, stones and empty
// cells, the same tile twice, a wrong pair after every few good ones, the pause button and the
// props, and long idle pauses. Everything goes through the input queue, as a finger would, so
// the board's own guards decide what each tap does. Seeded: the same seed taps the same way.

#include <cstdint>

namespace leveltool {

class Fumbler {
 public:
  explicit Fumbler(uint64_t seed);
  // Once a frame, before the engine steps: queues this frame's tap or key, if any.
  void Frame(float dt);

  // What it did, for the reports.
  int goodPairs = 0, wrongPairs = 0, strayTaps = 0, doubleTaps = 0, movingTaps = 0, pauses = 0, props = 0;

 private:
  uint64_t Next();
  int Below(int n);
  double Unit();
  float Think();
  bool TapTile(int x, int y);
  bool RandomTile(int& x, int& y, bool movingOnly);

  uint64_t state_;
  float wait_ = 0.5f;        // seconds before the next action
  float dialogHeld_ = 0;     // seconds the dialog on top has been left alone
  float dialogHold_ = 1;     // ...and how long it is left so
  bool second_ = false;      // the second tap of a pair is due
  int secondX_ = 0, secondY_ = 0;
  int sinceWrong_ = 0, wrongEvery_ = 3;
};

}  // namespace leveltool
