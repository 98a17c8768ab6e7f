#include "game/MenuScene.h"

#include <string>

#include "dialogs/DlgManage.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Widgets.h"
#include "game/GameScene.h"
#include "game/MenuSceneDialogs.h"
#include "game/WindowPause.h"
#include "hud/LifeAndCoin.h"
#include "platform/EventManage.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"
#include "screens/BigLevel.h"
#include "screens/BtnLevels.h"
#include "screens/LevelLayer.h"
#include "screens/MenuKit.h"
#include "screens/MenuSceneUI.h"
#include "screens/SafeAreaManager.h"
#include "screens/SceneLayerManage.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Vec2;
using namespace menukit;

// A screen filling the safe area.
GameObject* Screen(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, parent);
  eng::RectTransform::Of(go)->Stretch();
  go->AddComponent<FitPanel>();
  return go;
}

// The picture of a round button at its size times `scale`, with a label under it.
eng::Button* RoundButton(GameObject* parent, const std::string& name, const eng::Sprite& art, Vec2 at,
                         const std::string& label = {}, float scale = 1.3f) {
  // At the default scale of 1.3 the picture is 145.6 by 152.1 and the label sits 98 below its
  // centre. The offset follows the scale, so at 1.15 it would be about 86.7.
  eng::Button* bt = MakePictureButton(parent, name, art, at, {112 * scale, 117 * scale});
  if (!label.empty()) MakeText(bt->gameObject(), "Text", label, {0, -98 * scale / 1.3f}, {260, 56}, 40);
  return bt;
}

// ---------------------------------------------------------------- main menu

MenuSceneUI* BuildMainMenu(GameObject* layer, eng::Camera* uiCamera) {
  auto* ui = layer->AddComponent<MenuSceneUI>();
  ui->m_camera = uiCamera;
  ui->m_imgTitle = MakeImage(layer, "imgTitle", UiArt("title"), {0, 560}, {820, 384});
  // A row of tiles of the chosen skin under the title.
  static constexpr int kTiles[] = {1, 12, 23, 33, 40};
  for (int i = 0; i < 5; ++i)
    MakeSkinTile(layer, "tile" + std::to_string(i + 1), kTiles[i], {-360.f + 180.f * static_cast<float>(i),
                                                                   i % 2 == 0 ? 230.f : 250.f},
                 1.1f);
  ui->btPlay = MakeButton(layer, "btPlay", "button_green", "Play", {-160, -160}, {480, 200});
  ui->btLevel = MakeButton(layer, "btLevel", "button_orange", "Level 1", {260, -160}, {320, 200});
  if (auto* label = ui->btLevel->gameObject()->Find("Text")->GetComponent<eng::Text>()) {
    label->fontSize = 58;
    label->rectTransform()->sizeDelta.x = 290;
  }
  // The selection screens' header (lives, coins, settings), kept to the top edge however tall
  // the window.
  BuildLifeAndCoin(layer);
  // Rate, the daily gift and Ranks in one row under play, clear of the title.
  ui->btRate = RoundButton(layer, "btRate", MenuArt("rate"), {-240, -470}, "Rate");
  ui->btGift = RoundButton(layer, "btGift", UiArt("giftbox"), {0, -470}, "Gift");
  ui->btRank = RoundButton(layer, "btRank", MenuArt("rank"), {240, -470}, "Ranks");
  // The icon ad's area, drawn by the platform: between these two corners.
  ui->transLeft = MakeNode(layer, "transLeft", {-100, -640}, {1, 1});
  ui->transRight = MakeNode(layer, "transRight", {100, -840}, {1, 1});
  return ui;
}

// ---------------------------------------------------------------- chapter list

