// tilelink_levels: the level tool. Checks, shows, solves, measures and generates level files on
// the game's own rules (the real board, played headless). See tools/README.md.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Generate.h"
#include "Sim.h"
#include "Validate.h"
#include "level/LevelData.h"

namespace {

using leveltool::LevelReport;
using leveltool::Sim;

const char* kUsage =
    "usage: tilelink_levels COMMAND [options]\n"
    "  validate FILE [--level C:L]             check every record (or one level) of a level file\n"
    "  show FILE --level C:L [--seed S]        the board after the deal, as text\n"
    "  solve FILE --level C:L [--seed S]       play the deal; print whether the board was cleared\n"
    "        [--player fumbler] [--choice N]   without a shuffle, and the pairs in order; the fumbler\n"
    "                                          taps like a player who does not know the rules\n"
    "  stats FILE [--chapter C] [--deals N]    over N deals per level: share cleared without a shuffle,\n"
    "        [--fumbles F] [--jobs J]          shuffles, moves per step, difficulty, bot stars, and F\n"
    "                                          fumbled plays; stuck boards and dead ends of both\n"
    "  generate PLAN --out FILE [--report R]   levels from a chapter plan, each checked\n"
    "        [--jobs J] [--levels C:A-B,..]    with --levels only those levels (--chapter C: that\n"
    "        [--chapter C]                     chapter's), put in place in FILE (a whole file from the\n"
    "                                          same plan)\n"
    "  table REPORT                            the per-chapter table of a generate report\n"
    "Chapters and levels count from 1. TILELINK_RESOURCES names the Resources folder.\n";

// Binary mode keeps the bytes as they are, which matters when a level file is read, changed in a
// few lines and written back. The ok flag tells whether the file could be opened, so an empty file
// gives an empty string with ok true.
std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The environment variable wins without a check. Otherwise the first folder that holds LevelData
// is taken, tried relative to the working directory before the source tree, and plain "Resources"
// is the last resort.
std::string Resources() {
  const char* root = std::getenv("TILELINK_RESOURCES");
  if (root) return root;
  for (const char* p : {"Resources", "../Resources", TILELINK_SOURCE_DIR "/Resources"})
    if (std::filesystem::exists(std::string(p) + "/LevelData")) return p;
  return "Resources";
}

// The command is pos[0] and its file pos[1]. Option names keep their dashes as keys, so lookups
// must write "--seed", not "seed".
struct Args {
  std::vector<std::string> pos;
  std::map<std::string, std::string> opt;
  std::string Get(const std::string& k, const std::string& d = "") const {
    auto it = opt.find(k);
    return it == opt.end() ? d : it->second;
  }
};

// Turns the chapter into a count from 0 but leaves the level counting from 1, as Sim and the
// validator expect. "2:5" gives chapter 1 and level 5, which is record 5 + 120 x 1 = 125.
bool ParseLevel(const std::string& s, int& chapter, int& level) {
  if (std::sscanf(s.c_str(), "%d:%d", &chapter, &level) != 2 || chapter < 1 || level < 1 || level > 120) return false;
  --chapter;
  return true;
}

// Runs work(sim, i) for i in [0, count) over `jobs` worker processes (the engine is one per
// process); returns each result in index order.
std::vector<std::string> RunParallel(int jobs, int count, const std::function<std::string(Sim&, int)>& work) {
  // Each index has its own slot, so the order in which workers finish does not matter. A slot
  // stays empty when its worker left no result, and Generate counts that as a failure.
  std::vector<std::string> out(static_cast<size_t>(count));
  // No more workers than items. With nothing to do the inner minimum is 0 and the outer one lifts
  // it to 1, so the call takes the single-process path and returns an empty list.
  jobs = std::max(1, std::min(jobs, count));
  if (jobs == 1) {
    Sim sim(Resources());
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = work(sim, i);
    return out;
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tilelink-levels-jobs-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::vector<pid_t> kids;
  for (int k = 0; k < jobs; ++k) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Built after the fork, so a worker has its own engine and, through its process id, its own
      // store folder. The parent makes no Sim on this path.
      Sim sim(Resources());
      std::ofstream f(dir / std::to_string(k));
      // Workers take every jobs-th item instead of a block, which spreads slow neighbouring
      // levels. With 4 jobs, worker 1 does items 1, 5, 9 and so on.
      for (int i = k; i < count; i += jobs) {
        std::string line = work(sim, i);
        // The worker's file holds one result per line, so newlines inside a result travel as a
        // control character and are turned back when the parent reads them. Generate relies on
        // this for its two-line results.
        for (char& c : line)
          if (c == '\n') c = '\x1f';
        f << i << '\t' << line << '\n';
        // Flushed after each item, so finished results are on file even if a later item ends the
        // worker early.
        f.flush();
      }
      f.close();
      // Leaves without running exit handlers or flushing stdio buffers copied from the parent,
      // which could otherwise be written twice. It runs no destructors either, so the file is
      // closed by hand first.
      std::_Exit(0);
    }
    kids.push_back(pid);
  }
  // The workers must have ended before their files are read, or the last lines could be missing.
  for (pid_t pid : kids) waitpid(pid, nullptr, 0);
  for (int k = 0; k < jobs; ++k) {
    std::ifstream f(dir / std::to_string(k));
    std::string line;
    while (std::getline(f, line)) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      std::string v = line.substr(tab + 1);
      for (char& c : v)
        if (c == '\x1f') c = '\n';
      out[static_cast<size_t>(std::stoi(line.substr(0, tab)))] = v;
    }
  }
  std::filesystem::remove_all(dir);
  return out;
}
// "C:A-B" or "C:L", comma separated (chapters and levels from 1), into 0-based indexes over the
// file's levels, in file order, each once.
bool ParseLevelList(const std::string& s, int chapters, std::vector<int>& out) {
  std::set<int> picked;
  std::istringstream in(s);
  for (std::string part; std::getline(in, part, ',');) {
    int c = 0, first = 0, last = 0, used = 0;
    // %n stores how many characters were read and does not add to the return value. "2:5" returns
    // 2 with used 3, and "2:5-8" returns 3 with used 5. "2:5-" also stops at used 3, but its
    // length is 4, so the comparison below rejects it.
    const int n = std::sscanf(part.c_str(), "%d:%d%n-%d%n", &c, &first, &used, &last, &used);
    if (n == 2) last = first;
    if (n < 2 || used != static_cast<int>(part.size()) || c < 1 || c > chapters || first < 1 || last < first ||
        last > 120)
      return false;
    // These indexes leave out record 0, so 2:5 becomes 124 here, one less than its record number.
    // The set sorts them and drops levels named twice.
    for (int l = first; l <= last; ++l) picked.insert((c - 1) * 120 + l - 1);
  }
  out.assign(picked.begin(), picked.end());
  return !out.empty();
}

