#include "game/GameScene.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/Board.h"
#include "dialogs/DlgManage.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSceneParts.h"
#include "hud/AudioManager.h"
#include "hud/ProgressBar.h"
#include "level/BoardData.h"
#include "player/DataManage.h"
#include "screens/GameWH.h"
#include "tiles/GameReady.h"
#include "tiles/ResourcesManage.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Sprite;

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

template <class T>
void EnsureManager(const char* name, const std::function<void(T&)>& setup = {}) {
  if (T::Instance()) return;
  GameObject* go = GameObject::Create(name);
  T* c = go->template AddComponent<T>();
  if (setup) setup(*c);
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

// The player record and the sound manager are made at start-up, before any scene.
void EnsureManagers() {
  EnsureManager<BoardData>("BoardData");
  EnsureManager<ResourcesManage>("ResourcesManage", [](ResourcesManage& art) { FillTileArt(art); });
}

void BuildGameScene(eng::Scene&) {
  EnsureManagers();

  // The screen fit sets the cameras' size and centre once the board knows its extent.
  const eng::StandardCameras cams = eng::CreateStandardCameras(GameWH::kStartSize);
  cams.main->transform().SetPosition({0, 0, 0});
  cams.ui->transform().SetPosition({0, 0, 0});

  // The backdrop fills the view behind everything (540 x 960 art at 100 pixels per unit); the
  // screen fit keeps it covering the view.
  GameObject* backdrop = GameObject::Create("Background");
  auto* backdropArt = backdrop->AddComponent<eng::SpriteRenderer>(eng::Sprites::Load("Sprites/UI/background_game"));
  backdropArt->sortingOrder = -10000;

  // The HUD first, so its start (which resets its texts) comes before the board fills them.
  GameObject* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<eng::Canvas>();
  eng::RectTransform::Of(canvasGo);
  const GameHud hud = BuildGameHud(canvasGo);
  BuildScreenFit(canvasGo, cams.main, cams.ui, backdrop);

  GameObject* boardGo = GameObject::Create("Board");
  Board* board = boardGo->AddComponent<Board>();
  BuildBoardTemplates(*board, Padded(Art("Symbol/mahjong/carfront"), 180, 216),
                      Padded(Art("Symbol/mahjong/fanpaiback"), 180, 216));
  board->timeProgressBar = hud.clock;
  board->gameReady = BuildReadySign(canvasGo);

  // The dialog registry; the dialogs of the game scene are added to it as they are made.
  GameObject::Create("DlgManage")->AddComponent<DlgManage>();

  BuildTutorial(*board);
  BuildLinkLine(*board);
}

}  // namespace game
