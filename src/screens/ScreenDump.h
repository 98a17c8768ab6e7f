#pragma once
// The `dump` line of a scripted run: one JSON line on standard output describing what the
// player sees, so a script or a test can find every button without reading the code.
//
//   {"t":4.5,"scene":"MenuScene","layer":"Layer_Menu","dialog":"NONE","widgets":[
//     {"path":"Canvas/LayerMenu/btPlay","text":"Play","interactable":true,"rect":[290,1130,500,190]}, ...]}
//
// t is the game clock (unscaled seconds since start); layer is present in the menu scene;
// dialog is the kind the scene's dialog registry names as open ("NONE" without one). widgets
// lists every visible raycast target (a graphic that takes presses) in drawing order: its path
// of object names from its scene root, the text on it or on the first text below it (absent
// when none), whether pressing it does something (an interactable button, a scroll view, an
// input field), and its rectangle [x, y, width, height] in the canvas with the origin at the
// top-left, the way scripts address taps. Widgets scrolled or clipped out of sight, or off the
// canvas, are left out. canvas is the canvas's size: 1080 x 1920 in a 9:16 window, taller or
// wider in other shapes.

#include <string>

#include "dialogs/DlgType.h"

namespace game {

std::string ScreenDumpJson();
// Makes every script `dump` line print ScreenDumpJson().
void InstallScreenDump();

const char* DlgTypeName(DlgType type);

}  // namespace game