void BuildChapterList(GameObject* screen, LevelLayer* companion) {
  BuildLifeAndCoin(screen);
  MakeRibbon(screen, "title", "Chapters", {0, 690}, 620);
  companion->btHome = RoundButton(screen, "btHome", MenuArt("home"), {-430, 690}, {}, 1.15f);
  companion->btBack = RoundButton(screen, "btBack", MenuArt("back"), {-430, 520}, {}, 1.15f);
  companion->btSpinGift = RoundButton(screen, "btSpinGift", MenuArt("sale"), {430, 690}, {}, 1.15f);
  companion->txtSaleTime = MakeText(companion->btSpinGift->gameObject(), "txtSaleTime", "", {0, -110}, {260, 56}, 36);
  companion->btSpinGift->gameObject()->SetActive(false);

  eng::ScrollRect* scroll = eng::ui::CreateScrollView("ChapterList", screen, {1080, 1400}, {1080, 2500});
  eng::RectTransform::Of(scroll->gameObject())->anchoredPosition = {0, -190};
  scroll->horizontal = false;
  scroll->vertical = true;
  eng::RectTransform* content = scroll->content.Get();
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  content->pivot = {0.5f, 1};
  content->anchoredPosition = {0, 0};
  auto* list = screen->AddComponent<BigLevel>();
  list->rectTransformScrollViewContent = content;
  // Each card's picture (its chapter's scene and tiles in the player's skin) is put on by the list
  // itself, which changes it with the skin. The picture's plaque on the right of its window
  // carries the counts: the open levels in the top row, the stars below.
  const DataManage* record = DataManage::Instance();
  const std::string skin = record ? record->GetSkinName() : "mahjong";
  for (int i = 0; i < BigLevel::kChapterCount; ++i) {
    const float y = -220.f - 410.f * static_cast<float>(i);
    eng::Button* card = MakePictureButton(content->gameObject(), "chapter" + std::to_string(i + 1),
                                          eng::Sprites::Load(ChapterCardPicture(i, skin)), {0, 0}, {760, 380});
    eng::RectTransform* rt = eng::RectTransform::Of(card->gameObject());
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->anchoredPosition = {0, y};
    GameObject* go = card->gameObject();
    MakeText(go, "txtName", "Chapter " + std::to_string(i + 1), {0, -124}, {600, 80}, 54,
             {1, 0.97f, 0.88f, 1})
        ->outlineColor = {0.42f, 0.2f, 0.06f, 1};
    MakeImage(go, "iconLevel", UiArt("level_button"), {40, 86}, {54, 54});
    // Left-aligned texts from x = 76 of the card's centre.
    eng::Text* level =
        MakeText(go, "txtLevel", "0/" + std::to_string(kLevelsPerChapter), {176, 86}, {200, 66}, 40);
    level->alignment = eng::Text::Anchor::MiddleLeft;
    // What the count counts: the chapter's open levels (placed just after the count by the list).
    eng::Text* caption = MakeText(go, "txtLevelCaption", "open", {300, 84}, {64, 50}, 22, {1, 0.97f, 0.88f, 1});
    caption->alignment = eng::Text::Anchor::MiddleLeft;
    MakeImage(go, "iconStar", UiArt("star_gold"), {40, 0}, {64, 64});
    eng::Text* star = MakeText(go, "txtStar", "0/360", {176, 0}, {200, 66}, 40);
    star->alignment = eng::Text::Anchor::MiddleLeft;
    eng::Image* lock = MakeImage(go, "lock", UiArt("lock"), {-177, 30}, {170, 170});
    lock->gameObject()->SetActive(false);
    list->lsBtnBigLevel.push_back(card);
  }
}

// ---------------------------------------------------------------- level grid

