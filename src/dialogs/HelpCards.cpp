#include "dialogs/HelpCards.h"

#include "engine/store/PlayerPrefs.h"
#include "level/BoardData.h"
#include "platform/LevelNumber.h"
#include "player/DataManage.h"
#include "tiles/TileCodes.h"

namespace game {
namespace {

constexpr std::array<HelpCardInfo, kHelpCardCount> kCards{{
    {HelpCard::Link, "link", "Link the Pairs", "Tap two matching tiles that a line", "with at most two turns can join.",
     false},
    {HelpCard::Props, "props", "Props", "A hint shows a pair, a shuffle deals", "the tiles again, +11s adds time.",
     false},
    {HelpCard::Stones, "stones", "Stones", "Stones never match: the line", "has to go around them.", true},
    {HelpCard::Cards, "cards", "Face-down Cards", "A face-down card turns over when", "you tap it. Then match it.", true},
    {HelpCard::Slides, "slides", "Sliding Tiles", "When a pair leaves, the tiles slide", "the way the arrows point.", true},
    {HelpCard::Ice, "ice", "Ice", "A frozen tile cannot be tapped:", "match a pair beside it to melt it.", true},
    {HelpCard::Locks, "locks", "Locks and Keys", "Match two keys to open every lock", "of their colour, gold or silver.",
     true},
    {HelpCard::Numbers, "numbers", "Numbered Cards", "Numbered cards open in order:", "clear the 1s, then the 2s open.", true},
    {HelpCard::Shapes, "shapes", "Shapes", "Match two shape cards to clear", "every stone of that shape.", true},
}};

// Where each mechanic first appears in the campaign, as global level numbers.
constexpr std::array<std::pair<HelpCard, int>, 7> kFirstLevels{{
    {HelpCard::Stones, 11},
    {HelpCard::Cards, 31},
    {HelpCard::Slides, 51},
    {HelpCard::Ice, 81},
    {HelpCard::Locks, kLevelsPerChapter + 11},
    {HelpCard::Shapes, 2 * kLevelsPerChapter + 11},
    {HelpCard::Numbers, 2 * kLevelsPerChapter + 31},
}};

}  // namespace

const std::array<HelpCardInfo, kHelpCardCount>& HelpCards() { return kCards; }

const HelpCardInfo& HelpCardOf(HelpCard card) { return kCards[static_cast<size_t>(card)]; }

namespace helpcards {

std::vector<HelpCard> MechanicsOf(const BoardData& data) {
  std::array<bool, kHelpCardCount> has{};
  auto mark = [&has](HelpCard c) { has[static_cast<size_t>(c)] = true; };
  if (!data.strPathMove.empty()) mark(HelpCard::Slides);
  for (int x = 0; x < kHeng; ++x)
    for (int y = 0; y < kShu; ++y) {
      const int t = data.tile(x, y), e = data.tile_effect(x, y), a = data.tile_animal(x, y);
      if (e == 9) mark(HelpCard::Ice);
      if (e == 107 || e == 108) mark(HelpCard::Locks);
      if (e == 2) {  // a face-down card and nothing else
        mark(HelpCard::Cards);
        continue;
      }
      if (t == 98 || t == 99) mark(HelpCard::Stones);
      if (tilecode::IsShapeStone(t)) mark(HelpCard::Shapes);
      if (a == 7 || a == 8) mark(HelpCard::Locks);
      if (a >= 3 && a <= 6) mark(HelpCard::Shapes);
      if (tilecode::IsNumber(a)) mark(HelpCard::Numbers);
    }
  std::vector<HelpCard> out;
  for (const HelpCardInfo& info : kCards)
    if (info.blMechanic && has[static_cast<size_t>(info.card)]) out.push_back(info.card);
  return out;
}

std::string SeenKey(HelpCard card) { return std::string("help_card_") + HelpCardOf(card).name; }

bool Seen(HelpCard card) { return eng::PlayerPrefs::GetInt(SeenKey(card), 0) == 1; }

void MarkSeen(HelpCard card) {
  eng::PlayerPrefs::SetInt(SeenKey(card), 1);
  eng::PlayerPrefs::Save();
}

int FirstLevel(HelpCard card) {
  for (const auto& [c, level] : kFirstLevels)
    if (c == card) return level;
  return -1;
}

std::vector<HelpCard> NewCardsForLevel() {
  std::vector<HelpCard> out;
  const BoardData* data = BoardData::Instance();
  const DataManage* record = DataManage::Instance();
  if (!data || !record) return out;
  const int global = record->CurrentLevel() + kLevelsPerChapter * record->CurrentBigLevel();
  for (HelpCard c : MechanicsOf(*data))
    if (FirstLevel(c) == global && !Seen(c)) out.push_back(c);
  return out;
}

std::string PictureName(HelpCard card, int nSkin) {
  return std::string("help_") + HelpCardOf(card).name + (nSkin == 1 ? "_fruit" : "_mahjong");
}

}  // namespace helpcards
}  // namespace game
