#pragma once
// Named points where a test can have the program killed, to prove that what is written at once
// reaches the disk whole. TILELINK_KILL_AT=NAME (or NAME:N, the Nth pass) makes the process
// SIGKILL itself when it passes that point; without the variable a point costs one compare.

#include <string_view>

namespace eng {

void KillPoint(std::string_view name);

}  // namespace eng
