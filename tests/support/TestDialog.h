#pragma once
// A dialog of the tests' own, standing in for a kind the game scene does not carry yet: it
// records its hooks with the frame they ran in, so a test can tell that the board opened it,
// whether with the slide, and when.

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/DlgManage.h"
#include "dialogs/PopDlgBase.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

class RecordingDialog : public game::PopDlgBase {
 public:
  struct Hook {
    std::string name;
    int64_t frame;
  };
  std::vector<Hook> lsHook;

  void PopBegin() override { Note("PopBegin"); }
  void PopEnd() override { Note("PopEnd"); }
  void PushBegin() override { Note("PushBegin"); }
  void PushEnd() override { Note("PushEnd"); }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Hook& h : lsHook) out.push_back(h.name);
    return out;
  }
  bool Opened() const { return !lsHook.empty() && lsHook.front().name == "PopBegin"; }

 private:
  void Note(const char* hook) { lsHook.push_back({hook, eng::Time::frameCount()}); }
};

// Makes a test dialog (a root with its panel "obj", hidden) in the active scene and puts it in
// the live registry's field for `type`.
inline RecordingDialog* AddTestDialog(game::DlgType type) {
  eng::GameObject* root = eng::GameObject::Create("TestDialog" + std::to_string(static_cast<int>(type)));
  eng::GameObject::Create("obj", root);
  root->SetActive(false);
  auto* dlg = root->AddComponent<RecordingDialog>();
  if (game::DlgManage* registry = game::DlgManage::Instance())
    if (eng::Ref<eng::GameObject>* field = registry->Field(type)) *field = root;
  return dlg;
}
