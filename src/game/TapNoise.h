#pragma once
// Developer stress for the bot (`--autoplay-noise N`): about N random extra taps a minute of
// play, at random points over the board (tiles, gaps and the margin round them, never where the
// interface covers it), queued through the pointer's own path between the bot's taps. Seeded, so
// a run repeats. Taps only while play runs and nothing is selected, so the bot's pair in progress
// is never split.

#include <cstdint>

namespace game {

// Adds the noise to the running engine (an engine hook: it outlives every scene).
void InstallTapNoise(int perMinute, uint64_t seed);

}  // namespace game
