// What follows a result, on the real scene and driven by taps: the coins, the grade-up popup
// when the grade rose, the new-character popup with its progress toward the next character
// (got at once through a watched video, not through a refused one), then the lobby.
#include <gtest/gtest.h>

#include <cmath>

#include "match/PlayModeDefault.h"
#include "result_scene.h"
#include "ui/Pop_GradeChange.h"
#include "ui/UIGoldThrow.h"
#include "ui/UIMain.h"
#include "ui/UI_GameResultSurvival.h"
#include "ui/UI_PopupGetSkin.h"

namespace {

using core::GameMode;

struct RewardFlow : results_test::ResultScene {
  ui::UI_PopupGetSkin* getSkin() { return uim()->Popup_GetSkin->GetComponent<ui::UI_PopupGetSkin>(); }
  ui::Pop_GradeChange* gradeUp() { return hud()->pop_gradeChange.get(); }
  int ExpOf(int grade) { return tables()->GetGradeExp(grade); }
};

TEST_F(RewardFlow, ANormalResultFliesTheCoinsRaisesTheGradeShowsTheNextCharacterAndGoesToTheLobby) {
  StartToLobby();
  user()->userData.exp = ExpOf(2) - 5;  // the last place's experience is enough for grade 2
  Start(GameMode::normal);
  ASSERT_TRUE(RunUntil([&] { return hud()->pauseButtonShown; }, 10));
  play()->Die(me(), -1);
  me()->gameObject()->SetActive(false);
  ASSERT_TRUE(RunUntil([&] { return On(hud()->resultSurvival->gameObject()); }, 5));
  auto* ranking = hud()->resultSurvival.get();
  const auto result = ranking->gameResult;
  ASSERT_EQ(result.prevGrade, 1);
  ASSERT_EQ(user()->GetGrade(), 2);
  Seconds(2.1f);
  Tap(ranking->Button_Next.get());
  EXPECT_GT(ui::UIGoldThrow::instance()->coinsThrown, 0) << "the coins fly first";
  EXPECT_FALSE(On(gradeUp()->gameObject()));

  // The grade-up popup: grade 1 beside grade 2, NEXT after a moment.
  ASSERT_TRUE(RunUntil([&] { return On(gradeUp()->gameObject()); }, 4)) << "no grade-up popup";
  EXPECT_EQ(gradeUp()->gradeTextBefore->text, "1");
  EXPECT_EQ(gradeUp()->gradeTextAfter->text, "2");
  EXPECT_FALSE(gradeUp()->gradeBaseBefore->children().empty()) << "the grade icons stand on their anchors";
  EXPECT_FALSE(gradeUp()->gradeBaseAfter->children().empty());
  EXPECT_FALSE(On(gradeUp()->buttonNext.get()));
  Seconds(1.6f);
  Tap(gradeUp()->buttonNext.get());
  EXPECT_FALSE(On(gradeUp()->gameObject()));

  // The new-character popup: the first character above grade 1, the gauge from the experience
  // before the game toward its unlock grade.
  auto* pop = getSkin();
  ASSERT_EQ(uim()->TopPopup(), pop->gameObject());
  const int next = tables()->GetCharacterUnlockList(1);
  ASSERT_GT(next, 0);
  EXPECT_EQ(pop->characterNo, next);
  EXPECT_NE(pop->character.get(), nullptr) << "its model stands in the popup";
  const float minExp = static_cast<float>(ExpOf(tables()->GetPrevUnlockCharacterGrade(1)));
  const float need = static_cast<float>(ExpOf(tables()->GetCharacterInfo(next)->UnlockGrade)) - minExp;
  EXPECT_NEAR(pop->gauge, (result.prevExp - minExp) / need, 0.02f);
  EXPECT_FALSE(On(pop->buttonNext.get()));
  Seconds(2.2f);
  const float end = (result.prevExp + result.addExp - minExp) / need;
  ASSERT_LT(end, 1);
  EXPECT_FLOAT_EQ(pop->gauge, end);
  EXPECT_EQ(pop->expText->text, std::to_string(static_cast<int>(std::floor(end * 100))) + "%");
  EXPECT_TRUE(On(pop->buttonNext.get())) << "not reached yet: NEXT";
  EXPECT_TRUE(On(pop->buttonGet.get()));

  Tap(pop->buttonGet.get());
  AnswerVideo(0);
  EXPECT_EQ(user()->GetCharacterInfo(next), nullptr) << "a refused video unlocks nothing";
  EXPECT_TRUE(On(pop->buttonGet.get()));
  Tap(pop->buttonGet.get());
  AnswerVideo(1);
  EXPECT_NE(user()->GetCharacterInfo(next), nullptr) << "a watched video unlocks it";
  EXPECT_TRUE(On(pop->buttonSelect.get()));
  EXPECT_FALSE(On(pop->buttonGet.get()));
  EXPECT_FALSE(On(pop->buttonSkip.get()));
  Seconds(0.6f);
  EXPECT_TRUE(On(pop->getEffect.get()));

  fake.adverts.autoInterstitial = 1;
  Tap(pop->buttonNext.get());
  EXPECT_FALSE(On(pop->gameObject()));
  EXPECT_EQ(pop->character.get(), nullptr) << "the model goes with the popup";
  EXPECT_TRUE(RunUntil([&] { return uim()->lobbyShown; }, 10)) << "the result ends in the lobby";
  EXPECT_FALSE(uim()->Main()->skinNotify->activeSelf()) << "got already, and nothing else to get at grade 2";
}

// The new-character popup after a result: the back key closes it as SKIP does (no exit prompt
// over it), and the lobby's skin badge lights only when some character can be got now.
TEST_F(RewardFlow, TheBackKeyClosesTheNewCharacterPopupAndTheBadgeTellsOnlyOfWhatCanBeGot) {
  StartToLobby();
  struct Case {
    const char* what;
    int gold;
    bool badge;
  } cases[] = {{"nothing within reach", 0, false}, {"gold enough for a priced character", 100000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    user()->AddGold(c.gold - user()->GetGold());
    uim()->Main()->SetNewSkin(false);
    Start(GameMode::normal);
    ASSERT_TRUE(RunUntil([&] { return hud()->pauseButtonShown; }, 10));
    play()->Die(me(), -1);
    me()->gameObject()->SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return On(hud()->resultSurvival->gameObject()); }, 5));
    Seconds(2.1f);
    Tap(hud()->resultSurvival->Button_Next.get());
    ASSERT_TRUE(RunUntil([&] { return uim()->TopPopup() == getSkin()->gameObject(); }, 6)) << "no new-character popup";
    fake.adverts.autoInterstitial = 1;
    Key(plat::Key::Escape);
    EXPECT_FALSE(On(getSkin()->gameObject())) << "the back key acts on the popup";
    EXPECT_FALSE(On(uim()->Popup_Exit.get())) << "no exit prompt over it";
    ASSERT_TRUE(RunUntil([&] { return uim()->lobbyShown; }, 10)) << "the result goes on to the lobby";
    EXPECT_EQ(uim()->TopPopup(), nullptr);
    EXPECT_EQ(uim()->Main()->skinNotify->activeSelf(), c.badge);
  }
}

