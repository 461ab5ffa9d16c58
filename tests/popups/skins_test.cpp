// The skin popup on the real game scene: the list's layout from the character table, its
// snapping after a drag, the buttons and texts of each kind of character, unlocking through a
// rewarded advert, buying, selecting, the lobby's skin button and badge, and a character won in
// the tournament worn in the next match.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/UIMessage.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/Character.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "support/game_fixture.h"
#include "ui/UICharacterSkin.h"
#include "ui/UICharacterSkinScrollView.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#include "ui/UITournamentStep.h"
#include "ui/UI_PopupGetSkin.h"
#include "ui/UI_PopupSkin.h"
#include "ui/UI_PopupTournament.h"

namespace {

using core::GameMode;
using testing_support::GameFixture;
using ui::UICharacterSkinScrollView;

struct Skins : GameFixture {
  ui::UIManager* uim() { return ui::UIManager::instance(); }
  data::UserDataManager* user() { return data::UserDataManager::instance(); }
  plat::InputQueue& q() { return plat::EventSystem::Get(scene)->queue(); }
  ui::UI_PopupSkin* popup() { return uim()->Popup_Skin->GetComponent<ui::UI_PopupSkin>(); }
  UICharacterSkinScrollView* list() { return popup()->itemList.get(); }
  plat::ScrollView* scroll() { return list()->gameObject()->GetComponent<plat::ScrollView>(); }

  // Every test on this fixture begins in the lobby with its popups reachable by taps; the plain
  // layout test below needs no scene.
  void SetUp() override { StartToLobby(); }

  void OpenSkins() {
    Tap(uim()->Main()->skinButton->gameObject());
    ASSERT_EQ(uim()->TopPopup(), uim()->Popup_Skin.get());
    // One more frame lets the opened list settle on its entry before a test reads positions or
    // buttons.
    Frames(1);
  }
  // Puts character `no` in the middle and lets the list choose it.
  void Centre(int no) {
    // Characters count from 1 and list entries from 0. The list is moved directly, without a drag
    // or a slide, and the frames after it let the list report its new middle entry to the popup.
    list()->SetScrollItemPos(no - 1);
    Frames(2);
    ASSERT_EQ(popup()->currentSelectCharacterNo, no);
  }
  float CentreX() { return list()->contentsCenter->GetComponent<plat::RectTransform>()->position().x; }
  // The signed distance from the centre marker: above zero the entry stands to the right of it,
  // and 0 means it is centred.
  float ItemOffCentre(int index) {
    return list()->GetSelectItem(index)->GetComponent<plat::RectTransform>()->position().x - CentreX();
  }
  // The buttons shown, in the order select, selected, lock, buy, get: "S", "D", "L", "B", "G".
  std::string Buttons() {
    // The letters are added in a fixed order, so locked with a get button is always "LG". Tests
    // compare the whole string, so an extra button fails them as surely as a missing one.
    ui::UI_PopupSkin* p = popup();
    std::string s;
    // The first element is spelled out as a pair so that the plain braces after it can take their
    // type from it.
    for (auto [o, c] : {std::pair{p->ButtonSelectEnable.get(), 'S'}, {p->ButtonSelected.get(), 'D'},
                        {p->ButtonSelectLock.get(), 'L'}, {p->ButtonBuy.get(), 'B'}, {p->ButtonGet.get(), 'G'}})
      if (o->activeSelf()) s += c;
    return s;
  }
  ui::UICharacterSkin* Skin(int no) { return list()->Item(no - 1); }
  // The model the human fighter wears.
  std::string HumanModel() {
    fighters::Player* me = match::GamePlayManager::instance()->GetPlayerMy();
    // An absent fighter or model gives an empty name, so a test comparing names fails cleanly
    // instead of reading through null.
    return me && me->character ? me->character->gameObject()->name : "";
  }
};

// Entry i stands at 640 + 600 * i and the content is 640 + 600 * count wide. For 16 characters
// that gives 640 + 600 * 15 = 9640 for the last entry and 10240 for the width.
TEST(SkinListLayout, ContentWidthAndItemPlacesGrowBySixHundred) {
  struct Case {
    int count;
    float width, lastX;
  } cases[] = {{1, 1240, 640}, {2, 1840, 1240}, {12, 7840, 7240}, {16, 10240, 9640}};
  for (const auto& c : cases) {
    EXPECT_EQ(UICharacterSkinScrollView::ContentWidth(c.count), c.width) << c.count;
    EXPECT_EQ(UICharacterSkinScrollView::ItemX(c.count - 1), c.lastX) << c.count;
  }
  EXPECT_EQ(UICharacterSkinScrollView::ItemX(0), 640);
}

// The models are made by the popup's first opening (not at start-up) and kept after it.
TEST_F(Skins, TheListHoldsOneEntryPerCharacterInTableOrder) {
  const auto& rows = data::TableManager::instance()->characterList;
  ASSERT_EQ(list()->totalItemCount, static_cast<int>(rows.size()));
  EXPECT_EQ(list()->Item(0)->character.get(), nullptr) << "no model before the popup opens";
  OpenSkins();
  plat::GameObject* first = list()->Item(0)->character.get();
  Tap(popup()->buttonClose.get());
  OpenSkins();
  EXPECT_EQ(list()->Item(0)->character.get(), first) << "a second opening keeps the models";
  const auto* content = list()->contentsParent->GetComponent<plat::RectTransform>();
  EXPECT_EQ(content->sizeDelta.x, UICharacterSkinScrollView::ContentWidth(static_cast<int>(rows.size())));
  int i = 0;
  for (const auto& [no, row] : rows) {
    ui::UICharacterSkin* skin = list()->Item(i);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetCharacterNo(), i + 1) << "entry i is character i + 1";
    EXPECT_EQ(skin->gameObject()->GetComponent<plat::RectTransform>()->anchoredPosition,
              glm::vec2(UICharacterSkinScrollView::ItemX(i), 0));
    ASSERT_NE(skin->character.get(), nullptr) << row.Name << " has a model";
    EXPECT_EQ(skin->character->layer, scene.LayerIndex("UI"));
    EXPECT_EQ(skin->textName->text, row.Name);
    ++i;
  }
}

