#pragma once
// Captures the engine log for the life of the object, so a test can assert on its lines.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
 public:
  LogCapture() : old_(eng::SetLogSink([this](std::string_view l) { lines.emplace_back(l); })) {}
  ~LogCapture() { eng::SetLogSink(old_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  eng::LogSink old_;
};
