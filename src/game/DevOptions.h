#pragma once
// The developer's switches for one run, and the few settings tests point elsewhere: one value,
// set by the program from its command line before the first scene and read where a switch
// changes something. Nothing else writes it; a test that needs other switches sets them for
// its case and puts the previous ones back.

#include <string>

namespace game {

struct DevOptions {
  bool blOpenAll = false;      // --open-all: every chapter and level of the selection screens is open
  bool blDebugLevels = false;  // --debug-levels: every level without a stored state is open
  bool blEditor = false;       // --editor: the game HUD shows the level editor's button
  bool blNoPlugin = false;     // --no-plugin: the bridge sends nothing
  // --plugin-demo: "video", "buy" or "exit" opens that plug-in screen at start.
  std::string strPluginDemo = {};
  // The page the connectivity probe asks for after a cancelled purchase; a public default.
  std::string strConnectUrl = "https://www.example.com/";
  float flConnectTimeout = 10;  // seconds

  bool operator==(const DevOptions&) const = default;
};

// This run's switches (the defaults until the program sets them).
const DevOptions& Dev();
void SetDevOptions(const DevOptions& options);

}  // namespace game
