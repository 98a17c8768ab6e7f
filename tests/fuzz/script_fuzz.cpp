// The script reader (`--script FILE`) under random input. A script it accepts must hold what
// its format promises: times from zero up, never decreasing, positions inside the canvas,
// nothing after an end; one it refuses names the line at fault.
// Run by scripts/fuzz; the seeds live in tests/fuzz/corpus/script.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/backend/ScriptPlayer.h"
#include "engine/render/RenderSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  eng::ScriptPlayer player;
  std::string error;
  if (!player.Parse(text, error)) {
    if (error.rfind("line ", 0) != 0 || !player.events().empty()) __builtin_trap();
    return 0;
  }
  double last = 0;
  const auto& events = player.events();
  for (size_t i = 0; i < events.size(); ++i) {
    const eng::ScriptPlayer::Event& e = events[i];
    if (!std::isfinite(e.time) || e.time < last) __builtin_trap();
    last = e.time;
    if (e.canvas.x < 0 || e.canvas.x > eng::RenderSystem::kReferenceWidth || e.canvas.y < 0 ||
        e.canvas.y > eng::RenderSystem::kReferenceHeight)
      __builtin_trap();
    const bool ends = e.kind == eng::ScriptPlayer::Event::Kind::End || e.kind == eng::ScriptPlayer::Event::Kind::Quit;
    if (ends && i + 1 != events.size()) __builtin_trap();
  }
  if (player.endTime() != (events.empty() ? eng::ScriptPlayer::kEmptyScriptSeconds : events.back().time))
    __builtin_trap();
  return 0;
}
