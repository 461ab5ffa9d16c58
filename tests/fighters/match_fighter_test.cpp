// Fighters inside the real game scene with the physics world attached: the fall-off death and
// its report to the match controller, growth after knock-outs, the name label, and the
// fighters' data check against the shipped tables.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "arena/Stage.h"
#include "arena/StageManager.h"
#include "data/TableManager.h"
#include "fighters/CameraController.h"
#include "fighters/Character.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/CharacterDataCheck.h"
#include "fighters/CharacterList.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "gear/ItemDefault.h"
#include "match/GamePlayManager.h"
#include "match/PlayMode.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui_rect.h"
#include "support/borrowed_ui.h"
#include "support/game_fixture.h"
#include "support/test_component.h"
#include "ui/UIManager.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UI_HPInfo.h"

namespace {

using testing_support::LabelOf;

using fighters::Player;

// Records the deaths the match controller forwards.
class RecordingMode : public match::PlayMode {
  BRAWLER_COMPONENT(RecordingMode)
 public:
  // In order of arrival: the fighter that died and the index of the one that pushed it last.
  std::vector<std::pair<Player*, int>> deaths;
  // Notes the death and does nothing more, so no rule of a real mode reacts to it while a test is
  // looking.
  void DiePlayer(Player* p, int attacker) override { deaths.emplace_back(p, attacker); }
};
TEST_COMPONENT(RecordingMode)

struct MatchFighterTest : testing_support::GameFixture {
  match::GamePlayManager* play() { return match::GamePlayManager::instance(); }

