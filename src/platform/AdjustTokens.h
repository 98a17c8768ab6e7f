#pragma once
// Every analytics event token the game sends through OrvanAdSDK::AdjustTrackEvent, in one
// place and named by what happened. Each token is six lowercase letters and digits; they are
// configuration of the analytics account, so changing one here changes nothing else.
// A test checks that every token is well formed and that no two are the same (kAllTokens).

#include <array>
#include <string_view>

namespace game::AdjustToken {

struct LevelToken {
  int nLev;  // global level number
  std::string_view strToken;
};

struct DayToken {
  int nDays;
  std::string_view strToken;
};

// ---- Bridge: videos, level starts and wins, purchases ----
inline constexpr std::string_view kVideoRequested = "y4jwzh";

// The first time one of these levels starts on this install.
inline constexpr std::array<LevelToken, 13> kFirstStart = {{
    {1, "ibpix1"},
    {2, "tmumtf"},
    {3, "34wawd"},
    {4, "w0o25c"},
    {5, "jqynzj"},
    {10, "p7mu52"},
    {15, "1tkfnr"},
    {20, "c230aa"},
    {30, "d9dhds"},
    {50, "5jocf4"},
    {70, "bobo4t"},
    {90, "ixes3p"},
    {120, "nmqcex"},
}};

// The first time one of these levels is won on this install.
inline constexpr std::array<LevelToken, 10> kFirstPass = {{
    {1, "j3zk0m"},
    {2, "arlncn"},
    {3, "emke5f"},
    {4, "d9jbob"},
    {5, "f09b6u"},
    {10, "bes0dy"},
    {15, "t7llrq"},
    {20, "4w3st5"},
    {30, "wcm16v"},
    {50, "mnp6jv"},
}};

inline constexpr std::string_view kPurchaseCompleted = "ywexh2";
// The k-th completed purchase of this install, k = 1..6 at index k - 1.
inline constexpr std::array<std::string_view, 6> kNthPurchase = {
    "yejwmq", "b4r4vy", "ha2za3", "k3qahk", "kr2oi1", "3st8ia",
};
inline constexpr std::string_view kSeventhOrLaterPurchase = "xovd4r";
inline constexpr std::string_view kPurchaseDuringGame = "z0zfz7";

// ---- Player record: consecutive days of play ----
// The streak reaching day 2, 3, 4, 5.
inline constexpr std::array<DayToken, 4> kLoginStreakDay = {{
    {2, "3d9eef"},
    {3, "0qpwt8"},
    {4, "7cz2w6"},
    {5, "d5r5jt"},
}};
// Coming back after this many days with a streak of one.
inline constexpr std::array<DayToken, 5> kLoginReturnAfter = {{
    {2, "qosb7i"},
    {5, "d2fedp"},
    {7, "xtfqcw"},
    {15, "08e7wl"},
    {30, "viv6h3"},
}};

// ---- Lives ----
inline constexpr std::string_view kLifeRefill = "sjbtx6";

// ---- Game HUD ----
inline constexpr std::string_view kPropFind = "afygay";
inline constexpr std::string_view kPropShuffle = "2zi3m2";
inline constexpr std::string_view kPropTime = "72m2bw";
inline constexpr std::string_view kVideoGift = "oizi1u";

// ---- Win dialog ----
inline constexpr std::string_view kWinDoubleGift = "wctnt0";

// ---- Continue dialog ----
inline constexpr std::string_view kContinueVideoOffered = "lrhcuc";
inline constexpr std::string_view kContinueVideo = "l2302b";
inline constexpr std::string_view kContinueCoins = "9rldc2";

// ---- Prop purchase dialog, by prop: 0 find, 1 shuffle, 2 add time ----
inline constexpr std::array<std::string_view, 3> kPropBuy = {"lpmjth", "h2h5dy", "frwxct"};

// ---- Chapter and level selection ----
inline constexpr std::string_view kChapterListOpened = "iaaamz";
inline constexpr std::string_view kLivesButton = "nirbro";
inline constexpr std::string_view kCoinsButton = "7vd6q9";

// ---- Shop, by product 0..6 (the discount offer uses product 6) ----
inline constexpr std::array<std::string_view, 7> kShopPurchaseStarted = {
    "imyn41", "qdyqll", "3j8x4m", "8xctut", "kei8f0", "ehdee2", "63c60j",
};
inline constexpr std::array<std::string_view, 7> kShopPurchasePaid = {
    "oklmab", "6v18ih", "gfkd86", "fy10mj", "yx4cvc", "9nfw5d", "j1pcwm",
};
inline constexpr std::string_view kShopOpened = "sqhio7";

// ---- Daily login gift: day 1..7 at index day - 1, and the gift video ----
inline constexpr std::array<std::string_view, 7> kLoginGiftDay = {
    "i7ld7n", "qh5p4q", "8vi0kh", "w4copm", "xhe24c", "l61tsi", "e4upwl",
};
inline constexpr std::string_view kLoginGiftVideo = "l23q90";

// The first-start or first-pass token of nLev, empty when the level has none.
constexpr std::string_view FirstStartToken(int nLev) {
  for (const LevelToken& t : kFirstStart)
    if (t.nLev == nLev) return t.strToken;
  return {};
}
constexpr std::string_view FirstPassToken(int nLev) {
  for (const LevelToken& t : kFirstPass)
    if (t.nLev == nLev) return t.strToken;
  return {};
}

// Every token above, for checks that look at all of them. Built at compile time, so a token
// added above without growing the array stops the build (and one left out leaves an empty
// entry that the token test reports).
inline constexpr size_t kTokenCount = 80;
constexpr std::array<std::string_view, kTokenCount> MakeAllTokens() {
  std::array<std::string_view, kTokenCount> all{};
  size_t n = 0;
  auto add = [&](std::string_view s) { all[n++] = s; };
  add(kVideoRequested);
  for (const auto& t : kFirstStart) add(t.strToken);
  for (const auto& t : kFirstPass) add(t.strToken);
  add(kPurchaseCompleted);
  for (auto s : kNthPurchase) add(s);
  add(kSeventhOrLaterPurchase);
  add(kPurchaseDuringGame);
  for (const auto& t : kLoginStreakDay) add(t.strToken);
  for (const auto& t : kLoginReturnAfter) add(t.strToken);
  add(kLifeRefill);
  add(kPropFind);
  add(kPropShuffle);
  add(kPropTime);
  add(kVideoGift);
  add(kWinDoubleGift);
  add(kContinueVideoOffered);
  add(kContinueVideo);
  add(kContinueCoins);
  for (auto s : kPropBuy) add(s);
  add(kChapterListOpened);
  add(kLivesButton);
  add(kCoinsButton);
  for (auto s : kShopPurchaseStarted) add(s);
  for (auto s : kShopPurchasePaid) add(s);
  add(kShopOpened);
  for (auto s : kLoginGiftDay) add(s);
  add(kLoginGiftVideo);
  return all;
}
inline constexpr std::array<std::string_view, kTokenCount> kAllTokens = MakeAllTokens();

}  // namespace game::AdjustToken
