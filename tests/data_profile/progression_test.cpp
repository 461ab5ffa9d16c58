// Currencies, grade, characters, counters and the login-day count.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "data/UserDataInt.h"
#include "platform/scene/random.h"
#include "profile_fixture.h"

namespace profile_test {
namespace {

using data::UserDataManager;

constexpr double kDay = 86400;
// 2019-01-01 00:00 universal time, as seconds since 1970.
constexpr double kEpoch2019 = 1546300800;

// The reference is bound first and the constructor body then calls Load, so each test starts from
// a loaded first-run profile: grade 1, no gold or gems, and characters 1, 2 and 4.
struct Progression : ProfileFixture {
  UserDataManager& m = Manager();
  Progression() { m.Load(); }
  // Load has already written the profile, so tests compare this count before and after a call
  // instead of expecting a fixed number.
  int ProfileWrites() { return store.writes[UserDataManager::kProfileEntry]; }
};

TEST_F(Progression, SpendingAtTheLimit) {
  struct Case {
    int held, spend;
    bool ok;
    int left;
  } cases[] = {{100, 100, true, 0}, {100, 101, false, 100}, {100, 1, true, 99}, {0, 0, true, 0}, {0, 1, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held << " spend " << c.spend);
    // A fixed mask that reads as 0. Adding 100 gives value -4221, and spending 100 brings it back
    // to -4321, while randValue stays 4321 throughout.
    m.userData.goldList = {data::UserDataInt{-4321, 4321}};
    m.AddGold(c.held);
    // Taken after AddGold, so its save is not counted as one made by UseGold.
    const int writes = ProfileWrites();
    EXPECT_EQ(m.UseGold(c.spend), c.ok);
    EXPECT_EQ(m.GetGold(), c.left);
    EXPECT_EQ(m.userData.goldList[0].randValue, 4321);  // only value moves
    // A refused spend writes nothing. Spending 0 out of 0 succeeds, and so it also costs one
    // write.
    EXPECT_EQ(ProfileWrites(), writes + (c.ok ? 1 : 0));
    EXPECT_EQ(StoredProfile()->goldList[0].Get(), c.left);
  }
  // Gems follow the same rule.
  m.AddGem(3);
  EXPECT_FALSE(m.UseGem(4));
  EXPECT_TRUE(m.UseGem(3));
  EXPECT_EQ(m.GetGem(), 0);
}

TEST(CurrencyMask, DrawsEveryMaskFrom100To9999) {
  plat::Random random(11);
  // low starts above the range and high below it, so the first draw replaces both. The loop ends
  // as soon as 100 and 9999 have been seen; its limit of 200000 draws is about 20 for each of the
  // 9900 possible masks.
  int low = 1 << 30, high = 0;
  for (int i = 0; i < 200000 && (low > 100 || high < 9999); ++i) {
    const data::UserDataInt d = data::UserDataInt::CreateMasked(random);
    ASSERT_GE(d.randValue, 100);
    ASSERT_LE(d.randValue, 9999);
    ASSERT_EQ(d.value + d.randValue, 0) << "a fresh amount is zero";
    low = std::min(low, d.randValue);
    high = std::max(high, d.randValue);
  }
  EXPECT_EQ(low, 100);
  EXPECT_EQ(high, 9999);
}

// The second addition would overflow an int, so the amount stays at the largest one. The sum of
// the two stored numbers must fit an int as well, or the profile would be refused on the next
// load.
TEST_F(Progression, AmountsStopAtTheIntRange) {
  m.AddGold(std::numeric_limits<int>::max());
  m.AddGold(std::numeric_limits<int>::max());
  EXPECT_EQ(m.GetGold(), std::numeric_limits<int>::max());
  auto stored = StoredProfile();  // still a readable profile
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->goldList[0].Get(), std::numeric_limits<int>::max());
}

// With no entry the amount reads as 0, and AddGold makes a masked entry before adding. The mask is
// at least 100, so after adding 40 the value is -60 or lower.
TEST_F(Progression, CurrencyEntryMissingBeforeLoadIsCreated) {
  m.userData.goldList.clear();
  EXPECT_EQ(m.GetGold(), 0);
  EXPECT_EQ(m.AddGold(40), 40);
  ASSERT_EQ(m.userData.goldList.size(), 1u);
  EXPECT_LE(m.userData.goldList[0].value, -100 + 40);
}

TEST_F(Progression, GradeFollowsExperienceWithinTheTable) {
  struct Case {
    // Each pair is a grade and the experience it needs.
    std::vector<std::pair<int, int>> table;
    int exp, startGrade, grade;
  } cases[] = {
      {{{1, 0}, {2, 100}, {3, 250}}, 0, 1, 1},
      {{{1, 0}, {2, 100}, {3, 250}}, 99, 1, 1},
      {{{1, 0}, {2, 100}, {3, 250}}, 100, 1, 2},
      {{{1, 0}, {2, 100}, {3, 250}}, 250, 1, 3},
      {{{1, 0}, {2, 100}, {3, 250}}, 1000000, 1, 3},  // never above the table
      {{{1, 10}, {2, 100}}, 0, 2, 1},                 // below the first row: never under 1
      {{{1, 0}, {2, 100}}, 50, 5, 1},                 // a grade past the table comes back to it
      {{{1, 0}, {5, 100}, {6, 200}}, 150, 1, 3},      // more than the number of rows is cut to it
      {{{1, 0}, {2, 100}, {3, 250}}, -5, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "exp " << c.exp << " rows " << c.table.size());
    // The table is replaced for each case, and experience and grade are set directly, so no case
    // depends on the one before.
    FillTables(*data::TableManager::instance(), c.table);
    m.userData.exp = c.exp;
    m.userData.grade = c.startGrade;
    const int writes = ProfileWrites();
    // The grade can go down as well as up, and it is kept between 1 and the number of rows. With
    // rows for grades 1, 5 and 6, 150 experience reaches grade 5, which is cut to 3.
    m.UpgradeGrade();
    EXPECT_EQ(m.GetGrade(), c.grade);
    EXPECT_EQ(ProfileWrites(), writes + (c.grade != c.startGrade ? 1 : 0));  // saved only on a change
  }
}

// With no rows there is no range to keep the grade in, so it is left as it is instead of being
// forced to 1 or 0.
TEST_F(Progression, EmptyGradeTableLeavesTheGrade) {
  FillTables(*data::TableManager::instance(), {});
  m.userData.grade = 4;
  m.UpgradeGrade();
  EXPECT_EQ(m.GetGrade(), 4);
}

// 60 + 60 passes the experience needed for grade 2, yet the grade stays 1 until UpgradeGrade is
// called. Callers that add experience must make that second call.
TEST_F(Progression, ExperienceAddsUpAndSaves) {
  m.AddExp(60);
  m.AddExp(60);
  EXPECT_EQ(m.GetExp(), 120);
  EXPECT_EQ(m.GetGrade(), 1);  // the caller asks for the grade separately
  m.UpgradeGrade();
  EXPECT_EQ(StoredProfile()->grade, 2);
  EXPECT_EQ(StoredProfile()->exp, 120);
}

TEST_F(Progression, CharactersAreOwnedOnce) {
  const int writes = ProfileWrites();
  m.UnlockCharacter(2);  // already owned from the start
  EXPECT_EQ(m.userData.characterList.size(), 3u);
  EXPECT_EQ(ProfileWrites(), writes);
  m.UnlockCharacter(5);
  EXPECT_EQ(ProfileWrites(), writes + 1);
  ASSERT_NE(m.GetCharacterInfo(5), nullptr);
  EXPECT_EQ(m.GetCharacterInfo(3), nullptr);
  // Character 3 is not owned, as the lookup above shows, yet it is selected and saved. Callers
  // have to check ownership themselves.
  m.SelectCharacter(3);  // ownership is not checked here
  EXPECT_EQ(StoredProfile()->selectCharacterNo, 3);
}

TEST_F(Progression, SettersSaveTheirRecord) {
  m.SetAttackLv(4);
  m.SetDefenceLv(6);
  m.SetCurrentTournamentRound(3);
  m.SetStartTournamentTime(123456);
  m.SetTournamentRewardStep(2);
  // A save writes the whole profile, so one read after the last setter shows all five values.
  auto p = StoredProfile();
  EXPECT_EQ(p->attackLv, 4);
  EXPECT_EQ(p->defenceLv, 6);
  EXPECT_EQ(p->currentTournamentRound, 3);
  EXPECT_EQ(p->startTournamentTime, 123456);
  EXPECT_EQ(p->tournamentRewardStep, 2);

  EXPECT_TRUE(m.ChangeNickNameEnable());
  m.UpdateChangeNickName();
  EXPECT_FALSE(m.ChangeNickNameEnable());
  m.UpdateBattleCount();
  m.UpdateEnemyIndex(8);
  m.SetGameCount();
  m.SetGameCount();
  m.SetSoundState(1);
  m.SetNotificationState(1);
  m.SetReviewState(2);
  auto etc = data::UserEtcInfo::FromJsonText(memory.GetString(UserDataManager::kEtcEntry));
  ASSERT_TRUE(etc);
  EXPECT_EQ(*etc, m.userEtcInfo);
  EXPECT_EQ(etc->gameCount, 2);
  EXPECT_EQ(etc->enemyIndex, 8);
  EXPECT_EQ(etc->battleCount, 1);
  EXPECT_EQ(etc->reviewState, 2);
  EXPECT_EQ(memory.flushCount(), 0);  // profile writes never ask for a flush
}

TEST_F(Progression, LoginDaysAcrossTheCalendar) {
  // Each step sets the universal clock to a day and time and calls CheckDayLogin.
  struct Step {
    // Days are counted from 2019-01-01 and hours from midnight, both in universal time; loginDay
    // uses the same day numbers.
    double day, hour;
    bool newDay;
    int count;
  } steps[] = {
      {2000, 9, true, 1},    // first login ever
      {2000, 23.9, false, 1},  // same day
      {2001, 0.1, true, 2},  // next day, just after midnight
      {2004, 12, true, 5},   // three days away: grows by 3
      {2002, 12, false, 5},  // clock set back: nothing changes
      {2004, 13, false, 5},
      {2005, 1, true, 6},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "day " << s.day << " hour " << s.hour);
    // Day 2000 at 9:00 is 1546300800 + 172800000 + 32400 = 1719133200 seconds.
    clock.Set(kEpoch2019 + s.day * kDay + s.hour * 3600);
    const int etcWrites = store.writes[UserDataManager::kEtcEntry];
    const data::UserEtcInfo before = m.userEtcInfo;
    // The count grows by the days since the last login: from 2001 to 2004 it goes from 2 to 5. The
    // first login counts as 1, not 2000. Setting the clock back to 2002 leaves loginDay at 2004,
    // so coming back to 2004 earns nothing twice.
    EXPECT_EQ(m.CheckDayLogin(), s.newDay);
    EXPECT_EQ(m.GetLoginDayCount(), s.count);
    if (s.newDay) {
      EXPECT_EQ(m.userEtcInfo.loginDay, static_cast<int>(s.day));
      EXPECT_EQ(data::UserEtcInfo::FromJsonText(memory.GetString(UserDataManager::kEtcEntry))->loginCount, s.count);
    } else {
      EXPECT_EQ(m.userEtcInfo, before);
      EXPECT_EQ(store.writes[UserDataManager::kEtcEntry], etcWrites);
    }
  }
}