  // Starts a normal game and then puts the recorder in the place of that mode. The swap comes
  // after StartGame, so the game is set up by its own mode and later deaths go to the recorder.
  RecordingMode* StartRecordedGame() {
    StartToLobby();
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    // A floor of our own under the human's start, whatever the stage brings.
    scene.Instantiate("Prefabs/Test/FlatFloor")->SetPosition({0, 0, 0});
    // Attached to the controller's own object, so the recorder stays with the controller that
    // calls it.
    auto* rec = play()->gameObject()->AddComponent<RecordingMode>();
    play()->playModeList[core::GameMode::normal] = rec;
    return rec;
  }
};

TEST_F(MatchFighterTest, AFighterBelowMinusTenDiesOnceAndReportsItsLastPusher) {
  RecordingMode* rec = StartRecordedGame();
  plat::GameObject* o = play()->AllocEnemy();
  o->SetActive(true);
  auto* e = o->GetComponent<Player>();
  // Grade and levels keep their defaults, as the fall does not depend on them.
  fighters::PlayerInfo info;
  info.userName = "Drop";
  e->Init(2, info, {50, 5, 50});  // nothing below
  e->Ready(true);
  e->team = 1;
  ASSERT_NE(e->playerInfoUI.get(), nullptr) << "a name label is borrowed at Init";
  EXPECT_EQ(LabelOf(e)->userName, "Drop");
  e->attackEnemyIndex = 7;  // left from a push in an earlier life: a reset forgets it
  e->ResetPlayer();
  EXPECT_EQ(e->attackEnemyIndex, 0);
  e->Ready(false);
  e->attackEnemyIndex = 7;  // pushed in this life
  // Waits until the fighter is just above the limit of -10, to show on the next line that nothing
  // is reported too early.
  ASSERT_TRUE(RunUntil([&] { return e->gameObject()->position().y < -9.5f; }, 10));
  EXPECT_TRUE(rec->deaths.empty());
  // Falling the last half unit takes a fraction of a second, so 5 is a generous limit.
  ASSERT_TRUE(RunUntil([&] { return e->isDie; }, 5));
  ASSERT_EQ(rec->deaths.size(), 1u);
  EXPECT_EQ(rec->deaths[0].first, e);
  EXPECT_EQ(rec->deaths[0].second, 7);
  // Death switches the fighter off and gives its label back, so both can be used again.
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(e->playerInfoUI.get(), nullptr) << "the label went back to the display";
  // A second call on a dead fighter must do nothing, and the extra frames show that no late report
  // follows either.
  e->Die();
  Frames(30);
  EXPECT_EQ(rec->deaths.size(), 1u) << "one report per life";
}

TEST_F(MatchFighterTest, AtMinusTenExactlyTheFighterLives) {
  RecordingMode* rec = StartRecordedGame();
  Player* me = play()->GetPlayerMy();
  // Kinematic, so gravity cannot move the fighter between placing it and checking it.
  me->body()->SetKinematic(true);
  me->gameObject()->SetPosition({0, -10, 0});
  Frames(3);
  EXPECT_FALSE(me->isDie);
  // A hundredth below the limit is enough: the fighter dies below -10, not at it.
  me->gameObject()->SetPosition({0, -10.01f, 0});
  Frames(1);
  EXPECT_TRUE(me->isDie);
  EXPECT_EQ(rec->deaths.size(), 1u);
}

TEST_F(MatchFighterTest, KnockOutsGrowTheFighterStepByStep) {
  StartRecordedGame();
  Player* me = play()->GetPlayerMy();
  // The test sets its own three steps, each with a scale, a power ratio and a camera offset, so
  // tuning the shipped values cannot break it. The first success takes entry 0: scale 1.2, power
  // 1.1 and camera distance -11.
  play()->CharacterAttackKillInfo = {{1.2f, 1.1f, {0, 9, -11}}, {1.4f, 1.2f, {0, 10, -12}}, {1.6f, 1.3f, {0, 11, -13}}};
  me->SetAttackSuccess();
  EXPECT_FLOAT_EQ(me->gameObject()->localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(me->attackPowerRatio, 1.1f);
  EXPECT_FLOAT_EQ(fighters::CameraController::instance()->distanceZ, -11) << "the human's camera steps back";
  me->SetAttackSuccess();
  me->SetAttackSuccess();
  EXPECT_FLOAT_EQ(me->gameObject()->localScale().y, 1.6f);
  EXPECT_FLOAT_EQ(me->attackPowerRatio, 1.3f);
  me->SetAttackSuccess();  // the fourth: past the last step, nothing changes
  // The count goes on rising past the last step, while size and power stay at those of the third.
  EXPECT_EQ(me->attackCount, 4);
  EXPECT_FLOAT_EQ(me->gameObject()->localScale().z, 1.6f);
  EXPECT_FLOAT_EQ(me->attackPowerRatio, 1.3f);
  // A reset takes back the growth as a whole: size, power and the count that picks the next step.
  me->ResetPlayer();
  EXPECT_FLOAT_EQ(me->gameObject()->localScale().x, 1);
  EXPECT_FLOAT_EQ(me->attackPowerRatio, 1);
  EXPECT_EQ(me->attackCount, 0);
}

TEST_F(MatchFighterTest, TheShippedKillStepsVisiblyGrowTheFighter) {
  StartToLobby();
  const auto& steps = play()->CharacterAttackKillInfo;
  ASSERT_GE(steps.size(), 3u);
  // A fighter starts at scale 1, so the first knock-out must add at least a tenth.
  EXPECT_GE(steps[0].scale, 1.1f);
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GT(steps[i].scale, steps[i - 1].scale);
    EXPECT_GT(steps[i].power, steps[i - 1].power);
  }
}

TEST_F(MatchFighterTest, TheShippedDataPassesTheFighterCheckAndGapsAreNamed) {
  StartToLobby();
  // An empty answer means that no gap was found. Otherwise the answer is a text describing it.
  EXPECT_EQ(fighters::CheckFighterData(), std::nullopt);

  auto* ability = fighters::CharacterAbilityTable::instance();
  // Cuts the defence table to 20 entries, while the shipped tables ask for defence level 35. The
  // message must name both the level needed and the number of entries there are.
  ability->defenceUpForce.resize(20);
  auto gap = fighters::CheckFighterData();
  ASSERT_TRUE(gap.has_value());
  EXPECT_NE(gap->find("defence level 35"), std::string::npos) << *gap;
  EXPECT_NE(gap->find("defenceUpForce covers only 20"), std::string::npos) << *gap;

  auto* tables = data::TableManager::instance();
  data::TableCharacterInfo bad;
  bad.CharacterNo = 99;
  bad.Name = "Ghost";
  bad.Prefab = "Prefabs/Character/Character_99";
  // The defence table is still short at this point, so the message has to name the character even
  // with the other gap present.
  tables->characterList.Add(99, bad);
  gap = fighters::CheckFighterData();
  ASSERT_TRUE(gap.has_value());
  EXPECT_NE(gap->find("character 99 (Ghost)"), std::string::npos) << *gap;
}

TEST_F(MatchFighterTest, EveryShippedCharacterWearsAndPlaysItsClips) {
  StartToLobby();
  Player* me = play()->GetPlayerMy();
  // Changes the look of one fighter again and again, so each model is put on over the one before
  // it.
  for (const auto& [no, info] : data::TableManager::instance()->characterList) {
    SCOPED_TRACE(info.Prefab);
    me->SetCharacter(no);
    ASSERT_NE(me->character.get(), nullptr);
    EXPECT_EQ(me->character->gameObject()->parent(), me->gameObject());
    ASSERT_NE(me->defaultWeapon.get(), nullptr);
    EXPECT_FALSE(me->defaultWeapon->activeSelf()) << "hidden until the fighter is ready";
    ASSERT_NE(me->character->attackCollider.get(), nullptr);
    // Play answers a value above 0 for a clip the model has, so each index up to the last one must
    // have a clip on each model.
    for (int a = 0; a <= static_cast<int>(core::AnimIndex::ui_stand); ++a) EXPECT_GT(me->character->Play(a), 0) << a;
    // An index without a clip answers 0.
    EXPECT_EQ(me->character->Play(5), 0);
  }
  const size_t models = [&] {
    std::vector<fighters::Character*> c;
    me->gameObject()->GetComponentsInChildren(c, true);
    // The search includes inactive objects, so an old model that was merely hidden would be
    // counted too.
    return c.size();
  }();
  EXPECT_EQ(models, 1u) << "a new model replaces the old one";
}

TEST_F(MatchFighterTest, NameLabelsAndHealthBarsArePooledAndGrowOnDemand) {
  StartToLobby();
  ui::UIPlay* hud = ui::UIManager::instance()->Play();
  ASSERT_NE(hud, nullptr);
  const size_t idleLabels = hud->playerNameList.size();  // the human holds one already
  // Ten labels were made, and the human's fighter has taken one of them.
  EXPECT_EQ(idleLabels, 9u);
  EXPECT_EQ(hud->HPUIList.size(), 20u);
  std::vector<ui::UIPlayerInfo*> labels;
  // Nine of these come from the idle list and the tenth has to be made.
  for (int i = 0; i < 10; ++i) labels.push_back(hud->AllocPlayerInfoUI());
  EXPECT_TRUE(hud->playerNameList.empty());
  EXPECT_TRUE(labels.back()->gameObject()->activeSelf()) << "the eleventh label is made on demand";
  std::vector<ui::UI_HPInfo*> bars;
  // One more than the 20 idle bars, so the last one is new and must not be a bar already in use.
  for (int i = 0; i < 21; ++i) bars.push_back(hud->AllocHPUI());
  EXPECT_NE(bars[20], bars[0]);
  bars[20]->SetHP(0.4f);
  EXPECT_FLOAT_EQ(bars[20]->HPProgress, 0.4f);
  // The bar made on demand joins the idle ones, so the list ends at 21 and not at 20.
  for (auto* b : bars) hud->ReleaseHPUI(b);
  hud->ReleaseHPUI(bars[0]);
  EXPECT_EQ(hud->HPUIList.size(), 21u) << "a bar given back twice is idle once";
  EXPECT_FALSE(bars[3]->gameObject()->activeSelf());
  for (auto* l : labels) hud->ReleasePlayerInfoUI(l);
  // The nine labels from the start and the one made on demand. The human's label is still in use
  // and does not count.
  EXPECT_EQ(hud->playerNameList.size(), 10u);

  fighters::PlayerInfo info;
  info.grade = 4;
  info.userName = "Ana";
  labels[0]->SetInfo(info);
  EXPECT_EQ(labels[0]->userName, "Ana");
  EXPECT_EQ(labels[0]->grade, 4);
}

TEST_F(MatchFighterTest, TheHumansGaugeFillsTheDisplayAndAnAttackEmptiesIt) {
  StartRecordedGame();
  ui::UIPlay* hud = ui::UIManager::instance()->Play();
  Player* me = play()->GetPlayerMy();
  Seconds(1.5f);
  // The gauge takes 3 s to fill and the display shows the filled part, so 1.5 s stands at about
  // 0.5.
  EXPECT_NEAR(hud->powerGauge, me->attackGaugeTime / 3, 1e-4);
  EXPECT_NEAR(hud->powerGauge, 0.5f, 0.03f);
  EXPECT_EQ(hud->powerGaugeClip, ui::UIPlay::kGaugeIdleClip);
  // 3.1 s in all, just past the full 3 s.
  Seconds(1.6f);
  EXPECT_GE(hud->powerGauge, 1);
  EXPECT_EQ(hud->powerGaugeClip, ui::UIPlay::kGaugeMaxClip) << "full: the gauge glows";
  auto* glow = me->defaultWeapon->GetComponent<gear::ItemDefault>()->effectMaxPower.get();
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->activeSelf()) << "and so does the bare hand";
  // The attack spends the full gauge: the display and both glows go out at once, and the attack
  // power is the full 1.
  me->Attack();
  EXPECT_EQ(hud->powerGauge, 0);
  EXPECT_EQ(hud->powerGaugeClip, ui::UIPlay::kGaugeIdleClip);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_FLOAT_EQ(me->attackPower, 1);
  Seconds(0.5f);
  EXPECT_FALSE(me->IsAttackState());
  // The gauge does not fill during the attack. Had it run for the whole half second, it would
  // stand near 0.5.
  EXPECT_LT(me->attackGaugeTime, 0.2f) << "the gauge starts again once the attack is over";

