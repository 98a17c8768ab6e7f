#include "game/GameScene.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/Board.h"
#include "dialogs/DlgManage.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/AudioManager.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"
#include "level/BoardData.h"
#include "player/DataManage.h"
#include "tiles/CardBlock.h"
#include "tiles/DrawLine.h"
#include "tiles/FruitBlock.h"
#include "tiles/GameReady.h"
#include "tiles/IceBlock.h"
#include "tiles/NumberCardBlock.h"
#include "tiles/ResourcesManage.h"
#include "tiles/ShapeBlock.h"
#include "tiles/ShapeCardBlock.h"
#include "tiles/StoneBlock.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Sprite;
using eng::Template;
using eng::Vec2;
using eng::Vec3;

constexpr float kCameraSize = 8.4f;  // shows the full 11 x 12 board with room for the HUD
constexpr int kEffectOrder = 9000;   // bursts and the link line draw over every tile

Sprite Art(const std::string& path) { return eng::Sprites::Load(path, kTilePixelsPerUnit); }

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A normal picture is its 128 x 128 art laid on the blank tile face at (4, 7), the way the art
// tools lay them out; made once per run and kept.
Sprite Composite(const std::string& skin, int id) {
  static std::unordered_map<std::string, eng::TextureId> made;
  const std::string name = "Symbol/" + skin + "/" + std::to_string(id);
  if (auto it = made.find(name); it != made.end())
    if (const eng::TextureData* t = eng::Textures::Get(it->second); t && t->width == 136 && t->path.empty())
      return eng::Sprites::FromTexture(it->second, name, kTilePixelsPerUnit);
  const Sprite face = Art("Symbol/" + skin + "/tileface");
  const Sprite pic = Art(name);
  const eng::TextureData* f = eng::Textures::Get(face.texture);
  const eng::TextureData* a = eng::Textures::Get(pic.texture);
  if (!f || !a) return pic;  // the loader logged what is missing
  std::vector<uint8_t> px = f->rgba;
  constexpr int kArtX = 4, kArtY = 7;
  for (int y = 0; y < a->height && y + kArtY < f->height; ++y)
    for (int x = 0; x < a->width && x + kArtX < f->width; ++x) {
      const uint8_t* s = &a->rgba[static_cast<size_t>((y * a->width + x) * 4)];
      uint8_t* d = &px[static_cast<size_t>(((y + kArtY) * f->width + x + kArtX) * 4)];
      const float sa = s[3] / 255.f, da = d[3] / 255.f;
      const float oa = sa + da * (1 - sa);
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(oa > 0 ? (s[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5f : 0);
      d[3] = static_cast<uint8_t>(oa * 255 + 0.5f);
    }
  const eng::TextureId id2 = eng::Textures::Create(f->width, f->height, std::move(px));
  made[name] = id2;
  return eng::Sprites::FromTexture(id2, name, kTilePixelsPerUnit);
}

// The picture centred in a larger transparent frame. The board measures its tile size on the
// template's back sprite less a fixed overlap, so that sprite carries the margin the overlap
// takes away; what is drawn is the same picture.
Sprite Padded(const Sprite& s, int width, int height) {
  static std::unordered_map<std::string, eng::TextureId> made;
  const std::string name = s.name + "@padded";
  if (auto it = made.find(name); it != made.end())
    if (const eng::TextureData* t = eng::Textures::Get(it->second); t && t->width == width && t->path.empty())
      return eng::Sprites::FromTexture(it->second, name, kTilePixelsPerUnit);
  const eng::TextureData* src = eng::Textures::Get(s.texture);
  if (!src) return s;
  std::vector<uint8_t> px(static_cast<size_t>(width * height * 4), 0);
  const int ox = (width - src->width) / 2, oy = (height - src->height) / 2;
  for (int y = 0; y < src->height && y + oy < height; ++y)
    for (int x = 0; x < src->width && x + ox < width; ++x)
      for (int c = 0; c < 4; ++c)
        px[static_cast<size_t>(((y + oy) * width + x + ox) * 4 + c)] =
            src->rgba[static_cast<size_t>((y * src->width + x) * 4 + c)];
  const eng::TextureId id = eng::Textures::Create(width, height, std::move(px));
  made[name] = id;
  return eng::Sprites::FromTexture(id, name, kTilePixelsPerUnit);
}

eng::SpriteRenderer* AddSprite(GameObject& go, const Sprite& s, const char* layer, int order) {
  auto* r = go.AddComponent<eng::SpriteRenderer>(s);
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  return r;
}

// What one tile template is made of.
struct TileLook {
  std::function<Block*(GameObject&)> kind;
  Sprite back, front;
  bool highlight = true;
};

Template TileTemplate(const std::string& name, TileLook look, Template hint) {
  return {name, [look, hint](GameObject& root) {
            Block* b = look.kind(root);
            // The pitch between cell centres, so neighbouring tiles never share a tap.
            root.AddComponent<eng::BoxCollider2D>(Vec2{0.70f, 0.84f});
            GameObject* back = GameObject::Create("BackSprite", &root);
            AddSprite(*back, look.back, "Game", 0);
            GameObject* front = GameObject::Create("FrontSprite", &root);
            AddSprite(*front, look.front, "Game", 0);
            b->transBack = back;
            b->transFront = front;
            b->objSelect = hint;
            if (look.highlight) {
              GameObject* sel = GameObject::Create("Select", &root);
              AddSprite(*sel, eng::Sprites::Load("Sprites/Board/select", kTilePixelsPerUnit), "Game", 1);
              sel->SetActive(false);
              b->transSelect = sel;
            }
          }};
}

struct BurstLook {
  int count = 24;
  float lifetime = 0.5f;
  float speedMin = 1.5f, speedMax = 3.5f;
  float size = 0.14f;
  eng::Color start{1, 0.92f, 0.55f, 1};
  eng::Color end{1, 0.6f, 0.2f, 0};
  Vec2 gravity{0, -3};
  Vec2 box{0.3f, 0.3f};
  Vec3 euler{};
  bool hidden = false;
  Sprite sprite{};
};

Template BurstTemplate(const std::string& name, BurstLook look) {
  return {name, [look](GameObject& root) {
            auto* p = root.AddComponent<eng::ParticleBurst>();
            p->burstCount = look.count;
            p->playOnAwake = true;
            p->lifetime = look.lifetime;
            p->speedMin = look.speedMin;
            p->speedMax = look.speedMax;
            p->sizeMin = look.size * 0.7f;
            p->sizeMax = look.size;
            p->endSizeFactor = 0.3f;
            p->startColor = look.start;
            p->endColor = look.end;
            p->gravity = look.gravity;
            p->boxSize = look.box;
            p->sortingLayerName = "UI";
            p->sortingOrder = kEffectOrder;
            if (look.sprite) p->sprite = look.sprite;
            root.transform().SetLocalEulerAngles(look.euler);
            if (look.hidden) root.SetActive(false);
          }};
}

template <class T>
void EnsureManager(const char* name, const std::function<void(T&)>& setup = {}) {
  if (T::Instance()) return;
  GameObject* go = GameObject::Create(name);
  T* c = go->template AddComponent<T>();
  if (setup) setup(*c);
}

eng::Text* AddText(GameObject* parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, float fontSize,
                   eng::Text::Anchor align) {
  GameObject* go = GameObject::Create(name, parent);
  eng::RectTransform* rt = eng::RectTransform::Of(go);
  rt->SetAnchors(anchor, anchor);
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  auto* t = go->AddComponent<eng::Text>();
  t->fontSize = fontSize;
  t->alignment = align;
  t->raycastTarget = false;
  t->outlineWidth = 2;
  t->outlineColor = {0.1f, 0.12f, 0.2f, 1};
  return t;
}

ProgressBar* AddBar(GameObject* parent, const char* name, Vec2 at, Vec2 size, eng::Color fill) {
  GameObject* frame = GameObject::Create(std::string(name) + "Frame", parent);
  eng::RectTransform* frt = eng::RectTransform::Of(frame);
  frt->SetAnchors({0.5f, 1}, {0.5f, 1});
  frt->anchoredPosition = at;
  frt->sizeDelta = size;
  auto* back = frame->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/UI/bar_frame"));
  back->raycastTarget = false;
  GameObject* go = GameObject::Create(name, frame);
  eng::RectTransform::Of(go)->Stretch(6, 6, 6, 6);
  auto* img = go->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/UI/bar_fill"));
  img->type = eng::Image::Type::Filled;
  img->fillMethod = eng::Image::FillMethod::Horizontal;
  img->color = fill;
  img->raycastTarget = false;
  return go->AddComponent<ProgressBar>();
}

}  // namespace

void FillTileArt(ResourcesManage& art) {
  art.FruitCarFont = Art("Symbol/fruit/carfront");
  art.MahjongCarFont = Art("Symbol/mahjong/carfront");
  art.FruitCarFanPai = Art("Symbol/fruit/fanpaiback");
  art.MahjongCarFanPai = Art("Symbol/mahjong/fanpaiback");
  art.FruitKong = Art("Symbol/fruit/mahjong_kong");
  art.MahjongKong = Art("Symbol/mahjong/mahjong_kong");
  for (int i = 0; i < 42; ++i) {
    art.FruitSprite[static_cast<size_t>(i)] = Composite("fruit", i + 1);
    art.MahjongSprite[static_cast<size_t>(i)] = Composite("mahjong", i + 1);
  }
  for (int i = 0; i < 9; ++i) {
    art.FruitNumber[static_cast<size_t>(i)] = Art("Symbol/fruit/open" + Two(i + 1));
    art.MahjongNumber[static_cast<size_t>(i)] = Art("Symbol/mahjong/open" + Two(i + 1));
    art.StoneNumber[static_cast<size_t>(i)] = Art("Sprites/Board/number" + Two(i + 1) + "_close");
  }
  for (int i = 0; i < 6; ++i) {
    art.FruitShape[static_cast<size_t>(i)] = Art("Symbol/fruit/symbol" + std::to_string(203 + i));
    art.MahjongShape[static_cast<size_t>(i)] = Art("Symbol/mahjong/symbol" + std::to_string(203 + i));
  }
  art.BingKuai = Art("Sprites/Board/bingkuai");
  art.Select = Art("Sprites/Board/select");
  for (int i = 0; i < 4; ++i)
    art.StoneShape[static_cast<size_t>(i)] = Art("Sprites/Board/symbol" + std::to_string(103 + i));
  art.FangKuai = Art("Symbol/mahjong/fangkuaizi");
  art.Hexa = Art("Symbol/mahjong/hexasymbolzi");
  art.Yuan = Art("Symbol/mahjong/yuanzi");
  art.SanJiao = Art("Symbol/mahjong/sanjiaozi");
  art.SuoLian = {Art("Sprites/Board/symbol107"), Art("Sprites/Board/symbol108")};
  art.ZhangAi = Art("Sprites/Board/zi");
}

void EnsureManagers() {
  EnsureManager<DataManage>("DataManage");
  EnsureManager<BoardData>("BoardData");
  EnsureManager<ResourcesManage>("ResourcesManage", [](ResourcesManage& art) { FillTileArt(art); });
  EnsureManager<AudioManager>("AudioManager");
}

bool PrepareLevelStart(int chapter, int level, const std::string& levelFile) {
  if (!levelFile.empty() && !BoardData::Instance()) {
    std::ifstream in(levelFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tilelink: cannot read the level file %s\n", levelFile.c_str());
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    eng::Instantiate({"BoardData", [&text, &levelFile](GameObject& go) {
                        auto* data = go.AddComponent<BoardData>();
                        data->strLevelText = text.str();
                        data->strLevelSource = levelFile;
                      }});
  }
  EnsureManagers();
  DataManage* record = DataManage::Instance();
  record->m_CurrentBigLevel = chapter;
  record->m_CurrentLevel = level;
  return true;
}

void BuildGameScene(eng::Scene&) {
  EnsureManagers();

  const eng::StandardCameras cams = eng::CreateStandardCameras(kCameraSize);
  cams.main->transform().SetPosition({0, 0, 0});
  cams.ui->transform().SetPosition({0, 0, 0});

  // The backdrop fills the view behind everything (540 x 960 art at 100 pixels per unit).
  GameObject* backdrop = GameObject::Create("Background");
  auto* backdropArt = backdrop->AddComponent<eng::SpriteRenderer>(eng::Sprites::Load("Sprites/UI/background_game"));
  backdropArt->sortingOrder = -10000;
  const float backdropScale = 2 * kCameraSize / 9.6f;
  backdrop->transform().SetLocalScale({backdropScale, backdropScale, 1});

  // The HUD first, so its start (which resets its texts) comes before the board fills them.
  GameObject* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<eng::Canvas>();
  eng::RectTransform::Of(canvasGo);
  GameObject* uiGo = GameObject::Create("GameUI", canvasGo);
  eng::RectTransform::Of(uiGo)->Stretch();
  GameUI* ui = uiGo->AddComponent<GameUI>();
  const Vec2 top{0.5f, 1};
  using A = eng::Text::Anchor;
  ui->txtLevel = AddText(uiGo, "txtLevel", {0, 1}, {150, -60}, {260, 70}, 50, A::MiddleLeft);
  ui->txtScore = AddText(uiGo, "txtScore", top, {0, -60}, {400, 70}, 56, A::MiddleCenter);
  ui->txtTime = AddText(uiGo, "txtTime", {1, 1}, {-150, -60}, {260, 70}, 50, A::MiddleRight);
  ProgressBar* clock = AddBar(uiGo, "timeProgressBar", {0, -120}, {900, 32}, {0.35f, 0.8f, 0.4f, 1});
  ui->txtCanClearBlock = AddText(uiGo, "txtCanClearBlock", {0, 1}, {150, -175}, {260, 56}, 42, A::MiddleLeft);
  ui->txtComboCount = AddText(uiGo, "txtComboCount", {1, 1}, {-150, -175}, {260, 56}, 42, A::MiddleRight);
  ui->comboProgressBar = AddBar(uiGo, "comboProgressBar", {0, -175}, {360, 28}, {1, 0.55f, 0.2f, 1});
  // The stars sit on the clock bar: the second and third where the fill greys them, the first,
  // never lost, at the bar's empty end.
  const Sprite gold = eng::Sprites::Load("Sprites/UI/star_gold");
  ui->spHuiStar = eng::Sprites::Load("Sprites/UI/star_grey");
  const float barLeft = -450, barWidth = 900;  // the clock bar's frame
  const float starFill[3] = {0.03f, 0.215f, 0.44f};
  eng::Ref<GameObject>* stars[3] = {&ui->objStar1, &ui->objStar2, &ui->objStar3};
  for (int i = 0; i < 3; ++i) {
    GameObject* star = GameObject::Create("objStar" + std::to_string(i + 1), uiGo);
    eng::RectTransform* rt = eng::RectTransform::Of(star);
    rt->SetAnchors(top, top);
    rt->anchoredPosition = {barLeft + starFill[i] * barWidth, -120};
    rt->sizeDelta = {84, 84};
    star->AddComponent<eng::Image>(gold)->raycastTarget = false;
    *stars[i] = star;
  }

  // The board and its templates.
  const Sprite select = eng::Sprites::Load("Sprites/Board/select", kTilePixelsPerUnit);
  const Sprite carfront = Padded(Art("Symbol/mahjong/carfront"), 180, 216);
  const Template hint{"objSelect", [](GameObject& root) {
                        AddSprite(root, eng::Sprites::Load("Sprites/Board/hint", kTilePixelsPerUnit), "UI",
                                  0);
                      }};
  GameObject* boardGo = GameObject::Create("Board");
  Board* board = boardGo->AddComponent<Board>();
  board->blockTemplate = TileTemplate(
      "blockTemplate", {[](GameObject& g) -> Block* { return g.AddComponent<FruitBlock>(); }, carfront, {}},
      hint);
  board->stoneTemplate = TileTemplate(
      "stoneTemplate",
      {[](GameObject& g) -> Block* { return g.AddComponent<StoneBlock>(); }, carfront, {}, false}, hint);
  board->cardTemplate = TileTemplate("cardTemplate",
                                     {[](GameObject& g) -> Block* { return g.AddComponent<CardBlock>(); },
                                      Padded(Art("Symbol/mahjong/fanpaiback"), 180, 216),
                                      {}},
                                     hint);
  board->shapeTemplate = TileTemplate(
      "shapeTemplate",
      {[](GameObject& g) -> Block* { return g.AddComponent<ShapeBlock>(); }, carfront, {}, false}, hint);
  board->shapeCardTemplate = TileTemplate(
      "shapeCardTemplate",
      {[](GameObject& g) -> Block* { return g.AddComponent<ShapeCardBlock>(); }, carfront, {}}, hint);
  board->numberTemplate = TileTemplate(
      "numberTemplate",
      {[](GameObject& g) -> Block* { return g.AddComponent<NumberCardBlock>(); }, carfront, {}}, hint);
  board->iceTemplate = {"iceTemplate", [](GameObject& root) {
                          root.AddComponent<IceBlock>();
                          AddSprite(root, eng::Sprites::Load("Sprites/Board/bingkuai", kTilePixelsPerUnit),
                                    "Game", 0);
                        }};
  board->blockClearTemplate = BurstTemplate("blockClearTemplate", {});
  board->iceClearTemplate = BurstTemplate(
      "iceClearTemplate", {.count = 20, .start = {0.8f, 0.95f, 1, 1}, .end = {0.5f, 0.8f, 1, 0}});
  board->stoneClearTemplate = BurstTemplate(
      "stoneClearTemplate", {.count = 20, .start = {0.85f, 0.8f, 0.7f, 1}, .end = {0.5f, 0.45f, 0.4f, 0}});
  board->heChengActionTemplate = BurstTemplate("heChengActionTemplate", {.count = 60,
                                                                         .lifetime = 0.9f,
                                                                         .speedMin = 2,
                                                                         .speedMax = 5,
                                                                         .size = 0.18f,
                                                                         .start = {1, 1, 0.8f, 1},
                                                                         .end = {1, 0.7f, 0.3f, 0},
                                                                         .gravity = {0, 0}});
  board->trailingTemplate = BurstTemplate("trailingTemplate", {.count = 12,
                                                               .lifetime = 0.4f,
                                                               .speedMin = 0.1f,
                                                               .speedMax = 0.4f,
                                                               .size = 0.2f,
                                                               .gravity = {0, 0},
                                                               .box = {0.05f, 0.05f},
                                                               .hidden = true});
  board->yinLockClearTemplate = BurstTemplate(
      "yinLockClearTemplate", {.count = 24, .start = {0.9f, 0.92f, 1, 1}, .end = {0.6f, 0.65f, 0.75f, 0}});
  board->jinLockClearTemplate = BurstTemplate(
      "jinLockClearTemplate", {.count = 24, .start = {1, 0.85f, 0.3f, 1}, .end = {0.9f, 0.55f, 0.1f, 0}});
  // Festive sparks, gold fading to pink, thrown up and falling back.
  board->winCaiDaiTemplate =
      BurstTemplate("winCaiDaiTemplate", {.count = 60,
                                          .lifetime = 1,
                                          .speedMin = 3,
                                          .speedMax = 7,
                                          .size = 0.4f,
                                          .start = {1, 0.85f, 0.3f, 1},
                                          .end = {1, 0.35f, 0.6f, 0},
                                          .gravity = {0, -6},
                                          .sprite = eng::Sprites::Load("Sprites/UI/particle")});
  board->timeProgressBar = clock;

  // The ready sign, over the board and the HUD; it grows from nothing.
  GameObject* readyGo = GameObject::Create("GameReady", canvasGo);
  eng::RectTransform::Of(readyGo)->Stretch();
  GameReady* ready = readyGo->AddComponent<GameReady>();
  GameObject* sign = GameObject::Create("transReady", readyGo);
  eng::RectTransform* signRect = eng::RectTransform::Of(sign);
  signRect->anchoredPosition = {0, 120};
  signRect->sizeDelta = {630, 270};
  sign->AddComponent<eng::Image>(eng::Sprites::Load("Sprites/UI/ready"))->raycastTarget = false;
  sign->transform().SetLocalScale({0, 0, 1});
  ready->transReady = sign;
  ready->ls = {eng::Sprites::Load("Sprites/UI/ready"), eng::Sprites::Load("Sprites/UI/go")};
  board->gameReady = ready;

  // The dialog registry; the dialogs of the game scene are added to it as they are made.
  GameObject::Create("DlgManage")->AddComponent<DlgManage>();

  GameObject* tutorial = GameObject::Create("objTutorial");
  GameObject* frame = GameObject::Create("objTutorialBlock", tutorial);
  AddSprite(*frame, select, "UI", kEffectOrder + 10);
  GameObject* hand = GameObject::Create("objHand", tutorial);
  AddSprite(*hand, eng::Sprites::Load("Sprites/UI/hand", kTilePixelsPerUnit), "UI", kEffectOrder + 11);
  tutorial->SetActive(false);
  board->objTutorial = tutorial;
  board->objTutorialBlock = frame;
  board->objHand = hand;

  // The link line.
  GameObject* lineGo = GameObject::Create("DrawLineManager");
  DrawLine* line = lineGo->AddComponent<DrawLine>();
  line->m_board = board;
  const BurstLook segment{.count = 50,
                          .lifetime = 0.8f,
                          .speedMin = 0.05f,
                          .speedMax = 0.35f,
                          .size = 0.12f,
                          .start = {1, 1, 0.75f, 1},
                          .end = {1, 0.75f, 0.3f, 0},
                          .gravity = {0, 0}};
  line->objLineHeng = BurstTemplate("objLineHeng", segment);
  BurstLook upright = segment;
  upright.euler = {0, 0, 90};  // the emission box's x runs up the screen
  line->objLineShu = BurstTemplate("objLineShu", upright);
  line->objDot = BurstTemplate("objDot", {.count = 8, .size = 0.1f, .gravity = {0, 0}});
}

}  // namespace game
