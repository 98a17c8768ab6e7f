// The player record read back from a record edited by hand or damaged: every value is held to
// what the game can have written, and counts stored at the int limit saturate when they add.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <variant>

#include "engine/backend/headless/TestWorld.h"
#include "engine/scene/Messages.h"
#include "engine/store/PlayerPrefs.h"
#include "game/record_fixture.h"
#include "platform/bridge_fixture.h"
#include "player/DataManage.h"

namespace {

using eng::PlayerPrefs;
using game::DataManage;
using recordtest::At;

class RecordValuesTest : public recordtest::RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    r = DataManage::Create();
  }
  eng::TestWorld world;
  DataManage* r = nullptr;
};

using Stored = std::variant<int, float, std::string>;

void Store(const char* key, const Stored& v) {
  if (const int* i = std::get_if<int>(&v)) PlayerPrefs::SetInt(key, *i);
  if (const float* f = std::get_if<float>(&v)) PlayerPrefs::SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&v)) PlayerPrefs::SetString(key, *s);
}

TEST_F(RecordValuesTest, StoredValuesReadBackWithinWhatTheGameCanWrite) {
  struct Case {
    const char* key;
    Stored value;
    std::function<double(DataManage&)> read;
    double want;
  };
  const auto level = [](int n) { return [n](DataManage& d) { return double(d.GetLevelState(n)); }; };
  const auto lives = [](DataManage& d) { return double(d.GetLifeCount()); };
  const auto coins = [](DataManage& d) { return double(d.GetCoinCount()); };
  const auto dollars = [](DataManage& d) { return double(d.GetBuyDollar()); };
  const auto unlimited = [](DataManage& d) { return double(d.TestJianLifeCount()); };
  const Case cases[] = {
      {"LevelState_001", -2, level(1), 0},  // level 1 stays playable on any record
      {"LevelState_001", INT_MIN, level(1), 0},
      {"LevelState_001", 7, level(1), 3},
      {"LevelState_002", -2, level(2), -1},
      {"LevelState_002", 4, level(2), 3},
      {"LevelState_002", INT_MAX, level(2), 3},
      {"life_count_key", -5, lives, 0},
      {"life_count_key", 9, lives, 5},
      {"coin_count_key", -100, coins, 0},
      {"coin_count_key", INT_MIN, coins, 0},
      {"coin_count_key", INT_MAX, coins, INT_MAX},
      {"prop_find_key", -3, [](DataManage& d) { return double(d.GetPropFindCount()); }, 0},
      {"prop_shuffa_key", -1, [](DataManage& d) { return double(d.GetPropShuffaCount()); }, 0},
      {"prop_add_time_key", INT_MIN, [](DataManage& d) { return double(d.GetPropTimeCount()); }, 0},
      {"rate_show_count_key", -4, [](DataManage& d) { return double(d.GetRateShowCount()); }, 0},
      {"login_count_key", INT_MAX, [](DataManage& d) { return double(d.GetLoginCount0()); }, 7},
      {"login_count_key", -9, [](DataManage& d) { return double(d.GetLoginCount0()); }, -1},
      {"buy_dollar_count_key", -5.0f, dollars, 0},
      {"buy_dollar_count_key", NAN, dollars, 0},
      {"buy_dollar_count_key", -INFINITY, dollars, 0},
      {"buy_dollar_count_key", INFINITY, dollars, FLT_MAX},
      // 2024-03-10 12:00 now: an end in 9999 is cut to the longest period sold, 360 hours.
      {"full_life_end_date_key", std::string("9999-12-31 23:59:58"), unlimited, 360 * 3600},
      {"full_life_end_date_key", std::string("2024-03-11 12:00:00"), unlimited, 24 * 3600},
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    Store(c.key, c.value);
    EXPECT_EQ(c.read(*r), c.want) << c.key << " = " << std::visit([](auto v) {
      if constexpr (std::is_same_v<decltype(v), std::string>) return v;
      else return std::to_string(v);
    }, c.value);
  }
}

