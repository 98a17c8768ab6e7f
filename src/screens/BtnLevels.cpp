#include "screens/BtnLevels.h"

#include <charconv>

#include "dialogs/DlgManage.h"
#include "dialogs/PreviewPress.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DevOptions.h"
#include "hud/AudioManager.h"
#include "hud/SceneNames.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"
#include "screens/BigLevel.h"
#include "screens/LevelLayer.h"
#include "screens/MenuKit.h"

namespace game {

// ---------------------------------------------------------------- page dots

void PageDots::SetMaxPage(int nMax) {
  eng::GameObject* dot = m_imgDot.Get();
  if (!dot) return;
  for (auto& d : m_listDots)
    if (d) eng::Destroy(d.Get());
  m_listDots.clear();
  // No dot is highlighted now. Without this reset, SetActivePt would return early when the new
  // page equals the old one, and the fresh dots would all stay dark.
  m_idxOld = -1;
  m_maxPage = nMax;
  const float w = eng::RectTransform::Of(dot)->rect().w;
  const float step = (w - 10) + w;
  // Neighbouring dots are w - 10 apart, so the row is nMax * w + (nMax - 1) * (w - 10) wide and x
  // starts at minus half of that. With w = 20 and 6 dots the row is 170 wide: x runs from -85 to
  // 65 in steps of 30.
  float x = -((static_cast<float>(nMax) - 1) * (w - 10) + static_cast<float>(nMax) * w) / 2;
  const eng::Template copy{"dot", [dot](eng::GameObject& root) {
                             eng::RectTransform* src = eng::RectTransform::Of(dot);
                             eng::RectTransform* rt = eng::RectTransform::Of(&root);
                             rt->sizeDelta = src->sizeDelta;
                             auto* srcImg = dot->GetComponent<eng::Image>();
                             // The dots are only an indicator, so neither they nor their
                             // highlights take part in raycasts.
                             root.AddComponent<eng::Image>(srcImg ? srcImg->sprite : eng::Sprite{})->raycastTarget =
                                 false;
                             if (eng::GameObject* act = dot->Find("active")) {
                               eng::GameObject* a = eng::GameObject::Create("active", &root);
                               eng::RectTransform::Of(a)->sizeDelta = eng::RectTransform::Of(act)->sizeDelta;
                               auto* actImg = act->GetComponent<eng::Image>();
                               a->AddComponent<eng::Image>(actImg ? actImg->sprite : eng::Sprite{})->raycastTarget =
                                   false;
                             }
                           }};
  for (int i = 0; i < nMax; ++i) {
    eng::GameObject* d = eng::Instantiate(copy, dot->parent());
    d->name = "dot" + std::to_string(i + 1);
    d->transform().SetLocalScale(dot->transform().localScale());
    eng::RectTransform::Of(d)->anchoredPosition = {x, 0};
    menukit::SetShown(d->Find("active"), false);
    d->SetActive(true);
    m_listDots.push_back(d);
    x += step;
  }
}

// Moves the highlight from the old dot to the new one. Pages count from 0, the text from 1: page 2
// of 6 reads "3/6". An index outside the list lights no dot but is still remembered.
void PageDots::SetActivePt(int nPage) {
  if (nPage == m_idxOld) return;
  if (eng::Text* t = txtPageNumber.Get()) t->text = std::to_string(nPage + 1) + "/" + std::to_string(m_maxPage);
  if (m_idxOld >= 0 && m_idxOld < static_cast<int>(m_listDots.size()))
    if (eng::GameObject* d = m_listDots[static_cast<size_t>(m_idxOld)].Get()) menukit::SetShown(d->Find("active"), false);
  if (nPage >= 0 && nPage < static_cast<int>(m_listDots.size()))
    if (eng::GameObject* d = m_listDots[static_cast<size_t>(nPage)].Get()) menukit::SetShown(d->Find("active"), true);
  m_idxOld = nPage;
}

// ---------------------------------------------------------------- level grid

void BtnLevels::Awake() {
  if (eng::ScrollRect* s = Scroll()) {
    s->onBeginDrag.AddListener([this](const eng::PointerEventData& e) {
      // Keeps the point of the press, not the point where the drag was recognised, so the distance
      // already moved by then counts towards a page turn.
      m_v3Old = {e.pressPosition.x, e.pressPosition.y, 0};
      UserStartDrag();
    });
    s->onEndDrag.AddListener([this](const eng::PointerEventData&) { UserEndDrag(); });
  }
  menukit::Wire(btBack.Get(), [this] { btnBack(); });
}

// Stars and open levels are read in Build alone, so showing the grid again for the same chapter
// keeps the buttons as they are. The menu music is switched on only while nothing has been built
// yet.
void BtnLevels::OnEnable() {
  const DataManage* record = DataManage::Instance();
  const int chapter = record ? record->m_CurrentBigLevel : 0;
  if (nBuiltChapter == chapter) return;
  if (nBuiltChapter < 0)
    if (AudioManager* audio = AudioManager::Instance()) audio->SwitchAudioBg(eAudioSceneBg::SCENEBG_MENU);
  Build();
}

eng::ScrollRect* BtnLevels::Scroll() const { return gameObject()->GetComponent<eng::ScrollRect>(); }

float BtnLevels::ViewWidth() const { return eng::RectTransform::Of(gameObject())->rect().w; }

void BtnLevels::Build() {
  eng::Button* open = m_btn.Get();
  eng::Button* locked = m_btnLock.Get();
  eng::Image* view = m_imgView.Get();
  if (!open || !locked || !view) return;
  const DataManage* record = DataManage::Instance();
  const int chapter = record ? record->m_CurrentBigLevel : 0;
  nBuiltChapter = chapter;
  if (eng::Text* t = txtChapter.Get()) t->text = "Chapter " + std::to_string(chapter + 1);
  for (auto& b : lsBtn)
    if (b) eng::Destroy(b->gameObject());
  lsBtn.clear();
  btBreathing = nullptr;

  const int b = Dev().blOpenAll ? kLevelsPerChapter : record ? record->GetPassLevelCount(chapter) : 1;
  const eng::Rect viewRect = eng::RectTransform::Of(gameObject())->rect();
  const float W = viewRect.w, H = viewRect.h;
  eng::RectTransform* btnRect = eng::RectTransform::Of(open->gameObject());
  const float bw = btnRect->rect().w, bh = btnRect->rect().h;
  const int n = m_nBtnHCt * m_nBtnVCt;
  const int perPage = kLevelsPerChapter / n;
  m_nMaxPage = kLevelsPerChapter / n + (kLevelsPerChapter % perPage != 0 ? 1 : 0);
  eng::RectTransform* content = view->rectTransform();
  content->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, static_cast<float>(m_nMaxPage) * W);
  const float CW = content->rect().w, CH = content->rect().h;
  if (m_gmDots)
    if (auto* dots = m_gmDots->GetComponent<PageDots>()) dots->SetMaxPage(m_nMaxPage);
  const float gapX = (W - static_cast<float>(m_nBtnHCt) * bw) / static_cast<float>(m_nBtnHCt + 1);
  const float gapY = (H - static_cast<float>(m_nBtnVCt) * bh) / static_cast<float>(m_nBtnVCt + 1);

