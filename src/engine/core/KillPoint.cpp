#include "engine/core/KillPoint.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace eng {
namespace {

struct Target {
  std::string name;  // empty: no point is armed
  long pass = 1;
  long passed = 0;
};

Target& Armed() {
  static Target t = [] {
    Target r;
    const char* v = std::getenv("TILELINK_KILL_AT");
    if (!v || !*v) return r;
    std::string text = v;
    if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
      r.pass = std::max(1L, std::strtol(text.c_str() + colon + 1, nullptr, 10));
      text.resize(colon);
    }
    r.name = text;
    return r;
  }();
  return t;
}

}  // namespace

void KillPoint(std::string_view name) {
  Target& t = Armed();
  if (t.name.empty() || t.name != name || ++t.passed < t.pass) return;
  kill(getpid(), SIGKILL);
}

}  // namespace eng
