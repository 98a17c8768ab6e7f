#include "board/Board.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "board/SwapShuffle.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "hud/AudioManager.h"
#include "hud/GameUI.h"
#include "hud/ProgressBar.h"
#include "level/BoardData.h"
#include "platform/LevelNumber.h"
#include "platform/OrvanAdSDK.h"
#include "player/DataManage.h"
#include "screens/GameWH.h"
#include "tiles/Block.h"
#include "tiles/GameReady.h"
#include "tiles/IceBlock.h"
#include "tiles/ResourcesManage.h"
#include "tiles/TileCodes.h"

namespace game {

void Board::Awake() {
  eng::ClaimSingleton(_instance, this, false);
  lsHintBlock.reserve(2);  // room for the marked pair, so a hint in play allocates nothing
}

void Board::OnDestroy() { computerMatch.reset(); }

void Board::Start() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PauseMusic();
  Heng = kHeng;
  Shu = kShu;
  const DataManage* record = DataManage::Instance();
  nCurrentBigLevel = record ? record->m_CurrentBigLevel : 0;
  nCurrentLevel = record ? record->m_CurrentLevel : 0;
  // The level's number across all chapters: with 120 levels a chapter, level 5 of the third
  // chapter (index 2) is 5 + 120 * 2 = 245.
  const int globalLevel = nCurrentLevel + (record ? record->m_BigLevelCount : kLevelsPerChapter) * nCurrentBigLevel;
  OrvanAdSDK::RunGameStart(globalLevel);
  OrvanAdSDK::SetLevel(globalLevel);

  BoardData* data = BoardData::Instance();
  // SetLevel has to succeed before InitGame, which reads the time, the tiles and the paths from
  // BoardData without checking again.
  if (!data || !data->SetLevel(nCurrentLevel)) {
    eng::Log("Board: level " + std::to_string(nCurrentLevel) + " of chapter " +
             std::to_string(nCurrentBigLevel + 1) + " has no record; back to the menu");
    OnMenu();
    return;
  }
  InitGame();
}

void Board::InitGame() {
  if (DataManage* record = DataManage::Instance()) record->ShowBuyLifeDlg = false;
  reliveType = ReliveType::None;
  _GameType = GameType::None;
  computerMatch = std::make_unique<ComputerMatch>(tileBlock, tileIce);
  lsMovePath.clear();
  lsHintBlock.clear();
  // CreateBoard writes only the cells that get a tile or an overlay, so the others must already
  // read as empty.
  tileBlock.Fill({});
  tileIce.Fill({});

  // Neighbouring tiles overlap by these amounts. The template is built once to measure its
  // back sprite, then discarded.
  tile_width = tile_height = 0;
  if (eng::GameObject* probe = eng::Instantiate(blockTemplate)) {
    if (const eng::GameObject* back = probe->Find("BackSprite"))
      if (const auto* r = back->GetComponent<eng::SpriteRenderer>()) {
        const eng::Rect b = r->bounds();
        // A back sprite of 0.94 x 1.11 gives cells 0.70 x 0.88 apart.
        tile_width = b.w - 0.24f;
        tile_height = b.h - 0.23f;
      }
    eng::Destroy(probe);
  }
  // Also reached when the sprite is no larger than the overlap. A spacing of zero would put a
  // whole row or column on one point.
  if (tile_width <= 0 || tile_height <= 0) {
    eng::Log("Board: the tile template has no \"BackSprite\" sprite to measure; using 0.7 x 0.88");
    tile_width = 0.7f;
    tile_height = 0.88f;
  }

  BoardData* data = BoardData::Instance();
  flMaxTime = m_MaxTime = static_cast<float>(data->nMaxTime);
  // GetPoints works from the tile size and this origin, so both must be final before CreateBoard
  // places anything.
  vecBegin = data->GetBeginPostion(tile_width, tile_height);
  if (GameWH* fit = GameWH::Instance()) fit->FitScreen();

  RandomTile();
  CreateBoard();
  if (nBlockCount <= 0) {
    // Nothing to clear could never be won nor lost: treat it like a missing record.
    eng::Log("Board: level " + std::to_string(nCurrentLevel) + " of chapter " +
             std::to_string(nCurrentBigLevel + 1) + " has no tile to clear; back to the menu");
    OnMenu();
    return;
  }
  blLaidOut = true;
  InitMovePath(data->strPathMove);

  if (GameUI* ui = GameUI::Instance()) {
    ui->SetTime(static_cast<float>(static_cast<int>(flMaxTime)), 1);
    ui->SetLevel(nCurrentLevel);
  }
  // The callback holds a Ref, not a bare pointer, because the board may be gone by the time the
  // ready sequence ends. Without that sequence play starts at once.
  if (GameReady* ready = gameReady.Get())
    StartCoroutine(ready->Run([self = eng::Ref<Board>(this)] {
      if (self) self->OnReadyOver();
    }));
  else
    OnReadyOver();
}