void BuildLevelGrid(GameObject* screen) {
  // The header: the lives-and-coins bar (lives, coins, settings), and the offer under it.
  LifeAndCoin* bar = BuildLifeAndCoin(screen);
  // LevelUI gets the bar's existing buttons instead of new ones. Its `btBack` is in fact the bar's
  // settings button; the button with the back picture is made at the end of this function and goes
  // to BtnLevels.
  auto* head = bar->gameObject()->AddComponent<LevelUI>();
  head->btAddLife = bar->btLife;
  head->btAddGold = bar->btCoin;
  head->btBack = bar->btSetting;
  head->btSpinGift = RoundButton(screen, "btSpinGift", MenuArt("sale"), {410, 690}, {}, 1.15f);
  head->txtSaleTime = MakeText(head->btSpinGift->gameObject(), "txtSaleTime", "", {0, -92}, {260, 56}, 36);
  head->btSpinGift->gameObject()->SetActive(false);
  eng::Text* titleText = MakeRibbon(screen, "title", "Chapter 1", {-40, 690}, 640);

  // The grid: a viewport of 1000 x 1250 with the six pages side by side in its content.
  constexpr float W = 1000, H = 1250;
  eng::Image* viewport = MakeImage(screen, "Grid", {}, {0, -60}, {W, H}, true);
  // The viewport image is fully transparent: it is there to carry the mask and the scroll
  // component, and the mask clips the pages to 1000 by 1250.
  viewport->color = eng::Color::Clear();
  viewport->gameObject()->AddComponent<eng::RectMask2D>();
  auto* scroll = viewport->gameObject()->AddComponent<eng::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // Unrestricted means the scroll component itself sets no limit to how far the pages can be
  // dragged.
  scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
  eng::Image* pages = MakeImage(viewport->gameObject(), "Pages", {}, {0, 0}, {W, H});
  pages->color = eng::Color::Clear();
  // With the pivot on the left edge, the content's x is the position of that edge, and a wider
  // content grows to the right only.
  pages->rectTransform()->pivot = {0, 0.5f};
  scroll->content = pages->rectTransform();

  auto* grid = viewport->gameObject()->AddComponent<BtnLevels>();
  grid->m_imgView = pages;
  grid->txtChapter = titleText;
  // Index s holds the picture "level_star" plus s, from 0 to 3. The current level's picture below
  // is the same one as index 0.
  for (int s = 0; s < 4; ++s) grid->m_SpStar[s] = MenuArt("level_star" + std::to_string(s));
  grid->m_SpCurrent = MenuArt("level_star0");
  // One open and one locked button are made here, both switched off, and handed to BtnLevels
  // together with the content they belong to.
  eng::Button* open = MakePictureButton(pages->gameObject(), "m_btn", MenuArt("level_star0"), {0, 0}, {176, 176});
  eng::Text* number = MakeText(open->gameObject(), "Text", "1", {0, 18}, {150, 90}, 64);
  number->outlineColor = {0.49f, 0.2f, 0.02f, 1};
  open->gameObject()->SetActive(false);
  eng::Button* locked = MakePictureButton(pages->gameObject(), "m_btnLock", MenuArt("level_locked"), {0, 0},
                                          {176, 176});
  locked->gameObject()->SetActive(false);
  grid->m_btn = open;
  grid->m_btnLock = locked;

  // The page dots and the page number under the grid.
  GameObject* dotsGo = MakeNode(screen, "Dots", {0, -740}, {600, 40});
  auto* dots = dotsGo->AddComponent<PageDots>();
  eng::Image* dot = MakeImage(dotsGo, "m_imgDot", MenuArt("dot"), {0, 0}, {40, 40});
  // The active picture is a child of the dot at the same place and size, so it covers the plain
  // dot when shown.
  MakeImage(dot->gameObject(), "active", MenuArt("dot_active"), {0, 0}, {40, 40});
  dot->gameObject()->SetActive(false);
  dots->m_imgDot = dot->gameObject();
  // The page number is a child of the screen, not of the dots' node, so hiding the dots does not
  // hide it.
  dots->txtPageNumber = MakeText(screen, "txtPageNumber", "1/6", {0, -800}, {240, 60}, 42);
  grid->m_gmDots = dotsGo;
  grid->btBack = RoundButton(screen, "btnBack", MenuArt("back"), {-420, -820}, {}, 1.25f);
}

}  // namespace

void BuildMenuScene(eng::Scene&) {
  EnsureManagers();
  EventManage::Ensure();
  const eng::StandardCameras cams = eng::CreateStandardCameras();

  // The dialog registry first, so its start-up (which clears the open kind) comes before the
  // screens' start-up opens a dialog.
  auto* registry = GameObject::Create("DlgManage")->AddComponent<DlgManage>();
  BuildWindowPause();
  eng::Canvas* canvas = eng::ui::CreateCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  MakeBackdrop(root, UiArt("background_menu"));

  GameObject* managerGo = GameObject::Create("SceneLayerManage");
  auto* layers = managerGo->AddComponent<SceneLayerManage>();

  GameObject* menuLayer = Screen(root, "LayerMenu");
  // Switched off before it is filled, so nothing inside is active while its fields are still being
  // set.
  menuLayer->SetActive(false);
  MenuSceneUI* menu = BuildMainMenu(menuLayer, cams.ui);

  GameObject* levelLayer = Screen(root, "LayerLevel");
  levelLayer->SetActive(false);
  // Added before the chapter list is built, because BuildChapterList stores its buttons in this
  // component.
  auto* companion = levelLayer->AddComponent<LevelLayer>();
  GameObject* chapters = Screen(levelLayer, "BigLevel");
  BuildChapterList(chapters, companion);
  GameObject* grid = Screen(levelLayer, "Level");
  BuildLevelGrid(grid);

  layers->m_LayerMenu = menuLayer;
  layers->m_LayerLevel = levelLayer;
  layers->m_BigLevel = chapters;
  layers->m_Level = grid;

  // Needs the finished `menu`, to which the daily gift dialog keeps a pointer.
  BuildMenuDialogs(registry, menu);
}

void RegisterMenuScenes() {
  // This ties each scene name to its builder function; nothing is built here. It has to run before
  // one of these scenes is loaded by name.
  eng::SceneManager::Register(kLoadSceneName, BuildLoadScene);
  eng::SceneManager::Register(kMenuSceneName, BuildMenuScene);
  eng::SceneManager::Register(kBigLevelSceneName, BuildBigLevelScene);
}

}  // namespace game
