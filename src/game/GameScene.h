#pragma once
// The game scene: the run's managers (when no earlier scene brought them), the two cameras, the
// backdrop, the HUD with its clock and stars, the board with its tile templates and bursts, the
// ready countdown, the dialog registry, the tutorial marker and the link line. Each job has its
// own function (GameSceneParts.h) in its own file.

#include <string>

#include "engine/scene/Scene.h"
#include "hud/SceneNames.h"

namespace game {

class ResourcesManage;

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

}  // namespace game