// The gauge over its 2 s: from the experience before toward the experience after, stopping at
// the unlock threshold; short of it NEXT shows, at it the character is reached 0.5 s later.
TEST_F(RewardFlow, TheProgressRunsTwoSecondsAndStopsAtTheCharacter) {
  StartToLobby();
  const int next = tables()->GetCharacterUnlockList(1);
  const float need = static_cast<float>(ExpOf(tables()->GetCharacterInfo(next)->UnlockGrade) - ExpOf(1));
  struct Case { float prev, add, end; bool reached; };
  const Case cases[] = {{0.25f, 0.30f, 0.55f, false}, {0.25f, 2.0f, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.add);
    bool finished = false;
    const int prevExp = static_cast<int>(std::lround(c.prev * need)), addExp = static_cast<int>(std::lround(c.add * need));
    uim()->OnOpenPopupGetSkin(ui::UI_PopupGetSkin::kAfterGame, next, prevExp, addExp, 1, [&] { finished = true; });
    auto* pop = getSkin();
    EXPECT_EQ(pop->expText->text, std::to_string(static_cast<int>(std::floor(prevExp / need * 100))) + "%");
    Seconds(1.0f);
    EXPECT_GT(pop->gauge, c.prev);
    EXPECT_FALSE(On(pop->buttonNext.get()));
    EXPECT_FALSE(On(pop->getCharacter.get()));
    // The second case reaches the threshold after 0.75 s; the character shows 0.5 s later.
    Seconds(0.4f);
    EXPECT_EQ(On(pop->getCharacter.get()), c.reached);
    EXPECT_EQ(On(pop->processing.get()), !c.reached);
    Seconds(0.7f);
    EXPECT_NEAR(pop->gauge, c.end, 0.01f);
    EXPECT_EQ(On(pop->buttonNext.get()), !c.reached);
    Tap(pop->buttonSkip.get());
    EXPECT_TRUE(finished) << "closing runs what the result goes on with";
    EXPECT_EQ(uim()->TopPopup(), nullptr);
  }
}

}  // namespace

namespace {

// Once the coins have landed, the bar's gold reads the new total while the result is still up,
// beside the gain, not 0 until the lobby.
TEST_F(RewardFlow, TheBarShowsTheNewGoldOnTheResultScreen) {
  StartToLobby();
  user()->AddGold(500);
  uim()->Global()->SetGoldAmount(0, user()->GetGold());
  Seconds(0.5f);
  ASSERT_EQ(uim()->Global()->goldAmount->text, "500");
  Start(GameMode::normal);
  WinMatch();
  auto* ranking = hud()->resultSurvival.get();
  Seconds(2.1f);
  Tap(ranking->Button_Next.get());
  ui::UIGlobal* bar = uim()->Global();
  ASSERT_TRUE(RunUntil([&] { return !bar->goldAddAmount->text.empty(); }, 5)) << "the coins never landed";
  Seconds(0.3f);  // the counter's run to the new total
  EXPECT_TRUE(On(bar->goldAmount->gameObject()));
  EXPECT_EQ(bar->goldAmount->text, std::to_string(user()->GetGold()));
  EXPECT_EQ(user()->GetGold(), 800);
  EXPECT_EQ(bar->goldAddAmount->text, "+300");
}

}  // namespace
