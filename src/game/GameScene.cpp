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
#include "game/KeyCursor.h"
#include "game/WindowPause.h"
#include "hud/AudioManager.h"
#include "hud/ProgressBar.h"
#include "level/BoardData.h"
#include "player/DataManage.h"
#include "screens/GameWH.h"
#include "tiles/GameReady.h"
#include "tiles/LevelEndBanner.h"
#include "tiles/ResourcesManage.h"
#include "tiles/TileCodes.h"
#include "tiles/TileFaces.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Sprite;

Sprite Art(const std::string& path) { return eng::Sprites::Load(path, kTilePixelsPerUnit); }

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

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
  for (int i = 0; i < tilecode::kNormalArt; ++i) {
    art.FruitSprite[static_cast<size_t>(i)] = tilefaces::Face("fruit", i + 1);
    art.MahjongSprite[static_cast<size_t>(i)] = tilefaces::Face("mahjong", i + 1);
  }
  for (int i = 0; i < 9; ++i) {
    art.FruitNumber[static_cast<size_t>(i)] = Art("Symbol/fruit/open" + Two(i + 1));
    art.MahjongNumber[static_cast<size_t>(i)] = Art("Symbol/mahjong/open" + Two(i + 1));
    art.StoneNumber[static_cast<size_t>(i)] = Art("Sprites/Board/number" + Two(i + 1) + "_close");
  }
  for (int i = 0; i < 6; ++i) {
    const std::string code = std::to_string(tilecode::kShapeCardFirst + i);
    art.FruitShape[static_cast<size_t>(i)] = Art("Symbol/fruit/symbol" + code);
    art.MahjongShape[static_cast<size_t>(i)] = Art("Symbol/mahjong/symbol" + code);
  }
  art.BingKuai = Art("Sprites/Board/bingkuai");
  art.Select = Art("Sprites/Board/select");
  for (int i = 0; i < 4; ++i)
    art.StoneShape[static_cast<size_t>(i)] =
        Art("Sprites/Board/symbol" + std::to_string(tilecode::kShapeStoneFirst + i));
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
  BuildBoardTemplates(*board, tilefaces::Padded(Art("Symbol/mahjong/carfront"), 180, 216),
                      tilefaces::Padded(Art("Symbol/mahjong/fanpaiback"), 180, 216));
  board->timeProgressBar = hud.clock;
  board->gameReady = BuildReadySign(canvasGo);

  // The dialog registry; the dialogs of the game scene are added to it as they are made.
  GameObject::Create("DlgManage")->AddComponent<DlgManage>();

  BuildTutorial(*board);
  BuildLinkLine(*board);
  BuildLevelEndBanner(*board);
  BuildKeyCursor();
  BuildWindowPause();
}

}  // namespace game