  for (int k = 0; k < kLevelsPerChapter; ++k) {
    const int p = k / n, r = (k % n) / m_nBtnHCt, c = (k % n) % m_nBtnHCt;
    eng::Button* tmpl = k < b ? open : locked;
    eng::GameObject* go = eng::Instantiate(
        {"level", [tmpl](eng::GameObject& root) {
           eng::GameObject* src = tmpl->gameObject();
           eng::RectTransform* rt = eng::RectTransform::Of(&root);
           rt->sizeDelta = eng::RectTransform::Of(src)->sizeDelta;
           auto* img = root.AddComponent<eng::Image>(src->GetComponent<eng::Image>()->sprite);
           auto* bt = root.AddComponent<eng::Button>();
           bt->targetGraphic = img;
           if (eng::GameObject* label = src->Find("Text")) {
             const auto* from = label->GetComponent<eng::Text>();
             eng::Text* t = menukit::MakeText(&root, "Text", "", eng::RectTransform::Of(label)->anchoredPosition,
                                              eng::RectTransform::Of(label)->sizeDelta, from->fontSize);
             t->outlineColor = from->outlineColor;
           }
         }},
        tmpl->gameObject()->parent());
    go->name = (k < b ? "level" : "lock") + std::to_string(k + 1);
    auto* bt = go->GetComponent<eng::Button>();
    if (k < b) {
      const std::string number = std::to_string(k + 1);
      if (eng::GameObject* label = go->Find("Text")) label->GetComponent<eng::Text>()->text = number;
      const int state = record ? record->GetLevelState(chapter * kLevelsPerChapter + k + 1) : 0;
      if (state >= 0 && state <= 3) go->GetComponent<eng::Image>()->sprite = m_SpStar[state];
      bt->onClick.AddListener([this, number] { BtnClicked(number); });
      go->AddComponent<PreviewPress>()->nLevel = k + 1;  // held or right-clicked: the level preview
    } else {
      // A locked level's face is already the greyed one; a press says what opens it.
      const int level = k + 1;
      bt->onClick.AddListener([this, level] {
        menukit::ButtonSound();
        menukit::ShowToast(gameObject()->parent(), LockedLevelText(level));
      });
    }
    go->transform().SetLocalScale(tmpl->transform().localScale());
    go->SetActive(true);
    go->GetComponent<eng::Image>()->SetNativeSize();
    eng::RectTransform* rt = eng::RectTransform::Of(go);
    rt->anchoredPosition = {bw / 2 + gapX - CW / 2 - W / 2 + static_cast<float>(p) * W +
                                static_cast<float>(c) * (gapX + bw),
                            CH / 2 - gapY - bh - static_cast<float>(r) * (gapY + bh) + bh / 2};
    const eng::Vec3 at = go->transform().localPosition();
    go->transform().SetLocalPosition({at.x, at.y, 0});
    lsBtn.push_back(bt);
  }

