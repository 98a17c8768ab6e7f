#include "dialogs/EditorDlg.h"

#include <string>
#include <vector>

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "level/BoardData.h"
#include "level/LevelData.h"
#include "player/DataManage.h"
#include "tiles/TileCodes.h"

namespace game {

// Builds the value digit by digit, so "042" goes 0, 4, 42. A sign or a space fails the digit test,
// and `value` is left untouched on every failure.
bool EditorDlg::ReadNumber(const std::string& text, int lo, int hi, int& value) {
  // The six-character limit keeps the sum at 999999 or less, so the int cannot overflow.
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  value = v;
  return true;
}

void EditorDlg::Start() {
  if (blWired) return;
  blWired = true;
  dlgkit::Wire(btGet, [this] { onGet(); });
  dlgkit::Wire(btSave, [this] { onSave(); });
  dlgkit::Wire(btClose, [this] { onClose(); });
}

// Calls Start itself, so the buttons are wired even if the dialog opens before its own Start has
// run; blWired keeps them from being wired twice.
void EditorDlg::PopBegin() {
  Start();
  Board* board = Board::Instance();
  // Remembers whether OnPause returned true, so that closing does not resume a board this dialog
  // did not pause.
  blPausedBoard = board && board->OnPause();
  const BoardData* data = BoardData::Instance();
  const DataManage* record = DataManage::Instance();
  if (eng::InputField* f = inputLevel.Get()) f->SetText(std::to_string(record ? record->GetQuanLevel() : 0));
  if (eng::InputField* f = inputTime.Get()) f->SetText(std::to_string(data ? data->nMaxTime : 0));
  if (eng::InputField* f = inputBlockCount.Get()) f->SetText(std::to_string(data ? data->nBlockCount : 0));
  dlgkit::SetText(txtInfo, "");
  onGet();
}

void EditorDlg::onSave() {
  if (!IsActive()) return;
  int level = 0, time = 0, count = 0;
  if (!ReadNumber(inputLevel ? inputLevel->text() : "", 0, 999999, level)) {
    dlgkit::SetText(txtInfo, "Level: a whole number, please");
    return;
  }
  if (!ReadNumber(inputTime ? inputTime->text() : "", 1, 3600, time)) {
    dlgkit::SetText(txtInfo, "Time: a whole number of seconds from 1 to 3600");
    return;
  }
  if (!ReadNumber(inputBlockCount ? inputBlockCount->text() : "", 0, tilecode::kNormalArt, count)) {
    dlgkit::SetText(txtInfo, "Tile count: a whole number from 0 to " + std::to_string(tilecode::kNormalArt));
    return;
  }
  // The game picks a level's record by its place in the file, so the output is the whole level
  // file with the edited record in its own place: it plays with --level-file and the level
  // tool checks it like the shipped file.
  const BoardData* data = BoardData::Instance();
  const LevelInfo* current = data ? data->levData.GetLevelInfo(data->nCurrentLevel) : nullptr;
  if (!current) {
    dlgkit::SetText(txtInfo, "Not saved: no level is loaded");
    return;
  }
  std::vector<LevelInfo> records = data->levData.GetData();
  LevelInfo& info = records[static_cast<size_t>(data->nCurrentLevel)];
  info.Level = level;
  info.Time = time;
  info.BlockCount = count;
  std::string error;
  if (!LevelData::SaveTo(records, &error)) {
    eng::Log("EditorDlg: " + error);
    dlgkit::SetText(txtInfo, "Not saved: " + error);
    return;
  }
  dlgkit::SetText(txtInfo, "Saved to " + LevelData::SavePath().string());
}

void EditorDlg::onClose() {
  if (!IsActive() || IsMoving()) return;
  dlgkit::Play(eAudioType::SOUND_BUTTON);
  if (Board* board = Board::Instance(); board && blPausedBoard) board->OnResume();
  blPausedBoard = false;
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::EDITOR, false, true, true);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

EditorDlg* BuildEditorDlg(GameObject* parent) {
  const DialogParts d = MakeDialog(parent, "EditorDlg", {920, 1160});
  auto* dlg = d.root->AddComponent<EditorDlg>();
  MakeTitle(d.panel, "Level Editor");
  dlg->btClose = CloseButton(d.panel);
  const char* labels[3] = {"Level", "Time (s)", "Tiles"};
  // Pointers to the dialog's own members, so the loop below fills them in the order of the labels.
  eng::Ref<eng::InputField>* fields[3] = {&dlg->inputLevel, &dlg->inputTime, &dlg->inputBlockCount};
  for (int i = 0; i < 3; ++i) {
    // Rows at y = 340, 170 and 0.
    const float y = 340.f - 170.f * static_cast<float>(i);
    Ink(d.panel, std::string("lb") + labels[i], labels[i], {-250, y}, {300, 80}, 44);
    eng::InputField* f =
        eng::ui::CreateInputField(std::string("input") + labels[i], d.panel, "", {440, 110}, 48);
    Place(f->gameObject(), {170, y}, {440, 110});
    *fields[i] = f;
  }
  dlg->txtInfo = Ink(d.panel, "txtInfo", "", {0, -140}, {840, 120}, 34);
  dlg->btGet = MakeButton(d.panel, "btGet", "button_blue", "Get", {-200, -380}, {320, 150});
  dlg->btSave = MakeButton(d.panel, "btSave", "button_green", "Save", {200, -380}, {320, 150});
  return dlg;
}

}  // namespace game
