#include "game/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <span>
#include <string_view>

namespace game {
namespace {

// The command line is the table below: one row per option, holding all there is to know about
// it: how its value is read, the range the value must fall in, the field it sets, its lines in
// the help and the words of its refusal. The help and the refusals are made from the rows, so
// they never disagree with what is read. Rules that tie one option to another follow in a list
// of their own. A new option is a new row (and the field it sets).

using O = LaunchOptions;
using NumberPair = std::optional<std::pair<int, int>>;

enum class Kind {
  Switch,  // no value: sets its flag
  Text,    // any value but an empty one
  Choice,  // one of the row's words
  Number,  // a whole number within the row's range
  Seed,    // a whole number of 64 bits, not negative
  Pair,    // two whole numbers joined by the row's separator, each within its own range
};

struct Range {
  long long lo = 0, hi = 0;
};

struct Row {
  std::string_view name = {};
  Kind kind = Kind::Switch;
  std::string_view help = {};     // its lines in the help, '\n' between them
  std::string_view arg = {};      // the value's name in the help; a Choice without one lists its words
  std::string_view takes = {};    // Number, Seed, Pair: what the value is, as the refusal says it
  Range range = {}, range2 = {};  // Number: its range; Pair: the first's and the second's
  char sep = 0;                   // Pair: between the two numbers
  std::span<const std::string_view> words = {};  // Choice
  std::string_view alias = {};                   // another name for the same option
  // The field it sets: the one of its kind.
  bool O::*flag = nullptr;
  std::string O::*text = nullptr;
  int O::*number = nullptr;
  std::optional<uint64_t> O::*seed = nullptr;
  NumberPair O::*pair = nullptr;

