#pragma once
// Developer switches for one test: set for the scope's life, the previous ones back after it.

#include "game/DevOptions.h"

class DevOptionsScope {
 public:
  explicit DevOptionsScope(const game::DevOptions& options) : saved_(game::Dev()) {
    game::SetDevOptions(options);
  }
  ~DevOptionsScope() { game::SetDevOptions(saved_); }
  DevOptionsScope(const DevOptionsScope&) = delete;
  DevOptionsScope& operator=(const DevOptionsScope&) = delete;

 private:
  game::DevOptions saved_;
};