TEST_F(RecordValuesTest, AFreshRecordWithLevelOneLockedCanStillBePlayed) {
  PlayerPrefs::SetInt("LevelState_001", -2);
  EXPECT_EQ(r->GetAllUnlockLevelCount(), 1);
  r->SetLevelState(1, 2);  // a win is kept
  EXPECT_EQ(r->GetLevelState(1), 2);
  EXPECT_EQ(r->GetPassLevelCount(0), 1);
}

TEST_F(RecordValuesTest, ACutUnlimitedPeriodIsKeptCutAndRunsOut) {
  PlayerPrefs::SetString("full_life_end_date_key", "9999-12-31 23:59:58");
  EXPECT_EQ(r->TestJianLifeCount(), 360 * 3600);
  clock.AdvanceSeconds(3600);
  EXPECT_EQ(r->TestJianLifeCount(), 359 * 3600) << "the cut end is stored, not taken from each new now";
  clock.AdvanceSeconds(359 * 3600);
  EXPECT_EQ(r->TestJianLifeCount(), 0);
  r->SetFullLifeEndDate(999);
  EXPECT_EQ(r->TestJianLifeCount(), DataManage::m_NoLimit) << "for ever stays for ever";
}

TEST_F(RecordValuesTest, LivesReadAsZeroAreNotTakenBelowIt) {
  PlayerPrefs::SetInt("life_count_key", -5);
  r->JianLifeCount();
  EXPECT_EQ(PlayerPrefs::GetInt("life_count_key", 99), -5) << "nothing to take";
  r->AddLifeCount();
  EXPECT_EQ(r->GetLifeCount(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("life_count_key", 99), 1);
}

// Each count sits at the int limit and is added to as the game adds to it.
TEST_F(RecordValuesTest, CountsAtTheLimitSaturateInsteadOfWrapping) {
  struct Case {
    const char* key;
    std::function<void(DataManage&)> add;
    std::function<int(DataManage&)> read;
  };
  const Case cases[] = {
      {"coin_count_key", [](DataManage& d) { d.SetCoinCount(25000); },  // a purchase
       [](DataManage& d) { return d.GetCoinCount(); }},
      {"prop_find_key", [](DataManage& d) { d.SetPropFindCount(2); },  // the daily gift, doubled
       [](DataManage& d) { return d.GetPropFindCount(); }},
      {"prop_shuffa_key", [](DataManage& d) { d.SetPropShuffaCount(5); },
       [](DataManage& d) { return d.GetPropShuffaCount(); }},
      {"prop_add_time_key", [](DataManage& d) { d.SetPropTimeCount(1); },
       [](DataManage& d) { return d.GetPropTimeCount(); }},
      {"rate_show_count_key", [](DataManage& d) { d.SetRateShowCount(); },
       [](DataManage& d) { return d.GetRateShowCount(); }},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetInt(c.key, INT_MAX);
    c.add(*r);
    EXPECT_EQ(c.read(*r), INT_MAX) << c.key;
  }
  // Stars of a chapter whose levels hold the int limit add up to three a level.
  PlayerPrefs::SetInt("LevelState_001", INT_MAX);
  PlayerPrefs::SetInt("LevelState_002", INT_MAX);
  EXPECT_EQ(r->GetStarCountByBigLevel(0), 6);
  // The login cycle's day at the limit goes on as after day 7.
  PlayerPrefs::SetInt("login_count_key", INT_MAX);
  EXPECT_EQ(r->GetLoginCount(), 1);
}

class PurchaseCountTest : public bridgetest::BridgeTest {};

TEST_F(PurchaseCountTest, ThePurchaseCountAtTheLimitStaysThere) {
  PlayerPrefs::SetInt("OncePayUser", INT_MAX);
  eng::SendMessageByName("EventManage", "onBuyComplete", "0");
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("OncePayUser", 0), INT_MAX);
}

}  // namespace