  constexpr Row Or(std::string_view other) const {
    Row r = *this;
    r.alias = other;
    return r;
  }
};

constexpr Row Switch(std::string_view name, bool O::*field, std::string_view help) {
  return {.name = name, .kind = Kind::Switch, .help = help, .flag = field};
}
constexpr Row Text(std::string_view name, std::string_view arg, std::string O::*field,
                   std::string_view help) {
  return {.name = name, .kind = Kind::Text, .help = help, .arg = arg, .text = field};
}
constexpr Row Choice(std::string_view name, std::string_view arg, std::span<const std::string_view> words,
                     std::string O::*field, std::string_view help) {
  return {.name = name, .kind = Kind::Choice, .help = help, .arg = arg, .words = words, .text = field};
}
constexpr Row Number(std::string_view name, std::string_view arg, int O::*field, Range range,
                     std::string_view takes, std::string_view help) {
  return {.name = name,
          .kind = Kind::Number,
          .help = help,
          .arg = arg,
          .takes = takes,
          .range = range,
          .number = field};
}
constexpr Row Seed(std::string_view name, std::string_view arg, std::optional<uint64_t> O::*field,
                   std::string_view takes, std::string_view help) {
  return {.name = name, .kind = Kind::Seed, .help = help, .arg = arg, .takes = takes, .seed = field};
}
constexpr Row Pair(std::string_view name, std::string_view arg, NumberPair O::*field, Range first, char sep,
                   Range second, std::string_view takes, std::string_view help) {
  return {.name = name,
          .kind = Kind::Pair,
          .help = help,
          .arg = arg,
          .takes = takes,
          .range = first,
          .range2 = second,
          .sep = sep,
          .pair = field};
}

constexpr std::string_view kSkins[] = {"mahjong", "fruit"};
constexpr std::string_view kPluginScreens[] = {"video", "buy", "exit"};

// In the help's order. In the help and the refusals, {lo} and {hi} stand for the row's range,
// {lo2} and {hi2} for a pair's second one.
constexpr Row kRows[] = {
    Switch("--help", &O::help, "show this help and exit").Or("-h"),
    Switch("--headless", &O::headless, "run without a window (fixed 1/60 s frames)"),
    Number("--frames", "N", &O::frames, {0, INT_MAX}, "a whole number of frames",
           "with --headless (only): step N frames, then exit"),
    Pair("--level", "C:L", &O::level, {1, kMaxChapter}, ':', {1, kMaxLevel},
         "CHAPTER:LEVEL, chapter {lo}-{hi} and level {lo2}-{hi2}",
         "start chapter C ({lo}-{hi}), level L ({lo2}-{hi2}) directly"),
    Choice("--skin", "", kSkins, &O::skin, "tile pictures for this run (the record keeps its own)"),
    Seed("--seed", "N", &O::seed, "a whole number", "seed the random source (replays are exact)"),
    Text("--data", "DIR", &O::dataDir, "folder of the player record (default: XDG data home)"),
    Text("--resources", "DIR", &O::resourcesDir, "folder of the game's Resources"),
    Text("--level-file", "FILE", &O::levelFile, "read levels from FILE instead of the packaged level file"),
    Text("--script", "FILE", &O::scriptFile, "play timed pointer and key events from FILE"),
    Text("--screenshot", "FILE", &O::screenshotFile,
         "save a PNG of the window when the script ends, then exit"),
    Switch("--dump-board", &O::dumpBoard,
           "with --headless --level: print the laid-out board as JSON,\n"
           "each tile with the canvas point a --script taps it at"),
    Switch("--autoplay", &O::autoplay,
           "the bot plays the level started, through the player's taps;\n"
           "prints one JSON line per level, exits 0 on a win"),
    Switch("--campaign", &O::campaign,
           "with --autoplay: from the main menu (or --level) play every level\n"
           "in order through the win dialog's next button; prints a summary"),
    Number("--autoplay-noise", "N", &O::autoplayNoise, {0, 6000}, "taps a minute, {lo} to {hi}",
           "developer, with --autoplay: about N random extra taps a minute\n"
           "over the board between the bot's (seeded by --seed)"),
    Pair("--window", "WxH", &O::window, {kMinWindow, kMaxWindow}, 'x', {kMinWindow, kMaxWindow},
         "WIDTHxHEIGHT, each {lo}-{hi} screen points",
         "open the window W x H screen points (default 540x960)"),
    Switch("--fps", &O::fps, "show the frame rate at the bottom-left corner"),
    Switch("--demo", &O::demo, "open the engine demo scene instead of the game"),
    Switch("--open-all", &O::blOpenAll, "developer: every chapter and level can be chosen"),
    Switch("--debug-levels", &O::blDebugLevels, "developer: every level not played yet is open"),
    Switch("--editor", &O::blEditor, "developer: show the level editor's button in the game"),
    Switch("--no-plugin", &O::blNoPlugin, "run with no platform plug-in: no ads, purchases or videos"),
    Choice("--plugin-demo", "WHAT", kPluginScreens, &O::strPluginDemo,
           "developer: open the desktop plug-in's video, buy or exit screen"),
};

// What one option asks of another, checked once the whole line is read, in this order.
struct Rule {
  bool (*broken)(const O&);
  std::string_view says;
};
constexpr Rule kRules[] = {
    {[](const O& o) { return o.autoplayNoise > 0 && !o.autoplay; },
     "--autoplay-noise adds taps to the bot's; use it with --autoplay"},
    {[](const O& o) { return o.campaign && !o.autoplay; },
     "--campaign is played by the bot; use it with --autoplay"},
    // Windowed frames last as long as they take; only headless runs count a fixed number.
    {[](const O& o) { return o.frames >= 0 && !o.headless; },
     "--frames counts headless frames; use it with --headless"},
    {[](const O& o) { return o.headless && !o.screenshotFile.empty(); },
     "--screenshot needs the window; it cannot be used with --headless"},
};

// A word the user typed, quoted in a message: whole when short, else its first 40 bytes.
std::string Quoted(std::string_view s) {
  return "'" + (s.size() <= 40 ? std::string(s) : std::string(s.substr(0, 40)) + "...") + "'";
}

template <class T>
bool ParseNumber(std::string_view s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc{} && p == end;
}

// A whole number within the range; a sign is read as from_chars reads it (so "-0" is 0).
bool ParseInRange(std::string_view s, Range range, int& out) {
  long long n = 0;
  if (!ParseNumber(s, n) || n < range.lo || n > range.hi) return false;
  out = static_cast<int>(n);
  return true;
}

// The row's text with its ranges written in.
std::string Filled(std::string_view text, const Row& row) {
  const std::pair<std::string_view, long long> marks[] = {
      {"{lo2}", row.range2.lo}, {"{hi2}", row.range2.hi}, {"{lo}", row.range.lo}, {"{hi}", row.range.hi}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto mark = std::find_if(std::begin(marks), std::end(marks),
                                   [&](const auto& m) { return text.substr(i).starts_with(m.first); });
    if (mark == std::end(marks)) {
      out += text[i++];
    } else {
      out += std::to_string(mark->second);
      i += mark->first.size();
    }
  }
  return out;
}

// "video, buy or exit"; with a separator, "video|buy|exit".
std::string Words(std::span<const std::string_view> words, std::string_view sep = {}) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0)
      out += !sep.empty() ? sep : i + 1 == words.size() ? std::string_view(" or ") : std::string_view(", ");
    out += words[i];
  }
  return out;
}

