#include "game/DevOptions.h"

namespace game {
namespace {

DevOptions& Current() {
  static DevOptions options;
  return options;
}

}  // namespace

const DevOptions& Dev() { return Current(); }
void SetDevOptions(const DevOptions& options) { Current() = options; }

}  // namespace game