  // Setting still works on a hidden display, so the value 0.7 is there to show that the reset left
  // it alone.
  hud->gameObject()->SetActive(false);
  hud->SetPowerGauge(0.7f);
  hud->ResetPowerGauge();
  EXPECT_FLOAT_EQ(hud->powerGauge, 0.7f) << "a hidden display is not reset";
}

TEST_F(MatchFighterTest, ANameLabelFarOffScreenStaysAtTheEdge) {
  StartRecordedGame();
  plat::GameObject* o = play()->AllocEnemy();
  o->SetActive(true);
  auto* e = o->GetComponent<Player>();
  e->Init(2, fighters::PlayerInfo{}, {0, 1, 0});
  e->Ready(true);
  // Held in place, so the fighter stays at the chosen spot instead of falling while the frame
  // runs.
  e->body()->SetKinematic(true);
  ASSERT_NE(e->playerInfoUI.get(), nullptr);
  plat::GameObject* cam = play()->GetCamera()->gameObject();
  // 12 units in front of the camera and 200 to the left, far outside the view.
  e->gameObject()->SetPosition(cam->position() + cam->forward() * 12.0f - cam->right() * 200.0f);
  // The label node is placed in screen pixels (the headless screen is 1280 wide).
  auto labelX = [&] { return e->playerInfoUI->gameObject()->GetComponent<plat::RectTransform>()->position().x; };
  Frames(1);
  // The left edge lies at 5 percent of the width, pixel 64, so the label does not follow the
  // fighter off the screen.
  EXPECT_FLOAT_EQ(labelX(), 0.05f * 1280);
  e->gameObject()->SetPosition(cam->position() + cam->forward() * 12.0f + cam->right() * 200.0f);
  Frames(1);
  // The right edge lies at 94 percent, about pixel 1203. It is not the mirror image of the left
  // one.
  EXPECT_FLOAT_EQ(labelX(), 0.94f * 1280);
}