const Row* Find(std::string_view word) {
  for (const Row& row : kRows)
    if (word == row.name || (!row.alias.empty() && word == row.alias)) return &row;
  return nullptr;
}

// Sets the row's field from the value given after it; false with the refusal in `error`.
bool Read(const Row& row, const std::string& value, O& o, std::string& error) {
  const std::string name(row.name);
  switch (row.kind) {
    case Kind::Switch:
      o.*row.flag = true;
      return true;
    case Kind::Text:
      o.*row.text = value;
      return true;
    case Kind::Choice:
      if (std::find(row.words.begin(), row.words.end(), value) == row.words.end()) {
        error = name + " is " + Words(row.words) + ", not " + Quoted(value);
        return false;
      }
      o.*row.text = value;
      return true;
    case Kind::Number:
      if (!ParseInRange(value, row.range, o.*row.number)) break;
      return true;
    case Kind::Seed: {
      uint64_t n = 0;
      if (!ParseNumber(value, n)) break;
      o.*row.seed = n;
      return true;
    }
    case Kind::Pair: {
      const size_t at = value.find(row.sep);
      int a = 0, b = 0;
      const std::string_view v = value;
      if (at == std::string::npos || !ParseInRange(v.substr(0, at), row.range, a) ||
          !ParseInRange(v.substr(at + 1), row.range2, b))
        break;
      o.*row.pair = std::pair{a, b};
      return true;
    }
  }
  error = name + " takes " + Filled(row.takes, row) + ", not " + Quoted(value);
  return false;
}

std::string Usage() {
  constexpr size_t kColumn = 23;  // where the help of an option starts, after the two-space margin
  std::string out = "usage: tilelink [options]\n";
  for (const Row& row : kRows) {
    std::string left(row.name);
    const std::string arg =
        row.arg.empty() && row.kind == Kind::Choice ? Words(row.words, "|") : std::string(row.arg);
    if (!arg.empty()) left += " " + arg;
    left.resize(std::max(kColumn, left.size() + 1), ' ');
    const std::string help = Filled(row.help, row);
    for (size_t start = 0; start <= help.size();) {
      const size_t end = std::min(help.find('\n', start), help.size());
      out += "  " + (start == 0 ? left : std::string(kColumn, ' ')) + help.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  return out;
}

}  // namespace

const char* LaunchUsage() {
  static const std::string usage = Usage();
  return usage.c_str();
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const Row* row = Find(args[i]);
    if (!row) {
      error = "unknown option " + Quoted(args[i]) + " (see tilelink --help)";
      return std::nullopt;
    }
    if (row->kind == Kind::Switch) {
      o.*row->flag = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "option " + args[i] + " needs a value";
      return std::nullopt;
    }
    if (args[i + 1].empty()) {
      error = "option " + args[i] + " needs a value, not an empty one";
      return std::nullopt;
    }
    if (!Read(*row, args[++i], o, error)) return std::nullopt;
  }
  for (const Rule& rule : kRules) {
    if (rule.broken(o)) {
      error = rule.says;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace game
