#pragma once
// The level grid of the current chapter: 120 buttons on 6 pages of 4 x 5, the open levels
// with their stars, the locked ones greyed, the highest open level breathing. The player turns
// pages by dragging (10 canvas units or more, measured from the press); the page dots below
// show where they are. The grid opens on the page of the highest open level.
//
// The content holding all pages has its pivot on its left edge, placed at the viewport's
// centre, and the buttons are anchored at the content's centre; page p then fills the
// viewport exactly when the content's local x is -p x W (W the viewport's width).
//
// The grid builds itself at its first showing; shown again for another chapter than the one
// it was built for (the player went back and picked another), it builds itself anew.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class PageDots : public eng::Component {
 public:
  eng::Ref<eng::GameObject> m_imgDot;  // the template dot; its child "active" is the highlight
  eng::Ref<eng::Text> txtPageNumber;
  std::vector<eng::Ref<eng::GameObject>> m_listDots;
  int m_idxOld = -1;
  int m_maxPage = 0;

  void SetMaxPage(int nMax);
  void SetActivePt(int nPage);
};

class BtnLevels : public eng::Component {
 public:
  static constexpr float kDragPage = 10;       // canvas units
  static constexpr float kPageTurnSeconds = 0.5f;

  eng::Ref<eng::Button> m_btn;      // open-level template: child "Text" for the number
  eng::Ref<eng::Button> m_btnLock;  // locked-level template
  eng::Ref<eng::Image> m_imgView;   // the scrolled content holding every page
  eng::Ref<eng::GameObject> m_gmDots;
  eng::Sprite m_SpStar[4];  // open-level faces for 0..3 stars
  eng::Sprite m_SpCurrent;  // not used by the logic
  eng::Ref<eng::Button> btBack;  // the grid's back button: the chapter list, as the back key
  eng::Ref<eng::Text> txtChapter;  // "Chapter N" over the grid
  int m_iPageOld = 0;
  eng::Vec3 m_v3Old{};
  int m_nBtnHCt = 4;
  int m_nBtnVCt = 5;
  int m_nMaxPage = 0;

  // For the tests and the dump: the buttons made, level k + 1 at index k, and the breathing one.
  std::vector<eng::Ref<eng::Button>> lsBtn;
  eng::Ref<eng::Button> btBreathing;
  int nBuiltChapter = -1;  // the chapter the grid shows; -1 before it was built

  void BtnClicked(const std::string& tx);
  void UserStartDrag();
  void UserEndDrag();
  void btnBack();

  void Awake() override;
  void OnEnable() override;

  // Lays the grid out for the record's current chapter.
  void Build();
  // Moves the content to `page` with the page-turn tween (also used after a drag).
  void GoToPage(int page);

 private:
  eng::ScrollRect* Scroll() const;
  float ViewWidth() const;
  void ResetScroll();
  eng::Tween tweenPage;
};

}  // namespace game
