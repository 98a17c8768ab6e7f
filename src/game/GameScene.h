#pragma once
// The game scene, built in code the way an editor would have laid it out: the run's managers
// (when no earlier scene brought them), the two cameras, the board with its seven tile
// templates, the bursts and the trail, the link line with its segment templates, the ready
// countdown, the tutorial marker, the HUD with its clock and stars, and the dialog registry.

#include <string>

#include "engine/scene/Scene.h"

namespace game {

class ResourcesManage;

inline constexpr const char* kGameSceneName = "GameScene";

// Tile pictures are 136 x 160 pixels. At this scale a tile is 0.71 x 0.84 world units, and the
// tile template's back sprite, padded to 180 x 216 (0.94 x 1.13), puts neighbouring cells 0.70
// across and 0.90 up: the pitch the link line is drawn at.
inline constexpr float kTilePixelsPerUnit = 191;

void BuildGameScene(eng::Scene& scene);

// Makes the managers that live for the whole run (player record, level record, tile art,
// sound), each only when no instance exists yet.
void EnsureManagers();

// Fills the tile art lookup with the pictures under Resources/.
void FillTileArt(ResourcesManage& art);

// For starting a level straight from the command line: makes the run's managers when no scene
// has brought them yet and sets the current chapter (from 0) and level (from 1) on the player
// record. A non-empty levelFile is read instead of the packaged level file. Call it with the
// engine running, then load kGameSceneName. False, with a message on standard error, when the
// level file cannot be read.
bool PrepareLevelStart(int chapter, int level, const std::string& levelFile = "");

}  // namespace game