  // The highest open level breathes.
  if (b >= 1 && b <= kLevelsPerChapter) {
    eng::GameObject* go = lsBtn[static_cast<size_t>(b - 1)]->gameObject();
    btBreathing = lsBtn[static_cast<size_t>(b - 1)];
    go->transform().SetLocalScale({1.05f, 0.95f, 1});
    eng::Tweens::Scale(*go, {0.95f, 1.05f, 1}, 1).SetEase(eng::Ease::InBack).SetLoops(-1, eng::LoopType::Yoyo);
  }

  m_iPageOld = b >= 1 ? (b - 1) / n : 0;
  tweenPage.Kill();
  eng::TweenManager::Instance().KillTarget(view->gameObject()->Id());
  const eng::Vec3 at = view->transform().localPosition();
  view->transform().SetLocalPosition({-W * static_cast<float>(m_iPageOld), at.y, at.z});
  if (m_gmDots)
    if (auto* dots = m_gmDots->GetComponent<PageDots>()) dots->SetActivePt(m_iPageOld);
}

void BtnLevels::UserStartDrag() {}

void BtnLevels::ResetScroll() {
  if (eng::ScrollRect* s = Scroll()) {
    s->SetEnabled(false);
    s->SetEnabled(true);
    s->StopMovement();
  }
}

// Turns at most one page per drag, whatever its length. A drag that is too short, or goes past the
// first or last page, still ends in GoToPage, which brings the content back to the page it was on.
void BtnLevels::UserEndDrag() {
  ResetScroll();
  const eng::Vec2 now = eng::Canvas::ScreenToCanvasPoint(eng::Input::mousePosition());
  // Positive when the finger moved left, which leads to the next page: pressed at 600 and released
  // at 580 gives 20, enough to turn.
  const float dx = m_v3Old.x - now.x;
  int page = m_iPageOld;
  if (dx >= kDragPage && page < m_nMaxPage - 1)
    ++page;
  else if (dx <= -kDragPage && page > 0)
    --page;
  GoToPage(page);
}

// The page is not range-checked here; the caller keeps it within 0 to m_nMaxPage - 1. m_iPageOld
// changes before the tween ends, so a drag made during the turn counts from the page being turned
// to.
void BtnLevels::GoToPage(int page) {
  eng::Image* view = m_imgView.Get();
  if (!view) return;
  m_iPageOld = page;
  if (m_gmDots)
    if (auto* dots = m_gmDots->GetComponent<PageDots>()) dots->SetActivePt(page);
  tweenPage.Kill();
  eng::TweenManager::Instance().KillTarget(view->gameObject()->Id());
  // The tween can outlive the grid, for instance when another scene loads, so the callback holds a
  // Ref and tests it instead of using a bare this.
  const eng::Ref<BtnLevels> self = this;
  tweenPage = eng::Tweens::LocalMoveX(*view->gameObject(), -ViewWidth() * static_cast<float>(page), kPageTurnSeconds)
                  .SetEase(eng::Ease::OutBack)
                  .SetUpdate(true)
                  .OnComplete([self] {
                    if (self) self->ResetScroll();
                  });
}

void BtnLevels::BtnClicked(const std::string& tx) {
  menukit::ButtonSound();
  DataManage* record = DataManage::Instance();
  if (record && record->GetLifeCount() <= 0) {
    menukit::OpenDialog(DlgType::LIVE);
    return;
  }
  int level = 0;
  const auto [p, ec] = std::from_chars(tx.data(), tx.data() + tx.size(), level);
  if (ec != std::errc{} || p != tx.data() + tx.size() || level < 1 || level > kLevelsPerChapter) return;
  if (record) record->CurrentLevel(level);
  eng::SceneManager::LoadScene(kGameSceneName);
}

void BtnLevels::btnBack() {
  menukit::ButtonSound();
  // The same step as the back key: back to the chapter list.
  LevelLayer::StepBack();
}

}  // namespace game
