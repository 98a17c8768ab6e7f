#pragma once
// Tile faces: a normal picture is its 128 x 128 art laid on the skin's blank tile face, the way
// the art tools lay them out. A face is registered when asked for, with the face's size, and
// composed only when its pixels are first needed (the window draws it, or code reads it), so
// start-up composes nothing and a run that shows one skin never composes the other.

#include <string>

#include "engine/render/Sprite.h"

namespace game::tilefaces {

// The face of normal picture `id` (1..42) in `skin` ("fruit" or "mahjong"), at the tiles'
// pixels per unit; the same texture for the whole run. When the skin's blank face is missing,
// the bare picture (the loader logged what is missing).
eng::Sprite Face(const std::string& skin, int id);

// The picture centred in a larger transparent frame of width x height pixels. The board
// measures its tile size on the template's back sprite less a fixed overlap, so that sprite
// carries the margin the overlap takes away; what is drawn is the same picture.
eng::Sprite Padded(const eng::Sprite& s, int width, int height);

}  // namespace game::tilefaces
