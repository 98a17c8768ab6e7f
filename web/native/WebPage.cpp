// What the page calls into the game: the browser's back button is the game's back key.

#include <emscripten.h>

#include "engine/input/Input.h"

extern "C" EMSCRIPTEN_KEEPALIVE void tilelink_back() { eng::Input::QueueKey(eng::Key::Back); }