TEST_F(Skins, OpeningPutsTheWornCharacterInTheMiddle) {
  for (int worn : {1, 7, 16}) {
    SCOPED_TRACE(worn);
    // Characters 7 and 16 are not owned by a new profile, so each is unlocked before it is put on.
    user()->UnlockCharacter(worn);
    user()->SelectCharacter(worn);
    OpenSkins();
    // The tolerance is tight and only a frame has passed since opening: the list is placed on the
    // worn character at once and does not slide there.
    EXPECT_NEAR(ItemOffCentre(worn - 1), 0, 0.01f);
    EXPECT_EQ(popup()->currentSelectCharacterNo, worn);
    EXPECT_EQ(Buttons(), "D");
    Tap(popup()->buttonClose.get());
    EXPECT_EQ(uim()->TopPopup(), nullptr);
  }
}

// A drag released between two entries: the glide goes on while it is fast, then the middle
// entry slides onto the centre marker within 0.5 s and stays there.
TEST_F(Skins, AReleasedDragSnapsTheMiddleEntryToTheCentre) {
  OpenSkins();
  // The three rows cover the ways a glide can end: slow from the start, slowed down below the
  // limit, and cut off by the time limit because a rate of 1 takes no speed away.
  struct Case {
    const char* what;
    float pixelsPerFrame;  // the drag's speed just before the release
    float decelerationRate;
    float snapAfterMin, snapAfterMax;  // seconds from the release until the snap starts
  } cases[] = {
      {"a slow release snaps at the first check", 2, 0.135f, 0.09f, 0.12f},
      {"a fling glides until it is slower than 200", 40, 0.135f, 0.3f, 2.0f},
      {"a glide that never slows is stopped after 2 s", 6, 1.0f, 1.95f, 2.15f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again from entry 7, which has neighbours on both sides, so the drag cannot
    // run into an end of the list.
    Centre(8);
    scroll()->decelerationRate = c.decelerationRate;
    const glm::vec2 start = list()->GetSelectItem(7)->GetComponent<plat::RectTransform>()->WorldRect().center();
    glm::vec2 at = start;
    // The same pointer number is used for down, move and up, which makes them one drag.
    q().PointerDown(3, at);
    Frames(1);
    for (int i = 0; i < 12; ++i) {
      // The slow case moves 20 + 12 * 2 = 44 pixels in all, the fling 20 + 12 * 40 = 500. The
      // extra 20 are spent in the first step alone, so the frames before the release carry the
      // case's own speed.
      at.x -= c.pixelsPerFrame + (i == 0 ? 20 : 0);  // the first step passes the drag threshold
      q().PointerMove(3, at);
      Frames(1);
    }
    q().PointerUp(3, at);
    Frames(1);
    // The release does not start the snap in its own frame; the waiting time is counted from here.
    ASSERT_FALSE(list()->snapping());
    float waited = 0;
    // The limit of 3 seconds ends the loop when no snap comes, and as it lies above every
    // snapAfterMax the check below then fails.
    while (!list()->snapping() && waited < 3) {
      Frames(1);
      waited += kFrame;
    }
    EXPECT_GE(waited, c.snapAfterMin);
    EXPECT_LE(waited, c.snapAfterMax);
    // Speed left over from the glide would go on moving the content while the snap slides it.
    EXPECT_LT(glm::length(scroll()->velocity), 1) << "the glide is stopped for the snap";
    Seconds(0.55f);
    EXPECT_FALSE(list()->snapping()) << "a snap takes at most 0.5 s";
    // Read only after the snap has ended. Which entry wins depends on how far the glide went, so
    // the test takes the list's choice and checks that position and popup agree with it.
    const int chosen = list()->selectIndex;
    EXPECT_NEAR(ItemOffCentre(chosen), 0, 0.5f);
    EXPECT_EQ(popup()->currentSelectCharacterNo, chosen + 1);
    Seconds(0.5f);
    EXPECT_NEAR(ItemOffCentre(chosen), 0, 0.5f) << "it stays on the centre";
  }
}

TEST_F(Skins, TheArrowsStepToTheNextEntry) {
  OpenSkins();
  Tap(popup()->buttonRight.get());
  // A slide takes up to 0.5 s, so 0.6 s is enough for the arrow's step to be finished before the
  // next tap.
  Seconds(0.6f);
  EXPECT_EQ(popup()->currentSelectCharacterNo, 2);
  EXPECT_NEAR(ItemOffCentre(1), 0, 0.5f);
  Tap(popup()->buttonLeft.get());
  Seconds(0.6f);
  EXPECT_EQ(popup()->currentSelectCharacterNo, 1);
  Tap(popup()->buttonLeft.get());
  Seconds(0.6f);
  // The list opened on character 1, went to 2 and came back, so this last tap asks for an entry
  // before the first and must leave the list where it is.
  EXPECT_EQ(popup()->currentSelectCharacterNo, 1) << "nothing left of the first";
  EXPECT_NEAR(ItemOffCentre(0), 0, 0.5f);
}

// On a tall, a short and a wide window the close button, the arrows and the title stay on
// screen and answer taps.
TEST_F(Skins, TheCloseButtonAndTheArrowsStayOnScreenInAnyWindow) {
  const glm::vec2 sizes[] = {{405, 720}, {1280, 300}, {2560, 1080}, {1280, 720}};
  for (glm::vec2 size : sizes) {
    const std::string where = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
    // The window size is changed while the popup is closed, and a frame is run so that the lobby
    // button is laid out for the new size before it is tapped.
    q().screenSize = size;
    Frames(1);
    OpenSkins();
    ui::UI_PopupSkin* p = popup();
    for (plat::GameObject* o : {p->buttonClose.get(), p->buttonLeft.get(), p->buttonRight.get(),
                                p->gameObject()->Find("Title"), p->gameObject()->Find("Panel")}) {
      // All four edges are checked against the window, with half a pixel allowed for rounding in
      // the layout.
      const plat::Rect r = o->GetComponent<plat::RectTransform>()->WorldRect();
      EXPECT_GE(r.x, -0.5f) << where << " " << o->Path();
      EXPECT_GE(r.y, -0.5f) << where << " " << o->Path();
      EXPECT_LE(r.x + r.width, size.x + 0.5f) << where << " " << o->Path();
      EXPECT_LE(r.y + r.height, size.y + 0.5f) << where << " " << o->Path();
    }
    Tap(p->buttonRight.get());
    Seconds(0.6f);
    EXPECT_EQ(p->currentSelectCharacterNo, 2) << where;
    // Going back to entry 1 and closing the popup leaves the same starting point for the next
    // window size.
    Tap(p->buttonLeft.get());
    Seconds(0.6f);
    EXPECT_EQ(p->currentSelectCharacterNo, 1) << where;
    Tap(p->buttonClose.get());
    Frames(1);
    EXPECT_EQ(uim()->TopPopup(), nullptr) << where << ": the close button shuts it";
  }
}

// Characters of the table: 1-4 free (owned from the start), 5 an advert character from grade 3,
// 6 from grade 5, 13 a tournament prize.
TEST_F(Skins, TheMiddleCharacterDecidesTheButtonsAndTheCondition) {
  const auto& rows = data::TableManager::instance()->characterList;
  ASSERT_EQ(rows.Find(5)->UnlockGrade, 3);
  ASSERT_EQ(rows.Find(6)->UnlockGrade, 5);
  ASSERT_EQ(rows.Find(13)->AcquireType, static_cast<int>(core::CharacterAcquireType::tournament));
  OpenSkins();
  struct Case {
    const char* what;
    int no, grade;
    const char* buttons;
    std::string condition;
  } cases[] = {
      {"worn", 1, 1, "D", ""},
      {"owned", 2, 1, "S", ""},
      {"advert character below its grade: for sale", 5, 2, "B", "Unlock Grade 3"},
      {"advert character at its grade", 6, 5, "BG", "Unlock Grade 5"},
      {"advert character above its grade", 5, 9, "BG", "Unlock Grade 3"},
      {"tournament prize", 13, 30, "L", rows.Find(13)->Desc},
      {"free character not owned", 4, 30, "L", ""},
  };
  // The profile lost a free character (an old save): it shows locked, with nothing to do.
  auto& owned = user()->userData.characterList;
  std::erase_if(owned, [](const auto& c) { return c.characterNo == 4; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    user()->userData.grade = c.grade;
    list()->RefreshInfo();
    Centre(c.no);
    EXPECT_EQ(Buttons(), c.buttons);
    EXPECT_EQ(Skin(c.no)->textCondition->text, c.condition);
    EXPECT_EQ(Skin(c.no)->selectEnable, std::string(c.buttons).find_first_of("LB") == std::string::npos);
    plat::GameObject* anchor = Skin(c.no)->selectEnable ? Skin(c.no)->characterPosEnable.get()
                                                        : Skin(c.no)->characterPosDisable.get();
    EXPECT_EQ(Skin(c.no)->character->parent(), anchor);
  }
}

TEST_F(Skins, AnAdvertUnlocksOnlyWhenWatchedToTheEnd) {
  user()->userData.grade = 5;
  OpenSkins();
  Centre(6);
  ASSERT_EQ(Buttons(), "BG");

  fake.reachability.reachable = false;
  Tap(popup()->ButtonGet.get());
  EXPECT_EQ(uim()->lastNotice, ui::UIManager::kNoNetwork);
  EXPECT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 0);

  fake.reachability.reachable = true;
  fake.adverts.autoReward = 0;  // closed before its reward
  Tap(popup()->ButtonGet.get());
  EXPECT_TRUE(uim()->loadingShown());
  Seconds(1);
  EXPECT_FALSE(uim()->loadingShown());
  EXPECT_FALSE(user()->GetCharacterInfo(6));
  EXPECT_EQ(Buttons(), "BG") << "the get button stays";

  fake.adverts.autoReward = 1;
  Tap(popup()->ButtonGet.get());
  Seconds(0.4f);
  EXPECT_TRUE(user()->GetCharacterInfo(6));
  EXPECT_EQ(Buttons(), "S");
  EXPECT_TRUE(Skin(6)->selectEnable);
  EXPECT_EQ(Skin(6)->textCondition->text, "");
  EXPECT_FALSE(popup()->getEffect->activeSelf());
  Seconds(0.5f);
  EXPECT_TRUE(popup()->getEffect->activeSelf()) << "the unlock ring half a second later";
  EXPECT_EQ(fake.appEvents.Last("ShowAds")->Param("AdsType"), "GetCharacter");
  EXPECT_EQ(fake.appEvents.Count("ShowAdsFinish"), 1);
  EXPECT_EQ(fake.appEvents.Last("ShowAdsFinish")->Param("AdsType"), "GetCharacter");
}

// The list may move while the advert plays: the character unlocked is the one that was in the
// middle when GET was tapped.
TEST_F(Skins, TheAdvertUnlocksTheCharacterCentredWhenItWasAskedFor) {
  user()->userData.grade = 9;
  OpenSkins();
  Centre(5);
  Tap(popup()->ButtonGet.get());
  ASSERT_TRUE(fake.adverts.DeliverLoad(plat::AdPlacement::RewardVideo, true));
  Centre(7);
  ASSERT_TRUE(fake.adverts.DeliverClose(plat::AdPlacement::RewardVideo, 1));
  Seconds(1);
  EXPECT_TRUE(user()->GetCharacterInfo(5));
  EXPECT_FALSE(user()->GetCharacterInfo(7));
  EXPECT_EQ(Buttons(), "BG") << "the buttons still tell of the character in the middle";
  EXPECT_TRUE(Skin(5)->selectEnable);
}

TEST_F(Skins, OwnedOrTournamentCharactersAskForNoAdvert) {
  user()->userData.grade = 30;
  OpenSkins();
  for (int no : {2, 13}) {
    Centre(no);
    // Called directly because neither character shows a get button: 2 is owned and 13 can only be
    // won. The method itself has to turn them away, even at a grade of 30.
    popup()->OnGet();
    Frames(2);
    EXPECT_FALSE(uim()->loadingShown()) << no;
  }
  EXPECT_EQ(fake.adverts.LoadCount(plat::AdPlacement::RewardVideo), 0);
  EXPECT_FALSE(user()->GetCharacterInfo(13));
}

// A priced character not owned offers BUY with its price in the lock's place; short of gold the
// button is greyed and a tap does nothing; with enough a tap buys it.
TEST_F(Skins, BuyingTakesThePriceAndUnlocks) {
  OpenSkins();
  const int price = data::TableManager::instance()->GetCharacterInfo(5)->Price;
  ASSERT_GT(price, 0);
  ui::UI_PopupSkin* p = popup();
  auto text = [&] { return p->ButtonBuy->GetComponentInChildren<plat::Text>(true)->text; };
  auto greyed = [&] { return !p->ButtonBuy->GetComponent<plat::Button>()->interactable; };
  struct Case {
    const char* what;
    int no, gold;
    const char* buttons;
    bool greyed, unlocked;
  } cases[] = {
      {"too little gold", 5, price - 1, "B", true, false},
      {"a tournament prize is not for sale", 13, 100000, "L", false, false},
      {"enough gold", 5, price + 20, "B", false, true},
      {"already owned", 5, 100000, "S", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    user()->AddGold(c.gold - user()->GetGold());
    Centre(c.no);
    ASSERT_EQ(Buttons(), c.buttons);
    const bool ownedBefore = user()->GetCharacterInfo(c.no) != nullptr;
    if (std::string(c.buttons) == "B") {
      EXPECT_EQ(text(), "BUY " + std::to_string(price));
      EXPECT_EQ(greyed(), c.greyed);
      Tap(p->ButtonBuy.get());
    }
    EXPECT_EQ(user()->GetCharacterInfo(c.no) != nullptr, c.unlocked);
    const bool bought = c.unlocked && !ownedBefore;
    EXPECT_EQ(user()->GetGold(), bought ? c.gold - price : c.gold);
    if (bought) {
      EXPECT_EQ(Buttons(), "S");
    }
  }
}

TEST_F(Skins, SelectingDressesTheLobbyModelAndTheFighter) {
  OpenSkins();
  Centre(3);
  Tap(popup()->ButtonSelectEnable.get());
  EXPECT_EQ(user()->GetSelectCharacter(), 3);
  EXPECT_EQ(uim()->TopPopup(), nullptr) << "the popup closes";
  ASSERT_NE(uim()->Main()->character.get(), nullptr);
  EXPECT_EQ(uim()->Main()->character->name, "Character_03");
  // The fighter changes along with the lobby model, without a new match being started.
  EXPECT_EQ(HumanModel(), "Character_03");
  // A locked character cannot be worn.
  OpenSkins();
  Centre(9);
  // A locked character shows no select button, so the method is called directly and must refuse by
  // itself.
  popup()->OnSelect();
  EXPECT_EQ(user()->GetSelectCharacter(), 3);
}

TEST_F(Skins, TheBadgeTellsOfAnAdvertCharacterWithinReachUntilTheListIsOpened) {
  EXPECT_FALSE(uim()->Main()->skinNotify->activeSelf()) << "grade 1: nothing to get";
  EXPECT_TRUE(uim()->Main()->skinButton->gameObject()->activeSelf());
  user()->userData.grade = 3;
  // Changing the grade in the profile does not touch the badge; the lobby works it out again when
  // it becomes active. Grade 3 is enough for character 5.
  uim()->Main()->OnActive();
  EXPECT_TRUE(uim()->Main()->skinNotify->activeSelf());
  OpenSkins();
  EXPECT_FALSE(uim()->Main()->skinNotify->activeSelf());
}

// Lobby → tournament popup → play the last round → claim the character (presented by the
// new-character popup) → skin popup → select it → the next match is played in it.
TEST_F(Skins, ACharacterWonInTheTournamentIsWornInTheNextMatch) {
  auto* gm = flow::GameManager::instance();
  auto* tables = data::TableManager::instance();
  const int last = tables->GetMaxTournamentRound();
  ASSERT_TRUE(gm->IsOpenTournament());
  user()->SetCurrentTournamentRound(last);
  user()->SetTournamentRewardStep(2);
  const int prize = tables->GetTournamentRewardInfo(2)->RewardItem;
  ASSERT_EQ(tables->GetCharacterInfo(prize)->AcquireType, static_cast<int>(core::CharacterAcquireType::tournament));

  Tap(uim()->Main()->tournamentButton->gameObject());
  auto* tournament = uim()->Popup_Tournament->GetComponent<ui::UI_PopupTournament>();
  Tap(tournament->round.at(static_cast<size_t>(last - 1))->buttonEnable.get());
  WinMatch();
  auto* play = match::GamePlayManager::instance();
  play->OnNext();
  Frames(2);
  ASSERT_EQ(uim()->TopPopup(), uim()->Popup_Tournament.get());
  Tap(tournament->buttonRewardEnable.get());
  EXPECT_TRUE(user()->GetCharacterInfo(prize));
  // The new character is presented; NEXT leaves it for the tournament popup, which closes.
  ASSERT_EQ(uim()->TopPopup(), uim()->Popup_GetSkin.get());
  Tap(uim()->Popup_GetSkin->GetComponent<ui::UI_PopupGetSkin>()->buttonNext.get());
  ASSERT_EQ(uim()->TopPopup(), uim()->Popup_Tournament.get());
  Tap(tournament->buttonClose.get());
  ASSERT_EQ(uim()->TopPopup(), nullptr);
  EXPECT_TRUE(uim()->Main()->skinNotify->activeSelf()) << "the badge tells of the new character";

  OpenSkins();
  while (popup()->currentSelectCharacterNo < prize) {
    Tap(popup()->buttonRight.get());
    Seconds(0.6f);
  }
  ASSERT_EQ(popup()->currentSelectCharacterNo, prize);
  ASSERT_EQ(Buttons(), "S");
  Tap(popup()->ButtonSelectEnable.get());
  const std::string model = "Character_" + std::to_string(prize);

  gm->StartGame(GameMode::normal);
  ASSERT_TRUE(RunUntil([&] { return play->IsGameStart(); }, 10));
  EXPECT_EQ(HumanModel(), model);
  EXPECT_EQ(user()->GetSelectCharacter(), prize);
}

}  // namespace