void Board::RandomTile() {
  BoardData* data = BoardData::Instance();
  Grid<int>& tile = data->tile;
  const Grid<int>& animal = data->tile_animal;

  int nRandom = 0;
  for (int x = 0; x <= Heng - 2; ++x)
    for (int y = 0; y <= Shu - 2; ++y)
      if (tile(x, y) == tilecode::kRandom && animal(x, y) == 0) ++nRandom;
  if (nRandom % 2 != 0) {
    eng::Log("Board: level " + std::to_string(nCurrentLevel) + " has an odd number (" +
             std::to_string(nRandom) + ") of random cells; nothing is dealt");
    return;
  }

  const int k = tilecode::KindCount(nCurrentBigLevel, nCurrentLevel);
  std::vector<int> kinds(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) kinds[static_cast<size_t>(i)] = i + 1;
  SwapShuffle(kinds, 200);

  // The walk over the kind list never goes past its end, whatever the level's BlockCount says.
  const int last = std::min(data->nBlockCount, k - 1);
  const int n = nRandom / 2;
  std::vector<int> deal(static_cast<size_t>(2 * n));
  int c = 0;
  for (int p = 0; p < n; ++p) {
    deal[static_cast<size_t>(p)] = deal[static_cast<size_t>(n + p)] = kinds[static_cast<size_t>(c)];
    c = c + 1 > last ? 0 : c + 1;
  }
  SwapShuffle(deal, 400);

  size_t next = 0;
  for (int x = 0; x <= Heng - 2; ++x)
    for (int y = 0; y <= Shu - 2; ++y)
      if (tile(x, y) == tilecode::kRandom && animal(x, y) == 0) tile(x, y) = deal[next++];

  const DataManage* record = DataManage::Instance();
  const int quan = nCurrentLevel + (record ? record->m_BigLevelCount : kLevelsPerChapter) * nCurrentBigLevel;
  blTutorial = quan == 1;
  if (blTutorial) {
    // Rows 0/1, 2/3, 4/5 and 6/7 of the tutorial table hold one pair each.
    for (int step = 0; step < 8; ++step)
      tile(TutorialIndex[step][0], TutorialIndex[step][1]) = kinds[static_cast<size_t>(step / 2)];
  }
}

void Board::Play(eAudioType type, int nIndex) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type, nIndex);
}

ProgressBar* Board::ComboBar() {
  GameUI* ui = GameUI::Instance();
  return ui ? ui->comboProgressBar.Get() : nullptr;
}

void Board::PauseBars() {
  if (ProgressBar* clock = timeProgressBar.Get()) clock->Pause();
  if (ProgressBar* bar = ComboBar()) bar->Pause();
}

void Board::ResumeBars() {
  if (ProgressBar* clock = timeProgressBar.Get()) clock->Resume();
  if (ProgressBar* bar = ComboBar()) bar->Resume();
}

// A game already won ends here at once, so a later removal does not start a second win sequence.
// The state is read again after the wait because it may have changed in between.
eng::Task Board::WinAfterRemoval() {
  if (_GameType == GameType::Win || !TestWin()) co_return;
  co_await eng::Wait(0.8f);
  if (_GameType == GameType::Win) StartCoroutine(ShowWinDlg());
}

void Board::Burst(const eng::Template& t, eng::Vec3 at, float flLifetime) {
  if (eng::GameObject* go = eng::Instantiate(t, {at.x, at.y, 10})) eng::Destroy(go, flLifetime);
}

void Board::ShowClearable() {
  if (GameUI* ui = GameUI::Instance()) ui->SetCanClearBlock(nBlockCount);
}

void Board::OnSlideBegin() { ++nMoveActionCount; }

void Board::OnSlideEnd(Block* block) {
  --nMoveActionCount;
  // With three tiles sliding the count goes 2, 1, 0, and only the last one lets the board settle.
  if (nMoveActionCount > 0) return;
  // The settling goes on when the last slide ends, whichever tile made it; a tile destroyed on
  // its way hands over to the next frame rather than to its own destruction.
  if (!block || block->gameObject()->destroyRequested())
    blSettlePending = true;
  else
    onBlockMoveActionComplete();
}

std::string Board::LevelName() const {
  return "level " + std::to_string(nCurrentBigLevel + 1) + "-" + std::to_string(nCurrentLevel);
}

// Returns null when nothing could be made, and the cell then stays empty; callers must check
// before counting the tile. The handlers are added last, so nothing the tile raises during its
// set-up reaches the board.
Block* Board::CreateTile(const eng::Template& t, int x, int y, int id) {
  eng::GameObject* go = eng::Instantiate(t, GetPoints(x, y), gameObject());
  if (!go) return nullptr;
  go->name = std::to_string(x) + "x" + std::to_string(y);
  Block* block = go->GetComponent<Block>();
  if (!block) {
    eng::Log("Board: template '" + t.name + "' carries no tile; cell " + go->name + " left empty");
    eng::Destroy(go);
    return nullptr;
  }
  block->SetPoint({x, y});
  block->BlockID(id);
  tileBlock(x, y) = block;
  block->ChangeOrderLayer();
  Subscribe(block);
  return block;
}

