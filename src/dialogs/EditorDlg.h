#pragma once
// The level editor, a developer's aid shown only with --editor: the current level's number,
// time and tile count in input fields. Save checks the time (1-3600 s) and the tile count
// (0 to the number of pictures, tilecode::kNormalArt) are plain decimal numbers, then writes
// the whole level file, the current level's record given those values, to the editor's output
// file (LevelData::SaveTo) in the run's data folder; any problem is said in txtInfo and nothing
// is written. The board is paused while it is open.

#include "dialogs/PopDlgBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {

class EditorDlg : public PopDlgBase {
 public:
  eng::Ref<eng::Button> btGet, btSave, btClose;
  eng::Ref<eng::InputField> inputLevel, inputTime, inputBlockCount;
  eng::Ref<eng::Text> txtInfo;

  // A plain decimal number (digits only, at most 6) within [lo, hi].
  static bool ReadNumber(const std::string& text, int lo, int hi, int& value);

  void onGet() {}
  void onSave();
  void onClose();

  void Start() override;
  void PopBegin() override;

 private:
  bool blWired = false;
  bool blPausedBoard = false;
};

EditorDlg* BuildEditorDlg(eng::GameObject* parent);

}  // namespace game
