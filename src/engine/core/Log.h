#pragma once
// The engine's debug log. One line per call; tests can capture lines to assert on them.

#include <functional>
#include <string>
#include <string_view>

namespace eng {

void Log(std::string_view line);

// Replaces where lines go (nullptr restores standard error). Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

}  // namespace eng