// Prints the reason itself, so callers only pick an exit code when they get nothing back.
std::optional<game::LevelData> LoadLevels(const std::string& path) {
  bool ok = false;
  const std::string text = ReadFile(path, ok);
  if (!ok) {
    std::fprintf(stderr, "tilelink_levels: cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  game::LevelData data(text, path);
  if (!data.IsLoaded()) {
    std::fprintf(stderr, "tilelink_levels: %s is not a level file\n", path.c_str());
    return std::nullopt;
  }
  return data;
}

int Validate(const Args& a) {
  if (a.pos.size() < 2) return 2;
  const auto data = LoadLevels(a.pos[1]);
  if (!data) return 1;
  int problems = 0;
  int from = 1, to = static_cast<int>(data->GetData().size()) - 1;
  if (a.opt.count("--level")) {
    int c, l;
    if (!ParseLevel(a.Get("--level"), c, l)) return 2;
    from = to = l + 120 * c;
  } else if (data->GetData().size() < 721) {
    std::printf("file: %zu records; the campaign needs record 0 and 720 levels (721)\n", data->GetData().size());
    ++problems;
  }
  if (to < from) {
    std::printf("file: no level records (record 0 is never played; levels start at record 1)\n");
    ++problems;
  }
  int checked = 0;
  for (int i = from; i <= to; ++i) {
    const game::LevelInfo* r = data->GetLevelInfo(i);
    if (!r) {
      std::printf("%d:%d: no such record (the file holds %zu records, 0 to %zu)\n", (i - 1) / 120 + 1,
                  (i - 1) % 120 + 1, data->GetData().size(), data->GetData().size() - 1);
      ++problems;
      continue;
    }
    ++checked;
    for (const leveltool::Problem& p : leveltool::ValidateRecord(*r, (i - 1) / 120, (i - 1) % 120 + 1)) {
      std::printf("%d:%d %s: %s\n", (i - 1) / 120 + 1, (i - 1) % 120 + 1, p.rule.c_str(), p.message.c_str());
      ++problems;
    }
  }
  std::printf("%d records checked, %d problems\n", checked, problems);
  return problems ? 1 : 0;
}

int ShowOrSolve(const Args& a, bool solve) {
  if (a.pos.size() < 2) return 2;
  const auto data = LoadLevels(a.pos[1]);
  if (!data) return 1;
  int c, l;
  if (!a.opt.count("--level")) {
    std::fprintf(stderr, "tilelink_levels: %s needs --level C:L\n", solve ? "solve" : "show");
    return 2;
  }
  if (!ParseLevel(a.Get("--level"), c, l)) {
    std::fprintf(stderr, "tilelink_levels: --level wants C:L (chapter from 1, level 1 to 120), not \"%s\"\n",
                 a.Get("--level").c_str());
    return 2;
  }
  const game::LevelInfo* r = data->GetLevelInfo(l + 120 * c);
  if (!r) {
    std::fprintf(stderr, "tilelink_levels: %s has no level %d:%d (record %d; the file holds %zu records)\n",
                 a.pos[1].c_str(), c + 1, l, l + 120 * c, data->GetData().size());
    return 1;
  }
  const uint64_t seed = std::stoull(a.Get("--seed", "1"));
  Sim sim(Resources());
  sim.SetLevel(c, l, *r);
  std::fputs(sim.Show(seed).c_str(), stdout);
  if (!solve) return 0;
  leveltool::PlayOptions o;
  o.maxShuffles = std::stoi(a.Get("--shuffles", "0"));
  o.choiceSeed = std::stoull(a.Get("--choice", "1"));
  if (a.Get("--player", "bot") == "fumbler") {
    o.player = leveltool::Player::Fumbler;
    const leveltool::Outcome out = sim.Play(seed, o);
    std::printf("%s after %d pairs in %.1f s of board time: %d wrong pairs, %d stray taps, %d pauses, %d props\n",
                out.cleared ? "cleared" : out.deadEnd ? "dead end (the level starts again)" : out.stuck ? "stuck" : "lost",
                out.pairs, static_cast<double>(out.seconds), out.wrongPairs, out.strayTaps, out.pauses, out.props);
    return out.cleared ? 0 : 1;
  }
  if (a.opt.count("--pace")) {  // at a human pace on the level's own clock, as the times are checked
    const std::string pace = a.Get("--pace");
    if (pace != "good" && pace != "slow") {
      std::fprintf(stderr, "tilelink_levels: --pace wants good or slow, not \"%s\"\n", pace.c_str());
      return 2;
    }
    o.pace = pace == "good" ? game::AutoPlay::Pace::Good : game::AutoPlay::Pace::Slow;
    o.step = 1.f / 30;
    o.keepTime = true;
    o.maxShuffles = std::stoi(a.Get("--shuffles", "5"));
    const leveltool::Outcome out = sim.Play(seed, o);
    std::printf("%s after %d pairs, %d shuffles: %.1f s of the %d s clock used (%.0f %%), %d stars\n",
                out.cleared            ? "cleared"
                : out.deadEnd          ? "dead end (the level starts again)"
                : out.timeLeft <= 0    ? "out of time"
                : out.stuck            ? "stuck"
                                       : "not cleared",
                out.pairs, out.shuffles,
                static_cast<double>(r->Time - out.timeLeft), r->Time,
                r->Time > 0 ? 100.0 * (r->Time - out.timeLeft) / r->Time : 0.0, out.cleared ? out.stars : 0);
    return out.cleared ? 0 : 1;
  }
  const leveltool::Outcome out = sim.Play(seed, o);
  std::printf("%s after %d pairs, %d shuffles\n",
              out.cleared        ? "cleared"
              : out.deadEnd      ? "dead end (the level starts again)"
              : out.stuck        ? "stuck"
                                 : "not cleared",
              out.pairs, out.shuffles);
  std::printf("pairs (grid cells):");
  for (const game::AutoMove& m : out.played) std::printf(" %d,%d-%d,%d", m.a._x, m.a._y, m.b._x, m.b._y);
  std::printf("\n");
  return out.cleared && out.shuffles <= o.maxShuffles ? 0 : 1;
}

// Measures one level for the stats table: deals, then the good and the slow pace on the time it has.
std::string StatsOne(Sim& sim, const game::LevelInfo& r, int chapter, int level, int deals, int fumbles,
                     int firstDeal) {
  LevelReport rep;
  leveltool::MeasureLevel(sim, r, chapter, level, deals, false, rep, fumbles, nullptr, firstDeal);
  sim.SetLevel(chapter, level, r);
  leveltool::PlayOptions good;
  good.pace = game::AutoPlay::Pace::Good;
  good.step = 1.f / 30;  // the paced runs keep close to the game's frames
  good.keepTime = true;
  good.maxShuffles = 5;
  const leveltool::Outcome g = sim.Play(1, good);
  rep.goodStars = g.cleared ? g.stars : 0;
  leveltool::PlayOptions slow = good;
  slow.pace = game::AutoPlay::Pace::Slow;
  rep.slowTimedOut = !sim.Play(1, slow).cleared;
  rep.time = r.Time;
  leveltool::MeasureClock(sim, r, chapter, level, 5, rep);
  return leveltool::ReportJson(rep);
}

// One line per chapter, read at a glance: "a -> b" is the mean of the first ten levels, then of the
// last ten (the clock used also over the chapter); stuck and dead ends count plays (the bot's and
// the fumbler's).
void PrintTable(const std::vector<LevelReport>& reps) {
  std::printf("| chapter | levels | tiles | pictures | obstacles | time s | clock used (good player) | difficulty score | "
              "cleared clean (worst) | stuck (plays) | dead ends: bot, fumbler | 3 stars | slow out |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  std::map<int, std::vector<const LevelReport*>> by;
  for (const LevelReport& r : reps) by[r.chapter].push_back(&r);
  for (const auto& [c, v] : by) {
    const size_t n = v.size(), ten = std::min<size_t>(10, n);
    // The mean of a figure over the first and the last ten levels of the chapter.
    auto ends = [&](const std::function<double(const LevelReport&)>& f, const char* format) {
      double first = 0, last = 0;
      for (size_t i = 0; i < ten; ++i) first += f(*v[i]) / static_cast<double>(ten);
      for (size_t i = n - ten; i < n; ++i) last += f(*v[i]) / static_cast<double>(ten);
      char buf[64];
      std::snprintf(buf, sizeof buf, format, first, last);
      return std::string(buf);
    };
    // ...and over the whole chapter.
    auto mean = [&](const std::function<double(const LevelReport&)>& f) {
      double sum = 0;
      for (const LevelReport* r : v) sum += f(*r);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f", n ? sum / static_cast<double>(n) : 0.0);
      return std::string(buf);
    };
    int stuck = 0, plays = 0, deadBot = 0, deadFumbler = 0, three = 0, slowOut = 0;
    double worst = 1;
    for (const LevelReport* r : v) {
      stuck += r->stuck + r->fumbleStuck;
      plays += r->plays + r->fumbles;
      deadBot += r->deadEnds;
      deadFumbler += r->fumbleDeadEnds;
      three += r->goodStars == 3;
      slowOut += r->slowTimedOut;
      if (r->deals) worst = std::min(worst, double(r->clearedNoShuffle) / r->deals);
    }
    std::printf("| %d | %zu | %s | %s | %s | %s | %s | %s | %.1f %% | %d (%d) | %d, %d | %d | %d |\n", c + 1, n,
                ends([](const LevelReport& r) { return double(r.tiles); }, "%.0f -> %.0f").c_str(),
                ends([](const LevelReport& r) { return double(r.pictures); }, "%.1f -> %.1f").c_str(),
                ends([](const LevelReport& r) { return double(r.obstacles); }, "%.1f -> %.1f").c_str(),
                ends([](const LevelReport& r) { return double(r.time); }, "%.0f -> %.0f").c_str(),
                (ends([](const LevelReport& r) { return 100 * r.clockUsed; }, "%.1f %% -> %.1f %%") + ", mean " +
                 mean([](const LevelReport& r) { return 100 * r.clockUsed; }) + " %")
                    .c_str(),
                ends([](const LevelReport& r) { return r.difficulty; }, "%.1f -> %.1f").c_str(), 100 * worst, stuck, plays,
                deadBot, deadFumbler, three, slowOut);
  }
}

int Stats(const Args& a) {
  if (a.pos.size() < 2) return 2;
  const auto data = LoadLevels(a.pos[1]);
  if (!data) return 1;
  const int deals = std::stoi(a.Get("--deals", "200"));
  const int fumbles = std::stoi(a.Get("--fumbles", "10"));
  const int jobs = std::stoi(a.Get("--jobs", "1"));
  const int firstDeal = std::stoi(a.Get("--from", "1"));  // deals firstDeal.. (generate checks 1..)
  std::vector<int> index;
  const int total = static_cast<int>(data->GetData().size());
  if (a.opt.count("--level")) {
    int c, l;
    if (!ParseLevel(a.Get("--level"), c, l)) return 2;
    index.push_back(l + 120 * c);
  } else {
    const int only = a.opt.count("--chapter") ? std::stoi(a.Get("--chapter")) - 1 : -1;
    for (int i = 1; i < total; ++i)
      if (only < 0 || (i - 1) / 120 == only) index.push_back(i);
  }
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<std::string> lines =
      RunParallel(jobs, static_cast<int>(index.size()), [&](Sim& sim, int k) {
        const int i = index[static_cast<size_t>(k)];
        return StatsOne(sim, *data->GetLevelInfo(i), (i - 1) / 120, (i - 1) % 120 + 1, deals, fumbles, firstDeal);
      });
  std::vector<LevelReport> reps;
  bool allOk = true;
  for (const std::string& line : lines) {
    std::printf("%s\n", line.c_str());
    LevelReport r;
    if (leveltool::ReportFromJson(line, r)) {
      reps.push_back(r);
      allOk = allOk && r.clearedNoShuffle >= 0.95 * r.deals && r.clearedAtAll == r.deals && r.deadEnds == 0 &&
              r.stuck == 0 && r.fumbleStuck == 0;
    }
  }
  PrintTable(reps);
  std::printf("%zu levels, %d deals each from deal %d, %.1f s\n", reps.size(), deals, firstDeal,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  return allOk ? 0 : 1;
}

int Generate(const Args& a) {
  if (a.pos.size() < 2 || !a.opt.count("--out")) return 2;
  bool ok = false;
  const std::string text = ReadFile(a.pos[1], ok);
  leveltool::Plan plan;
  std::string error;
  if (!ok || !leveltool::ReadPlan(text, plan, error)) {
    std::fprintf(stderr, "tilelink_levels: plan %s: %s\n", a.pos[1].c_str(), ok ? error.c_str() : "cannot read");
    return 1;
  }
  const int jobs = std::stoi(a.Get("--jobs", "1"));
  if (a.opt.count("--only")) {  // one level, printed: for trying a plan row
    int c, l;
    if (!ParseLevel(a.Get("--only"), c, l)) return 2;
    Sim sim(Resources());
    game::LevelInfo r;
    LevelReport rep;
    std::vector<std::string> tried;
    const bool made = leveltool::GenerateLevel(sim, plan, c, l, r, rep, error, &tried);
    for (size_t k = 0; k < tried.size(); ++k) std::fprintf(stderr, "attempt %zu: %s\n", k + 1, tried[k].c_str());
    if (!made) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n%s\n", leveltool::RecordJson(r).c_str(), leveltool::ReportJson(rep).c_str());
    sim.SetLevel(c, l, r);
    std::fputs(sim.Show(1).c_str(), stdout);
    return 0;
  }
  const int chapters = static_cast<int>(plan.chapters.size());
  const int count = chapters * 120;
  // The levels to make (0-based over the file): all, or those --levels names.
  std::vector<int> index;
  // --chapter C is --levels C:1-120: the chapter's levels put in place in the file.
  std::string levels = a.Get("--levels");
  if (a.opt.count("--chapter")) {
    if (a.opt.count("--levels")) {
      std::fprintf(stderr, "tilelink_levels: --chapter and --levels do not go together\n");
      return 2;
    }
    levels = a.Get("--chapter") + ":1-120";
  }
  const bool some = !levels.empty();
  if (some) {
    if (!ParseLevelList(levels, chapters, index)) {
      std::fprintf(stderr, "tilelink_levels: --levels wants C:A-B or C:L, comma separated, and --chapter C a "
                           "chapter, within the plan\n");
      return 2;
    }
  } else {
    for (int i = 0; i < count; ++i) index.push_back(i);
  }
  if (some) {  // the file to put them in is checked before the long run
    std::string have = ReadFile(a.Get("--out"), ok);
    if (!ok || !leveltool::SpliceRecords(have, count, {}, error)) {
      std::fprintf(stderr, "tilelink_levels: %s: %s\n", a.Get("--out").c_str(), ok ? error.c_str() : "cannot read");
      return 1;
    }
  }
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<std::string> lines = RunParallel(jobs, static_cast<int>(index.size()), [&](Sim& sim, int k) {
    game::LevelInfo r;
    LevelReport rep;
    std::string err;
    const int i = index[static_cast<size_t>(k)];
    const int c = i / 120, l = i % 120 + 1;
    if (!leveltool::GenerateLevel(sim, plan, c, l, r, rep, err)) return "ERROR " + err;
    std::fprintf(stderr, "%d:%d ok (%d attempts)\n", c + 1, l, rep.attempts);
    return leveltool::RecordJson(r) + "\n" + leveltool::ReportJson(rep);
  });
  std::string file = "[\n  {\"Level\": 0, \"Time\": 60, \"BlockCount\": 0, \"MovePath\": \"\", \"Tile\": \"5,5,0|0|0\"}";
  std::string report;
  std::vector<std::pair<int, std::string>> made;
  int failed = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (line.rfind("ERROR ", 0) == 0 || line.empty()) {
      std::fprintf(stderr, "%s\n", line.c_str());
      ++failed;
      continue;
    }
    const size_t nl = line.find('\n');
    file += ",\n  " + line.substr(0, nl);
    report += line.substr(nl + 1) + "\n";
    made.push_back({index[k], line.substr(0, nl)});
  }
  file += "\n]\n";
  if (failed) {
    std::fprintf(stderr, "tilelink_levels: %d levels failed; nothing written\n", failed);
    return 1;
  }
  if (some) {  // the levels made go into the file's own lines; every other byte stays
    file = ReadFile(a.Get("--out"), ok);
    if (!ok || !leveltool::SpliceRecords(file, count, made, error)) {
      std::fprintf(stderr, "tilelink_levels: %s: %s\n", a.Get("--out").c_str(), ok ? error.c_str() : "cannot read");
      return 1;
    }
  }
  std::ofstream(a.Get("--out"), std::ios::binary) << file;
  if (a.opt.count("--report")) std::ofstream(a.Get("--report"), std::ios::binary) << report;
  std::fprintf(stderr, "%zu levels in %.1f s\n", index.size(),
               std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  return 0;
}

// Prints the table from saved report lines without playing anything. Lines that do not parse are
// skipped, and a file with no usable line gives exit code 1.
int Table(const Args& a) {
  if (a.pos.size() < 2) return 2;
  std::ifstream in(a.pos[1]);
  std::string line;
  std::vector<LevelReport> reps;
  while (std::getline(in, line)) {
    LevelReport r;
    if (leveltool::ReportFromJson(line, r)) reps.push_back(r);
  }
  if (reps.empty()) return 1;
  PrintTable(reps);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    // An option takes the next argument as its value, whatever that is, so there are no bare
    // switches. A last argument that starts with dashes has no value left and becomes a positional
    // one.
    if (s.rfind("--", 0) == 0 && i + 1 < argc) a.opt[s] = argv[++i];
    else a.pos.push_back(s);
  }
  if (a.pos.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Starts as the usage error, so an unknown command ends the same way as a command that returns 2
  // for bad arguments: the usage text is printed. Code 1 means the arguments were accepted but the
  // work failed or found problems.
  int rc = 2;
  const std::string& cmd = a.pos[0];
  if (cmd == "validate") rc = Validate(a);
  else if (cmd == "show") rc = ShowOrSolve(a, false);
  else if (cmd == "solve") rc = ShowOrSolve(a, true);
  else if (cmd == "stats") rc = Stats(a);
  else if (cmd == "generate") rc = Generate(a);
  else if (cmd == "table") rc = Table(a);
  if (rc == 2) std::fputs(kUsage, stderr);
  return rc;
}