TEST_F(Progression, LoginDayUsesUniversalTimeAndWaitsForLoad) {
  // Local time is a day ahead of universal time here; only the universal day counts.
  clock.SetOffset(14 * 3600);
  // 20:00 universal time plus 14 hours is 10:00 on day 3001 locally, so a local clock would give
  // the wrong day.
  clock.Set(kEpoch2019 + 3000 * kDay + 20 * 3600);
  ASSERT_TRUE(m.CheckDayLogin());
  EXPECT_EQ(m.userEtcInfo.loginDay, 3000);

  // Five days pass, but before loading is complete CheckDayLogin returns false and leaves the
  // stored day alone.
  m.loadComplete = false;
  clock.Advance(5 * kDay);
  EXPECT_FALSE(m.CheckDayLogin());
  EXPECT_EQ(m.userEtcInfo.loginDay, 3000);
}

TEST_F(Progression, AdvertWatchCountersAreSavedWithTheProfile) {
  EXPECT_EQ(m.GetShowAdsInfo(2, 7), nullptr);
  m.AddShowAdsAmount(2, 7);
  m.AddShowAdsAmount(2, 7);
  m.AddShowAdsAmount(2, 8);
  EXPECT_EQ(m.GetShowAdsCount(2, 7), 2);
  EXPECT_EQ(m.GetShowAdsCount(2, 8), 1);
  // Three calls make two entries, one per pair of numbers, kept in the order in which the pairs
  // were first counted.
  ASSERT_EQ(StoredProfile()->showAdsList.size(), 2u);
  EXPECT_EQ(StoredProfile()->showAdsList[0].count, 2);
  EXPECT_TRUE(m.CheckUnlockItem(0).empty());
}

}  // namespace
}  // namespace profile_test
