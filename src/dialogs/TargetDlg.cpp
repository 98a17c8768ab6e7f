#include "dialogs/TargetDlg.h"

#include <cstdio>
#include <string>

#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "grid/Grid.h"
#include "hud/SceneNames.h"
#include "level/BoardData.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"

namespace game {

// Minutes are not split into hours: 125 gives "02:05" and 3725 gives "62:05". Negative input shows
// as "00:00".
std::string TargetDlg::TimeText(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

void TargetDlg::Awake() { InitSprite(); }

void TargetDlg::InitSprite() {
  const DataManage* record = DataManage::Instance();
  // Remembered so that PopBegin can tell when the pictures belong to another skin.
  SkinName = record ? record->GetSkinName() : "mahjong";
  // A picture missing from the skin's folder loads as none (the loader logs it once); its cell
  // stays empty rather than borrowing another picture.
  auto load = [this](const std::string& name) {
    return eng::Sprites::Load("Symbol/" + SkinName + "/" + name);
  };
  spBlock = load("mahjong_kong");
  spFanBlock = load("fanpaiback");
  spBing = load("bingkuai");
  spJinSuo = load("symbol107");
  spYinSuo = load("symbol108");
  spZhangAi = load("zi");
  const char* shapes[4] = {"yuanzi", "fangkuaizi", "hexasymbolzi", "sanjiaozi"};
  for (size_t i = 0; i < 4; ++i) spShapeZhangAi[i] = load(shapes[i]);
  // The names run from symbol203 to symbol208, and below from number01_close to number09_close,
  // while the arrays count from 0.
  for (size_t i = 0; i < 6; ++i) spShape[i] = load("symbol" + std::to_string(203 + i));
  for (size_t i = 0; i < 9; ++i) spNumber[i] = load("number0" + std::to_string(i + 1) + "_close");
}

void TargetDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btPlay, [this] { onPlay(); });
  dlgkit::Wire(btClose, [this] { onClose(); });
}

// Relies on the tile steps and vecBegin, which CreateBoard sets before it places the first cell.
eng::Vec2 TargetDlg::GetPoints(int x, int y) const {
  return {static_cast<float>(x) * tile_width + vecBegin.x, static_cast<float>(y) * tile_height + vecBegin.y};
}

void TargetDlg::PopBegin() {
  Start();
  const DataManage* record = DataManage::Instance();
  if (record && SkinName != record->GetSkinName()) InitSprite();
  if (eng::Image* tiles = imgTiles.Get()) tiles->sprite = spBlock;
  const int level = record ? record->CurrentLevel() : 1;
  BoardData* data = BoardData::Instance();
  if (data) data->SetLevel(level);
  dlgkit::SetText(txtLevel, "Level " + std::to_string(level));
  dlgkit::SetText(txtTime, TimeText(data ? data->nMaxTime : 0));
  if (eng::GameObject* board = objBoard.Get())
    for (const auto& child : board->children()) eng::Destroy(child.get());
  CreateBoard();
}

eng::GameObject* TargetDlg::Cell(int x, int y, const eng::Sprite& sprite, eng::Vec2 offset, float scale) {
  eng::GameObject* go = eng::Instantiate(objBlock, objBoard.Get());
  go->name = std::to_string(x) + "x" + std::to_string(y);
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  rt->anchoredPosition = GetPoints(x, y) + offset;
  go->transform().SetLocalScale({scale, scale, 1});
  if (auto* img = go->GetComponent<eng::Image>()) {
    img->sprite = sprite;
    img->SetEnabled(static_cast<bool>(sprite));  // an empty cell when the skin lacks the picture
  }
  go->SetActive(true);
  return go;
}