TEST_F(MatchFighterTest, OnlyLabelsOfFightersInViewShowAndTheHumansStandsOut) {
  StartRecordedGame();
  plat::GameObject* o = play()->AllocEnemy();
  o->SetActive(true);
  auto* e = o->GetComponent<Player>();
  e->Init(2, fighters::PlayerInfo{}, {0, 1, 0});
  e->Ready(true);
  e->body()->SetKinematic(true);
  Player* me = play()->GetPlayerMy();
  ASSERT_NE(e->playerInfoUI.get(), nullptr);
  ASSERT_NE(me->playerInfoUI.get(), nullptr);
  plat::GameObject* cam = play()->GetCamera()->gameObject();
  // Needs a fighter with a label, which the two checks above make sure of.
  const auto shown = [](Player* p) { return p->playerInfoUI->gameObject()->activeSelf(); };
  struct Case {
    const char* where;
    glm::vec3 at;
    bool shown;
  } cases[] = {
      {"in view", cam->position() + cam->forward() * 12.0f, true},
      {"far off to the left", cam->position() + cam->forward() * 12.0f - cam->right() * 200.0f, false},
      {"behind the camera", cam->position() - cam->forward() * 12.0f, false},
      {"below the floor, in view", cam->position() + cam->forward() * 12.0f + glm::vec3(0, -3, 0), false},
      {"back in view", cam->position() + cam->forward() * 12.0f, true},
  };
  // The cases run on one fighter in this order, so the last one also proves that a hidden label
  // comes back.
  for (const Case& c : cases) {
    e->gameObject()->SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(shown(e), c.shown) << c.where;
  }
  // The same place that hid the other fighter's label.
  me->gameObject()->SetPosition(cam->position() + cam->forward() * 12.0f - cam->right() * 200.0f);
  Frames(1);
  EXPECT_TRUE(shown(me)) << "the human's label stays at the edge";
  const glm::vec4 mine = LabelOf(me)->NameFace()->color, theirs = LabelOf(e)->NameFace()->color;
  EXPECT_NE(mine, theirs) << "the human's label has its own colour";
  EXPECT_GT(LabelOf(me)->userNameText->fontSize, LabelOf(e)->userNameText->fontSize);
}

