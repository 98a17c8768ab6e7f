#pragma once
// Small level records for tests, written in grid coordinates (the file's own are one less).

#include <initializer_list>
#include <string>
#include <vector>

namespace leveltext {

// A cell entry "x,y,T|E|A" for grid cell (gx, gy).
inline std::string Cell(int gx, int gy, int t, int e = 0, int a = 0) {
  return std::to_string(gx - 1) + "," + std::to_string(gy - 1) + "," + std::to_string(t) + "|" +
         std::to_string(e) + "|" + std::to_string(a);
}

inline std::string Join(const std::vector<std::string>& cells) {
  std::string s;
  for (const std::string& c : cells) s += (s.empty() ? "" : ";") + c;
  return s;
}

// One record as the level file writes it.
inline std::string Record(const std::vector<std::string>& cells, int time = 60, int blockCount = 0,
                          const std::string& movePath = "") {
  return R"({"Level":1,"Time":)" + std::to_string(time) + R"(,"BlockCount":)" + std::to_string(blockCount) +
         R"(,"MovePath":")" + movePath + R"(","Tile":")" + Join(cells) + R"("})";
}

// A block of random cells (T = 1) covering grid columns x0..x1 and rows y0..y1.
inline std::vector<std::string> RandomBlock(int x0, int y0, int x1, int y1) {
  std::vector<std::string> cells;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) cells.push_back(Cell(x, y, 1));
  return cells;
}

}  // namespace leveltext