void TargetDlg::CreateBoard() {
  nCount = 0;
  // The step is 17 units less than the block size, so neighbouring pictures overlap by that much
  // in both directions.
  tile_width = vBlockSize.x - 17;
  tile_height = vBlockSize.y - 17;
  BoardData* data = BoardData::Instance();
  if (!data || !objBoard) return;
  // The middle of the level's extent at the container's centre.
  vecBegin = data->GetBeginPostion(tile_width, tile_height) - BoardData::kExtentCentre;
  // Cells made later are drawn on top, so going from row 12 down to row 0 lets each row cover the
  // lower edge of the one above it.
  for (int y = 12; y >= 0; --y)
    for (int x = 0; x <= 12; ++x) {
      const int T = data->tile(x, y), E = data->tile_effect(x, y), A = data->tile_animal(x, y);
      const eng::Sprite* tileSprite = nullptr;
      bool counted = true;
      // The first match wins, so the order matters. A plain block needs A at 0 or below; with T 5
      // and A 4 that test fails and the cell gets spShape[1].
      if (E == 2)
        tileSprite = &spFanBlock;
      else if (T >= 1 && T <= 49 && A <= 0)
        tileSprite = &spBlock;
      else if (T == 98 || T == 99) {
        tileSprite = &spZhangAi;
        // These two values are drawn but left out of the block count.
        counted = false;
      } else if (T >= 103 && T <= 106)
        tileSprite = &spShapeZhangAi[static_cast<size_t>(T - 103)];
      else if (A >= 3 && A <= 8)
        tileSprite = &spShape[static_cast<size_t>(A - 3)];
      else if (A >= 501 && A <= 509)
        tileSprite = &spNumber[static_cast<size_t>(A - 501)];
      if (tileSprite) {
        Cell(x, y, *tileSprite, {0, 0}, 1);
        if (counted) ++nCount;
      }
      // A second picture laid over the one above, so it must be made after it. It does not add to
      // the count: T 5 with E 9 makes two objects and counts as one block.
      if (E == 9)
        Cell(x, y, spBing, {-4, 6}, 0.86f);
      else if (E == 107)
        Cell(x, y, spJinSuo, {0, 0}, 1);
      else if (E == 108)
        Cell(x, y, spYinSuo, {0, 0}, 1);
    }
  dlgkit::SetText(txtBlockCount, "*" + std::to_string(nCount));
}

void TargetDlg::onPlay() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  DataManage* record = DataManage::Instance();
  // Without a life this dialog gives way to the lives dialog and the game scene is not loaded.
  // Without a record the test is skipped.
  if (record && record->GetLifeCount() <= 0) {
    if (DlgManage* dlg = DlgManage::Instance()) {
      dlg->ShowDlg(DlgType::TARGET, false, false, true);
      dlg->ShowDlg(DlgType::LIVE, true, true, true);
    }
    return;
  }
  // No level is passed along; the choice is already in the record.
  eng::SceneManager::LoadScene(kGameSceneName);
}

void TargetDlg::onClose() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::TARGET, false, true, true);
}

void OpenLevelPreview(int nLevel) {
  DataManage* record = DataManage::Instance();
  DlgManage* dlg = DlgManage::Instance();
  if (!record || !dlg || nLevel < 1 || nLevel > kLevelsPerChapter) return;
  record->CurrentLevel(nLevel);
  dlg->ShowDlg(DlgType::TARGET, true, true, true);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

TargetDlg* BuildTargetDlg(GameObject* parent) {
  const DialogParts d = MakeDialog(parent, "TargetDlg", {1000, 1500});
  auto* dlg = d.root->AddComponent<TargetDlg>();
  dlg->txtLevel = MakeTitle(d.panel, "Level");
  dlg->btClose = CloseButton(d.panel);
  MakeImage(d.panel, "clock", UiArt("prop_time"), {-300, 560}, {90, 90})->raycastTarget = false;
  dlg->txtTime = Ink(d.panel, "txtTime", "00:00", {-160, 560}, {220, 70}, 48);
  // What the count counts: a tile of the skin (set on each opening, the skin may have changed).
  dlg->imgTiles = MakeImage(d.panel, "tiles", eng::Sprite{}, {170, 560}, {75, 90});
  dlg->txtBlockCount = Ink(d.panel, "txtBlockCount", "*0", {300, 560}, {200, 70}, 48);
  ShowTimes(dlg->txtBlockCount.Get());
  // The miniature: 13 columns of 67 units fit the panel's 900-unit inside.
  GameObject* board = GameObject::Create("objBoard", d.panel);
  Place(board, {0, 0}, {900, 960});
  board->transform().SetLocalScale({0.85f, 0.85f, 1});
  dlg->objBoard = board;
  const eng::Vec2 size = dlg->vBlockSize;
  dlg->objBlock = {"objBlock", [size](GameObject& go) {
                     Place(&go, {0, 0}, size);
                     auto* img = go.AddComponent<eng::Image>();
                     img->raycastTarget = false;
                   }};
  dlg->btPlay = Pulsing(MakeButton(d.panel, "btPlay", "button_green", "Play", {0, -600}, {440, 170}));
  return dlg;
}

}  // namespace game