// Crowding fighters keep their names readable: a label that would cover a nearer fighter's
// label gives way to it, the human's own label never does, and apart again both show.
TEST_F(MatchFighterTest, CrowdedNameLabelsGiveWayToTheNearerFightersLabel) {
  StartRecordedGame();
  Player* me = play()->GetPlayerMy();
  // Switches off the fighters the game brought along and shortens the active list to the human, so
  // no other label can cover the ones under test.
  for (Player* p : play()->playerActiveList)
    if (p != me) p->gameObject()->SetActive(false);
  play()->playerActiveList = {me};
  // Makes a fighter that stands still and adds it to the controller's active list, from which the
  // test has just removed the others.
  auto fighter = [&](int index, const char* name) {
    plat::GameObject* o = play()->AllocEnemy();
    o->SetActive(true);
    auto* p = o->GetComponent<Player>();
    p->Init(index, fighters::PlayerInfo{3, name, 1, 1}, {0, 1, 0});
    p->Ready(true);
    p->body()->SetKinematic(true);
    play()->AddPlayer(p);
    return p;
  };
  Player* near = fighter(2, "Near");
  Player* far = fighter(3, "Far");
  // The human stays put with the camera following it; the others stand about it on the floor.
  me->body()->SetKinematic(true);
  const glm::vec3 home{0, 1, 0};
  me->gameObject()->SetPosition(home);
  // Gives the camera time to settle behind the human before its directions are read.
  Frames(30);
  const plat::GameObject* cam = play()->GetCamera()->gameObject();
  // The height is taken out and the length set back to 1, so the offsets below run along the floor
  // and are true distances.
  const glm::vec3 side = glm::normalize(glm::vec3(cam->right().x, 0, cam->right().z));
  // Points away from the camera, so adding it puts a fighter farther off and subtracting it brings
  // one nearer.
  const glm::vec3 deeper = glm::normalize(glm::vec3(cam->forward().x, 0, cam->forward().z));
  const glm::vec3 spot = home + side * 4.0f;
  const auto shown = [](Player* p) { return p->playerInfoUI && p->playerInfoUI->gameObject()->activeSelf(); };
  struct Case {
    const char* what;
    glm::vec3 nearAt, farAt;
    bool nearShown, farShown;
  } cases[] = {
      {"apart, every name shows", home - side * 4.0f, spot, true, true},
      {"one behind the other", spot, spot + deeper * 0.4f, true, false},
      {"side by side, the names touching", spot - side * 0.1f, spot + side * 0.1f + deeper * 0.3f, true, false},
      {"a computer fighter in front of the human", home - deeper * 0.5f, spot, false, true},
      {"apart again", home - side * 4.0f, spot, true, true},
  };
  // The distance to the camera decides between the two computer fighters. In the fourth case the
  // near one stands half a unit in front of the human and still loses its label, as the human's
  // has priority.
  for (const Case& c : cases) {
    near->gameObject()->SetPosition(c.nearAt);
    far->gameObject()->SetPosition(c.farAt);
    Frames(3);
    EXPECT_TRUE(shown(me)) << c.what << ": the human's label";
    EXPECT_EQ(shown(near), c.nearShown) << c.what << ": the nearer label";
    EXPECT_EQ(shown(far), c.farShown) << c.what << ": the farther label";
  }
}

