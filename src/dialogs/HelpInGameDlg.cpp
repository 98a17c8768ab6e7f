#include "dialogs/HelpInGameDlg.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "dialogs/DialogKit.h"
#include "dialogs/DlgManage.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/DataManage.h"

namespace game {

// Chapters count from 0 and levels from 1: PageFor(true, 0, 7) gives 2, while PageFor(true, 1, 7)
// gives 0. Outside the game the level is ignored.
int HelpInGameDlg::PageFor(bool inGame, int nBigLevel, int nLevel) {
  if (!inGame) return 1;
  if (nBigLevel != 0) return 0;
  if (nLevel == 1) return 1;
  if (nLevel == 7) return 2;
  if (nLevel == 14) return 3;
  return 0;
}

void HelpInGameDlg::Start() { Choose(); }

void HelpInGameDlg::Choose() {
  if (blChosen) return;
  blChosen = true;
  const DataManage* record = DataManage::Instance();
  const int page =
      PageFor(blInGame, record ? record->CurrentBigLevel() : 0, record ? record->CurrentLevel() : 0);
  std::vector<HelpCard> cards;
  if (page == 1) cards.push_back(HelpCard::Link);
  if (page == 2) cards.push_back(HelpCard::Props);
  if (page == 3) cards.push_back(HelpCard::Stones);
  if (blInGame)
    for (HelpCard c : helpcards::NewCardsForLevel())
      if (std::find(cards.begin(), cards.end(), c) == cards.end()) cards.push_back(c);
  for (const eng::Ref<eng::GameObject>& p : objPages) dlgkit::SetShown(p.Get(), false);
  if (cards.empty()) return;
  lsQueue.assign(cards.begin() + 1, cards.end());
  ShowPage(cards.front());
}

void HelpInGameDlg::ShowPage(HelpCard card) {
  const size_t shown = static_cast<size_t>(card);
  for (size_t i = 0; i < objPages.size(); ++i) dlgkit::SetShown(objPages[i].Get(), i == shown);
  if (HelpCardOf(card).blMechanic) helpcards::MarkSeen(card);
}

int HelpInGameDlg::ShownPage() const {
  for (size_t i = 0; i < objPages.size(); ++i)
    if (objPages[i] && objPages[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}

void HelpInGameDlg::ShowSkinPictures() {
  const DataManage* record = DataManage::Instance();
  const int skin = record ? record->GetGameSkinKey() : 0;
  for (size_t i = 0; i < imgPages.size() && i < HelpCards().size(); ++i)
    if (eng::Image* img = imgPages[i].Get(); img && HelpCards()[i].blMechanic)
      img->sprite = dlgkit::UiArt(helpcards::PictureName(HelpCards()[i].card, skin));
}

void HelpInGameDlg::PopBegin() {
  Choose();
  ShowSkinPictures();
  nOpenFrame = eng::Time::frameCount();
  Board* board = Board::Instance();
  blPausedBoard = board && board->OnPause();
}

void HelpInGameDlg::PushEnd() {
  if (Board* board = Board::Instance(); board && blPausedBoard) board->OnResume();
  // Cleared so that a later PushEnd cannot resume a pause it did not make.
  blPausedBoard = false;
}

bool HelpInGameDlg::PointerOnPageList() const {
  eng::GameObject* list = objPageList.Get();
  if (!list || !list->activeInHierarchy()) return false;
  eng::Vec2 corners[4];
  eng::RectTransform::Of(list)->GetCanvasCorners(corners);
  const eng::Vec2 at = eng::Canvas::ScreenToCanvasPoint(eng::Input::mousePosition());
  return at.x >= std::min(corners[0].x, corners[2].x) && at.x <= std::max(corners[0].x, corners[2].x) &&
         at.y >= std::min(corners[0].y, corners[2].y) && at.y <= std::max(corners[0].y, corners[2].y);
}

void HelpInGameDlg::Update() {
  // The release of the press that opened it (the settings' help button) does not close it, and
  // a release on the page list picks a page instead.
  if (!IsActive() || eng::Time::frameCount() == nOpenFrame) return;
  if (!eng::Input::GetMouseButtonUp(0) || PointerOnPageList()) return;
  if (!lsQueue.empty()) {
    const HelpCard next = lsQueue.front();
    lsQueue.erase(lsQueue.begin());
    ShowPage(next);
    return;
  }
  if (DlgManage* dlg = DlgManage::Instance()) dlg->ShowDlg(DlgType::HELPINGAME, false, false, true);
}

// ---------------------------------------------------------------- layout

using eng::GameObject;
using namespace dlgkit;

namespace {

GameObject* Page(GameObject* panel, const HelpCardInfo& card, eng::Ref<eng::Image>& picture) {
  GameObject* page = GameObject::Create(std::string("page_") + card.name, panel);
  Place(page, {0, 0}, {900, 1200});
  Ink(page, "lbTitle", card.title, {0, 400}, {800, 80}, 56);
  const std::string art = card.blMechanic ? helpcards::PictureName(card.card, 0) : std::string("help_") + card.name;
  eng::Image* img = MakeImage(page, "picture", UiArt(art), {0, 100}, {640, 400});
  img->raycastTarget = false;
  picture = img;
  Ink(page, "lbLine1", card.line1, {0, -170}, {840, 64}, 40);
  Ink(page, "lbLine2", card.line2, {0, -235}, {840, 64}, 40);
  page->SetActive(false);
  return page;
}

}  // namespace

HelpInGameDlg* BuildHelpInGameDlg(GameObject* parent, bool blInGame) {
  const DialogParts d = MakeDialog(parent, "HelpInGameDlg", {900, 1200});
  auto* dlg = d.root->AddComponent<HelpInGameDlg>();
  dlg->blInGame = blInGame;
  MakeTitle(d.panel, "How to Play");
  for (const HelpCardInfo& card : HelpCards()) {
    eng::Ref<eng::Image> img;
    dlg->objPages.push_back(Page(d.panel, card, img));
    dlg->imgPages.push_back(img);
  }
  dlg->objLevel01 = dlg->objPages[static_cast<size_t>(HelpCard::Link)];
  dlg->objLevel02 = dlg->objPages[static_cast<size_t>(HelpCard::Props)];
  dlg->objLevel03 = dlg->objPages[static_cast<size_t>(HelpCard::Stones)];

  // Every card by its title, three to a row.
  GameObject* list = GameObject::Create("objPageList", d.panel);
  Place(list, {0, -385}, {840, 200});
  for (size_t i = 0; i < HelpCards().size(); ++i) {
    const HelpCardInfo& card = HelpCards()[i];
    const eng::Vec2 at{-280.f + 280.f * static_cast<float>(i % 3), 66.f - 66.f * static_cast<float>(i / 3)};
    GameObject* go = GameObject::Create(std::string("btPage_") + card.name, list);
    Place(go, at, {272, 60});
    eng::Image* back = go->AddComponent<eng::Image>(UiArt("skin_card"));
    back->type = eng::Image::Type::Sliced;
    auto* bt = go->AddComponent<eng::Button>();
    bt->targetGraphic = back;
    eng::Text* label = MakeText(go, "Text", card.title, {0, 0}, {256, 52}, 28, kInk);
    label->outlineWidth = 0;
    label->bestFit = true;
    label->minSize = 18;
    label->maxSize = 28;
    dlg->btPages.push_back(bt);
    const eng::Ref<HelpInGameDlg> self = dlg;
    const HelpCard which = card.card;
    Wire(bt, [self, which] {
      if (!self) return;
      Play(eAudioType::SOUND_BUTTON);
      self->ShowPage(which);
    });
  }
  dlg->objPageList = list;
  Ink(d.panel, "lbTap", "Tap anywhere else to go on", {0, -535}, {800, 56}, 34);
  return dlg;
}

}  // namespace game