void Board::Subscribe(Block* block) {
  const eng::Ref<Board> self = this;
  const eng::Ref<Block> tile = block;
  block->blockClick.Add(HandlerKey(), [self](Block* b) {
    if (self) self->SetClick(b);
  });
  block->cardClick.Add(HandlerKey(), [self](Block* b) {
    if (self) self->SetCardClick(b);
  });
  block->refusedClick.Add(HandlerKey(), [self](Block* b) {
    if (self) self->RefuseTap(b);
  });
  block->blockMoveActionBegin.Add(HandlerKey(), [self] {
    if (self) self->OnSlideBegin();
  });
  block->blockMoveActionComplete.Add(HandlerKey(), [self, tile] {
    if (self) self->OnSlideEnd(tile.Get());
  });
}

// Runs over the inner cells only, leaving the outermost ring of the grid without tiles. A cell may
// get an overlay and a tile, or a single card; nBlockCount grows only for a clearable tile that
// was really created.
void Board::CreateBoard() {
  namespace tc = tilecode;
  const BoardData* data = BoardData::Instance();
  const ResourcesManage* art = ResourcesManage::Instance();
  for (int x = 1; x <= Heng - 2; ++x)
    for (int y = 1; y <= Shu - 2; ++y) {
      const int t = data->tile(x, y), e = data->tile_effect(x, y), a = data->tile_animal(x, y);
      // The cell as the level file wrote it (grid cells are one more), for the log lines.
      auto skip = [&](const std::string& why) {
        eng::Log("Board: " + LevelName() + ": cell " + std::to_string(x - 1) + "," + std::to_string(y - 1) +
                 "," + std::to_string(t) + "|" + std::to_string(e) + "|" + std::to_string(a) + " " + why);
      };
      // There is no continue in this branch: the overlay lies over the cell, and the code further
      // down still creates the tile that belongs there.
      if (tc::IsOverlay(e)) {
        eng::Vec3 at = GetPoints(x, y);
        if (e == tc::kIce) at += eng::Vec3(-0.11f, 0.081f, 0);
        if (eng::GameObject* go = eng::Instantiate(iceTemplate, at, gameObject())) {
          go->name = std::to_string(x) + "x" + std::to_string(y);
          if (auto* ice = go->GetComponent<IceBlock>()) {
            // Ice keeps the sprite of its template; the other overlays share that template and
            // take their picture by code.
            if (e != tc::kIce && art)
              if (auto* r = ice->Renderer()) r->sprite = art->GetSpriteByNumber(e);
            ice->IceID = e;
            ice->SetPoint({x, y});
            tileIce(x, y) = ice;
          }
        }
      } else if (e == tc::kCardEffect) {
        // A + 200 must stay a number; anything that high names no tile anyway.
        if (a >= 1 && a > std::numeric_limits<int>::max() - tc::kCardExtra) {
          skip("hides no tile; skipped");
          continue;
        }
        // Without an animal code the card hides the tile's own code: 7 with animal 0 gives id 7,
        // while animal 5 gives 5 + 200 = 205. The continue keeps the chain below from putting a
        // second tile on the cell.
        if (CreateTile(cardTemplate, x, y, a < 1 ? t : a + tc::kCardExtra)) ++nBlockCount;
        continue;
      } else if (e > 0) {
        skip("has no overlay of code " + std::to_string(e) + "; the overlay is ignored");
      }

      Block* b = nullptr;
      bool counted = true;
      // The order of these tests decides when a cell has both codes: a normal picture gives way to
      // an animal code, but a stone is taken first whatever the animal code says.
      if (tc::IsNormal(t) && a <= 0) {
        b = CreateTile(blockTemplate, x, y, t);
      } else if (tc::IsStone(t)) {
        b = CreateTile(stoneTemplate, x, y, t);
        // Plain stones are not counted as clearable, so a level made only of them ends with a
        // count of zero and InitGame goes back to the menu. Shape stones do count.
        counted = false;
      } else if (tc::IsShapeStone(t)) {
        b = CreateTile(shapeTemplate, x, y, t);
      } else if (a >= tc::kShapeExtraFirst && a <= tc::kShapeExtraLast) {
        b = CreateTile(shapeCardTemplate, x, y, a + tc::kCardExtra);
      } else if (tc::IsNumber(a)) {
        b = CreateTile(numberTemplate, x, y, a);
      } else if (t > 0 || a > 0) {
        // Numbered cards stop at 509: the next one is opened by id + 1, and there is no art past it.
        skip("names no tile; skipped");
      }
      if (b && counted) ++nBlockCount;
    }
  ShowClearable();
}

}  // namespace game