// A crowd of computer fighters hopping about one stage: which name labels show, frame by frame,
// folded into one fingerprint. The value was taken from the game as it plays; a change in how
// the cover test is worked out (which labels it sees, and where) shows up as a different value.
// A change meant to alter play takes the new value, as the seeded replays do.
TEST_F(MatchFighterTest, ACrowdShowsTheSameNameLabelsFrameByFrame) {
  StartToLobby();
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  // The human's fighter is steered by the computer as well, so the run needs no input.
  play()->GetPlayerMy()->SetAI();
  constexpr int kCrowd = 24;
  // Goes on from the number of fighters already in the match, so the crowd is 24 whatever the game
  // started with.
  for (int k = static_cast<int>(play()->playerActiveList.size()); k < kCrowd; ++k) {
    plat::GameObject* o = play()->AllocEnemy();
    o->SetActive(true);
    auto* p = o->GetComponent<Player>();
    // Spreads the crowd evenly over a disc of radius 3.5. The root keeps the density the same from
    // the middle to the rim, and the fixed turn per fighter keeps them from lining up. Fighter 12
    // stands about 2.53 from the centre, and 23 about 3.46.
    const float r = 3.5f * std::sqrt((k + 0.5f) / kCrowd), a = 2.39996f * static_cast<float>(k);
    // Short and long names alternate, so labels of different widths meet.
    p->Init(k + 1, fighters::PlayerInfo{1, k % 2 ? "Crowd" : "A longer name", 1, 1},
            {r * std::cos(a), 1, r * std::sin(a)});
    p->ResetPlayer();
    p->Ready(true);
    p->SetAI();
    // A team for each, so the added fighters are all opponents of one another.
    p->team = k;
    play()->AddPlayer(p);
  }
  // The start value is part of the result, so changing it changes the expected value too.
  uint64_t h = 1469598103934665603ull;
  int shownSum = 0, hiddenSum = 0;
  for (int frame = 0; frame < 480; ++frame) {
    Frames(1);
    for (const Player* p : play()->playerActiveList) {
      const ui::UIPlayerInfo* label = LabelOf(p);
      // A fighter without a label counts as hidden.
      const bool shown = label && label->gameObject()->activeSelf();
      (shown ? shownSum : hiddenSum) += 1;
      // Doubling the index leaves the lowest bit free for the visibility: fighter 3 gives 7 when
      // shown and 6 when hidden. Each step builds on the last, so the order of the active list and
      // of the frames counts as well.
      h = (h ^ static_cast<uint64_t>(p->PlayerIndex() * 2 + shown)) * 1099511628211ull;
    }
  }
  // Both sums must be above zero, or the fingerprint would describe a crowd whose labels never
  // cover one another.
  EXPECT_GT(shownSum, 0);
  EXPECT_GT(hiddenSum, 0) << "the crowd covers some labels";
  EXPECT_EQ(h, 0x6f5f5802e11ca5b3ull) << "0x" << std::hex << h;
}

