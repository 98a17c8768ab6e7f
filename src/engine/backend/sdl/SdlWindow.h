#pragma once
// The desktop window and its SDL renderer: presents a DrawList (letterbox bars, the game
// rectangle's background, then the items, batched by texture, through SDL_RenderGeometry) and
// keeps the engine's textures uploaded, uploading again when a texture's version changes.
// SDL headers stay in the .cpp so the rest of the engine does not need them.

#include <memory>
#include <string>

#include "engine/render/DrawList.h"

namespace eng {

struct SdlWindowOptions {
  std::string title = "Tile Link";
  int width = 540, height = 960;  // screen points; pixels may be more on high-DPI screens
  bool vsync = true;
  bool hidden = false;  // benchmarks and tests that only need the renderer
  // A picture whose every pixel is opaque, drawn at full alpha, is copied instead of blended,
  // and in SDL's software renderer kept in the window's own pixel format so that drawing it
  // needs no conversion; off, every picture is blended (tests compare the two).
  bool copyOpaque = true;
};

class SdlWindow {
 public:
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Starts SDL video, opens the window and a renderer (accelerated with vsync, else software).
  // Logs one line and returns false when it cannot.
  bool Open(const SdlWindowOptions& options);
  bool isOpen() const;

  // The drawable size in pixels, and the window size in screen points (mouse coordinates).
  void PixelSize(int& w, int& h) const;
  void PointSize(int& w, int& h) const;
  // Whether presenting waits for the display's refresh (else the loop paces itself).
  bool hasVsync() const;
  const char* rendererName() const;

  // Draws the list into the back buffer; Present shows it.
  void Draw(const DrawList& list);
  // True when drawing the list would give the picture last drawn: the same target, colours
  // and items, every texture it uses at the version uploaded then, and vertices that differ
  // by less than a pixel (positions), a texel (texture coordinates) or an 8-bit step (colours).
  // The loop then neither draws nor presents; what is on the screen stays.
  bool SameAsDrawn(const DrawList& list) const;
  // Frames drawn so far (Draw calls), for tests and the frame statistics.
  int draws() const;
  void Present();
  // Writes the back buffer (as last drawn, before Present) to a PNG. Logs and returns false on
  // failure.
  bool SavePng(const std::string& path);

  // Textures sent to the graphics card so far (first uploads and re-uploads), for tests.
  int uploads() const;
  // Drops every uploaded texture (they upload again when next drawn).
  void ForgetTextures();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
