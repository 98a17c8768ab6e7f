#include "engine/backend/ScriptPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/BoundedRead.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// The views point into `line`, so the text behind it must outlive them. A carriage return counts
// as a blank, so files with CRLF line ends parse alike.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Trailing blanks leave `i` equal to `start`, which would otherwise add an empty word.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A word of the script in a message: whole when short, else its first 24 bytes and "...".
std::string Short(std::string_view s) { return std::string(s.substr(0, 24)) + (s.size() > 24 ? "..." : ""); }
std::string Quoted(std::string_view s) { return "'" + Short(s) + "'"; }

// The whole word must be a number: "1.5s" fails because `p` stops at the "s". from_chars also
// reads "inf" and "nan", which isfinite refuses, so the range checks in Parse never compare a NaN.
bool Number(std::string_view s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc{} && p == end && std::isfinite(out);
}

}  // namespace

bool ScriptPlayer::Parse(std::string_view text, std::string& error) {
  *this = ScriptPlayer{};
  std::vector<Event> events;
  double last = 0;
  bool ended = false;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t nl = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (ended) return fail("nothing may follow 'end' or 'quit'");
    Event e;
    e.line = lineNo;
    if (!Number(w[0], e.time) || e.time < 0)
      return fail("expected a time in seconds first, not " + Quoted(w[0]));
    if (e.time < last) return fail("time " + Short(w[0]) + " is earlier than the line before");
    last = e.time;
    if (w.size() < 2) return fail("expected an event after the time (down, up, move, tap, key, focus, dump, end, quit)");
    const std::string_view verb = w[1];
    if (verb == "down" || verb == "up" || verb == "move" || verb == "tap") {
      double x = 0, y = 0;
      if (w.size() != 4 || !Number(w[2], x) || !Number(w[3], y))
        return fail("'" + std::string(verb) + "' takes two numbers, x and y in the 1080x1920 canvas");
      // A window of another shape lengthens the canvas along one side only.
      if (x < 0 || y < 0 || (x > RenderSystem::kReferenceWidth && y > RenderSystem::kReferenceHeight))
        return fail("position " + Short(w[2]) + " " + Short(w[3]) + " is outside the 1080x1920 canvas");
      e.canvas = {static_cast<float>(x), static_cast<float>(y)};
      e.kind = verb == "down"   ? Event::Kind::Down
               : verb == "up"   ? Event::Kind::Up
               : verb == "move" ? Event::Kind::Move
                                : Event::Kind::Tap;
    } else if (verb == "key") {
      static constexpr std::pair<std::string_view, Key> kKeys[] = {
          {"back", Key::Back},   {"tab", Key::Tab},   {"backtab", Key::BackTab}, {"enter", Key::Enter},
          {"space", Key::Space}, {"left", Key::Left}, {"right", Key::Right},     {"up", Key::Up},
          {"down", Key::Down}};
      const auto* k = w.size() == 3 ? std::find_if(std::begin(kKeys), std::end(kKeys),
                                                   [&](const auto& n) { return n.first == w[2]; })
                                    : std::end(kKeys);
      if (k == std::end(kKeys))
        return fail("'key' takes the key's name: back, tab, backtab, enter, space, left, right, up or down");
      e.kind = Event::Kind::Back;
      e.key = static_cast<int>(k->second);
    } else if (verb == "focus") {
      if (w.size() != 3 || (w[2] != "lost" && w[2] != "gained")) return fail("'focus' takes lost or gained");
      e.kind = Event::Kind::Focus;
      e.focused = w[2] == "gained";
    } else if (verb == "dump") {
      if (w.size() != 2) return fail("'dump' takes nothing after it");
      e.kind = Event::Kind::Dump;
    } else if (verb == "end" || verb == "quit") {
      if (w.size() != 2) return fail("'" + std::string(verb) + "' takes nothing after it");
      e.kind = verb == "end" ? Event::Kind::End : Event::Kind::Quit;
      ended = true;
    } else {
      return fail("unknown event " + Quoted(verb) + " (down, up, move, tap, key, focus, dump, end, quit)");
    }
    events.push_back(e);
  }
  events_ = std::move(events);
  endTime_ = events_.empty() ? kEmptyScriptSeconds : events_.back().time;
  quit_ = !events_.empty() && events_.back().kind == Event::Kind::Quit;
  return true;
}

bool ScriptPlayer::LoadFile(const std::string& path, std::string& error) {
  *this = ScriptPlayer{};
  const BoundedText file = ReadBoundedFile(path, kMaxScriptBytes);
  switch (file.fault) {
    case ReadFault::None:
      return Parse(file.text, error);
    case ReadFault::Folder:
      error = "'" + path + "' is a folder, not a file";
      break;
    case ReadFault::Missing:
    case ReadFault::Unreadable:
      error = "cannot read '" + path + "'";
      break;
    case ReadFault::TooLarge:
      // The shift turns bytes into whole megabytes: 4194304 >> 20 is 4.
      error = "'" + path + "' is larger than " + std::to_string(kMaxScriptBytes >> 20) +
              " MB; that is not a script";
      break;
    case ReadFault::Empty:
      error = "'" + path + "' is empty";
      break;
  }
  return false;
}

void ScriptPlayer::Pump(double clock) {
  clock_ = clock;
  const ScreenViewport& view = RenderSystem::Viewport();
  // Runs before any new input is queued, so a dump sees the state its own frame left. The count
  // drops even when onDump is unset, or Finished would never become true.
  for (; pendingDumps_ > 0; --pendingDumps_)
    if (onDump) onDump();
  // The release goes out ahead of newly due events. With two taps at 0.5, the first Pump to reach
  // that time queues Down, the next Up and Down, the third Up. The position is the screen point of
  // the press, even if the viewport has changed since.
  if (pendingUp_) {
    Input::QueuePointer(PointerEvent::Type::Up, pendingUpAt_);
    pendingUp_ = false;
  }
  // A tap's release must come a frame after its press, so a tap stops the walk for this frame.
  while (next_ < events_.size() && events_[next_].time <= clock && !pendingUp_) {
    const Event& e = events_[next_++];
    const Vec2 at = view.CanvasToScreen(e.canvas);
    switch (e.kind) {
      case Event::Kind::Down:
        Input::QueuePointer(PointerEvent::Type::Down, at);
        break;
      case Event::Kind::Up:
        Input::QueuePointer(PointerEvent::Type::Up, at);
        break;
      case Event::Kind::Move:
        Input::QueuePointer(PointerEvent::Type::Move, at);
        break;
      case Event::Kind::Tap:
        Input::QueuePointer(PointerEvent::Type::Down, at);
        pendingUp_ = true;
        pendingUpAt_ = at;
        break;
      case Event::Kind::Back:
        Input::QueueKey(static_cast<Key>(e.key));
        break;
      case Event::Kind::Focus:
        Input::QueueFocus(e.focused);
        break;
      case Event::Kind::Dump:
        ++pendingDumps_;
        break;
      // Nothing to queue: Parse has already put their effect into endTime_ and quit_.
      case Event::Kind::End:
      case Event::Kind::Quit:
        break;
    }
  }
}

// With no events the cursor test passes at once, and only the clock keeps the script running until
// kEmptyScriptSeconds. A script whose last event is a tap needs one more Pump for the release.
bool ScriptPlayer::Finished() const {
  return next_ >= events_.size() && !pendingUp_ && pendingDumps_ == 0 && clock_ >= endTime_;
}

}  // namespace eng