TEST_F(MatchFighterTest, APickedUpBoxLeavesTheMatchAndTheStageLists) {
  StartRecordedGame();
  arena::Stage* stage = arena::StageManager::instance()->GetCurrentStage();
  ASSERT_NE(stage, nullptr);
  Player* me = play()->GetPlayerMy();
  plat::GameObject* box = scene.Instantiate("Prefabs/Item/ItemBox");
  // The box is entered in the match list and in the stage list, because picking it up has to clear
  // both.
  play()->AddItem(box);
  stage->createItemList.emplace_back(box);
  // Counted after the box was added, so the stage's own items do not disturb the comparison.
  const size_t listed = stage->createItemList.size();
  me->body()->SetKinematic(true);
  // Kinematic and away from the centre, fighter and box share one spot, so they touch without
  // anyone walking.
  me->gameObject()->SetPosition({20, 0, 20});
  box->SetPosition({20, 0, 20});
  Frames(2);
  EXPECT_TRUE(me->currentItem) << "the human took an item";
  EXPECT_TRUE(play()->itemList.empty());
  EXPECT_EQ(stage->createItemList.size(), listed - 1);
}

// A model taken off a fighter waits for the next fighter of its look: it must come back as a
// fresh copy of the look would be (every part's pose and visibility, no clip playing), and run
// after what was built meanwhile, as a copy built then would.
TEST_F(MatchFighterTest, AKeptModelComesBackAsAFreshCopyOfItsLook) {
  StartToLobby();
  auto* roster = fighters::CharacterList::instance();
  plat::GameObject* worn = roster->TakeModel(0);
  ASSERT_TRUE(worn);
  worn->SetActive(true);
  // Worn in a fight: an attack clip poses the limbs, the hit zone and the glow are on, the
  // bare hand is away.
  auto* character = worn->GetComponent<fighters::Character>();
  ASSERT_TRUE(character && character->attackCollider && character->defaultWeapon);
  ASSERT_GT(character->Play(static_cast<int>(core::AnimIndex::attack)), 0);
  // Moves the clip on a little, so that the limbs really leave their rest pose.
  character->player()->Advance(0.1f);
  character->attackCollider->SetActive(true);
  character->defaultWeapon->GetComponent<gear::ItemDefault>()->SetActiveEffect(true);
  character->defaultWeapon->SetActive(false);
  // Given back as it is, with the pose, the hit zone and the glow still changed. Putting it right
  // is the roster's task.
  roster->ReturnModel(0, worn);

  // Made after the model was given back and before it is taken again. It serves as the pattern to
  // compare with and as the object built meanwhile.
  plat::GameObject* fresh = scene.Instantiate(roster->characterList[0]);
  plat::GameObject* again = roster->TakeModel(0);
  ASSERT_EQ(again, worn);
  EXPECT_FALSE(again->activeSelf());
  EXPECT_EQ(again->parent(), nullptr);
  // A higher id than the fresh copy's places the kept model after it, as if it had been built just
  // now.
  EXPECT_GT(again->InstanceID(), fresh->InstanceID());
  EXPECT_FALSE(character->player()->isPlaying());
  std::vector<std::pair<plat::GameObject*, plat::GameObject*>> parts{{again, fresh}};
  // Walks both trees side by side, level by level. The list grows during the walk, so it is read
  // by index.
  for (size_t i = 0; i < parts.size(); ++i) {
    // The pair is copied, because adding children below may move the list's contents and would
    // leave a reference dangling.
    auto [kept, made] = parts[i];
    ASSERT_EQ(kept->children().size(), made->children().size()) << kept->name;
    // The root is left out: the kept model comes back switched off, which was checked above.
    if (i > 0) {
      EXPECT_EQ(kept->activeSelf(), made->activeSelf()) << kept->name;
    }
    // Compared exactly and without a tolerance, so the rest pose must be put back as stored and
    // not worked out again.
    EXPECT_EQ(kept->localPosition(), made->localPosition()) << kept->name;
    EXPECT_EQ(kept->localRotation(), made->localRotation()) << kept->name;
    EXPECT_EQ(kept->localScale(), made->localScale()) << kept->name;
    for (size_t k = 0; k < kept->children().size(); ++k) parts.emplace_back(kept->children()[k], made->children()[k]);
  }
}

}  // namespace
