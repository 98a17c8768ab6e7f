#pragma once
// The help cards: how tiles link, the props, and one card for each obstacle and moving tile. A
// mechanic's card shows when the campaign's first level that has it starts (once per player
// record, a record key per card), and every card can be read again from Help's page list.

#include <array>
#include <string>
#include <vector>

namespace game {

class BoardData;

enum class HelpCard { Link, Props, Stones, Cards, Slides, Ice, Locks, Numbers, Shapes };

struct HelpCardInfo {
  HelpCard card;
  const char* name;  // the record key's suffix and the picture's name
  const char* title;
  const char* line1;
  const char* line2;
  bool blMechanic;  // shown once at its first level; the link and props pages are not
};

inline constexpr int kHelpCardCount = 9;
const std::array<HelpCardInfo, kHelpCardCount>& HelpCards();
const HelpCardInfo& HelpCardOf(HelpCard card);

namespace helpcards {

// The mechanics the level record selected in `data` brings, in the cards' order.
std::vector<HelpCard> MechanicsOf(const BoardData& data);
// The record key that says the card was shown: "help_card_" + name.
std::string SeenKey(HelpCard card);
bool Seen(HelpCard card);
void MarkSeen(HelpCard card);
// The campaign's first level (global number) that has the mechanic, or -1 for the link and
// props pages; the shipped level file's tests keep it true.
int FirstLevel(HelpCard card);
// The cards to show as the selected level starts: the mechanics this level brings first in the
// campaign that the record has not shown yet.
std::vector<HelpCard> NewCardsForLevel();
// The picture of a card for a skin (0 mahjong, 1 fruit): "help_<name>_<skin>" under Sprites/UI.
std::string PictureName(HelpCard card, int nSkin);

}  // namespace helpcards
}  // namespace game
