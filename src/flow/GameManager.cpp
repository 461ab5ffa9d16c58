/*
 * Runs the game outside the match: it starts the services, checks the data, loads the profile,
 * then moves between lobby and match and keeps the tournament clock. Start hands over to a
 * table-loading callback, which either records faults and quits or finishes start-up in a fixed
 * order: profile, screens, stage, tournament check. Ending a game goes through the interstitial
 * rule first, and the lobby is restored in its callback. The tournament state is rebuilt from the
 * round and start time in the user data, so opening or finishing one has to write them there.
 */
#include "flow/GameManager.h"

#include <cmath>

#include "arena/StageDataCheck.h"
#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "core/UIMessage.h"
#include "data/TableDataCheck.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/CameraController.h"
#include "fighters/CharacterDataCheck.h"
#include "flow/FlowScreens.h"
#include "match/GamePlayManager.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/template.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"
#include "presentation/SoundManager.h"
#include "services/AdManager.h"
#include "services/AdNetworkClient.h"
#include "services/AnalyticsReporter.h"
#include "services/SocialSdkInit.h"

namespace flow {

using core::GameMode;

void GameManager::Serialize(plat::Fields& f) {
  f("adsShowInterval", adsShowInterval)("notificationTitle", notificationTitle)(
      "notificationMessage", notificationMessage);
}

void GameManager::Awake() {
  SceneSingleton::Awake();
  // A second instance stops here, so it does not register itself as the answerer for the flow
  // interfaces.
  if (Find() != this) return;
  core::Answerer<core::GameFlowState>::Set([]() -> core::GameFlowState* { return Find(); });
  core::Answerer<match::MatchFlow>::Set([]() -> match::MatchFlow* { return Find(); });
}

void GameManager::Start() {
  plat::Info("start-up: target frame rate 60");
  scene()->time().targetFrameRate = 60;

  plat::Info("start-up: social SDK and adverts");
  services::SocialSdkInit::instance()->InitSocialSdk();
  services::AdManager::instance()->InitAds();

  if (auto* store = services().settings) {
    // Zero means not stored yet, so later starts keep the first value; reminders take their time
    // of day from it.
    if (store->GetInt("FirstRunTime", 0) == 0) {
      store->SetInt("FirstRunTime", core::TimeManager::GetCurrentTime());
      plat::Info("start-up: first run, FirstRunTime stored");
    }
  }

  // Every template the game builds is checked once, before anything is built from one.
  if (auto* res = scene()->resources()) templateFaults_ = res->CheckAllTemplates({"Prefabs", "Scenes"});

  // The template check has to come first, because both callbacks begin their fault list with
  // templateFaults_.
  data::TableManager::instance()->LoadGameTable([this] { OnTablesLoaded(); },
                                                [this](const std::string& m) { OnTablesFailed(m); });
}

void GameManager::OnTablesFailed(const std::string&) {
  std::vector<std::string> faults = templateFaults_;
  const auto& tables = data::TableManager::instance()->failures();
  faults.insert(faults.end(), tables.begin(), tables.end());
  StopStartup(faults);
}

void GameManager::StopStartup(const std::vector<std::string>& faults) {
  // Broken data would make every rule read wrong numbers: stop safely, one message per fault.
  startupFaults_ = faults;
  startupError_.clear();
  for (const std::string& f : faults) {
    plat::Error("start-up stopped: {}", f);
    // The newline goes in front of each fault but the first, so faults "a" and "b" become two
    // lines with no blank one.
    startupError_ += (startupError_.empty() ? "" : "\n") + f;
  }
  scene()->RequestQuit();
}

void GameManager::OnTablesLoaded() {
  // The tables must fit the templates: a level past a fighter's tuning array, a character
  // without a model or a stage that cannot be built would play wrong without a word. Those
  // checks build from the templates, so they wait for sound ones.
  std::vector<std::string> faults = templateFaults_;
  for (std::string& p : data::CheckTableData()) faults.push_back(std::move(p));
  if (faults.empty()) {
    if (auto p = fighters::CheckFighterData()) faults.push_back(*p);
    if (auto p = arena::CheckStageData()) faults.push_back(*p);
  }
  // Reads nothing but the configured hours, so it runs even when earlier checks failed and its
  // fault joins the same list.
  if (auto p = CheckRefreshHours(core::GameConfig::instance()->tournamentRefreshTime)) faults.push_back(*p);
  data::TableManager::instance()->ForgetRowsRead();  // the checks are done with them
  if (!faults.empty()) {
    // Leaving here keeps the profile unloaded and startupFinished_ false.
    StopStartup(faults);
    return;
  }
  plat::Info("start-up: tables loaded; loading the profile");
  auto* user = data::UserDataManager::instance();
  user->Load();
  plat::Info("start-up: preparing the screens");
  if (auto* screens = Screens()) screens->InitUI();
  // A save that could not be read (or kept) is told once the lobby is up, in a message the
  // player closes: shown now, it would sit behind the loading screen.
  if (user->profileRecovered()) plat::Warn("{}", user->profileRecoveredMessage());
  user->CheckDayLogin();
  StartRoutine(core::ShowWait(10.0f, [] { services::AdNetworkClient::instance()->SetUseBanner(true); }));
  auto* play = match::GamePlayManager::instance();
  play->InitLoadStage();
  play->SetMyCharacter(user->GetSelectCharacter());
  if (auto* screens = Screens()) {
    screens->ShowGrade(user->GetGrade(), user->GetExp());
    screens->ShowNickName(user->GetNickName());
  }
  // Comes after the profile load and InitUI, since it reads the saved round and start time and may
  // switch the lobby tile at once.
  CheckTournamentTime();
  // Set last: Update holds back its store notice and recovery message until this is true.
  startupFinished_ = true;
  plat::Info("start-up: finished");
}

void GameManager::FinishInitLoading() {
  presentation::SoundManager::instance()->PlayBGSND();
}

void GameManager::Update() {
  // Progress that cannot be saved is told once, on screen, as soon as the screens are up.
  FlowScreens* screens = Screens();
  if (startupFinished_)
    if (auto notice = data::UserDataManager::instance()->TakeStoreNotice())
      if (screens) screens->ShowNotice(*notice);
  if (startupFinished_ && screens && screens->LobbyShown())
    if (auto* user = data::UserDataManager::instance(); user->profileRecovered()) {
      screens->ShowMessage("Your progress", user->profileRecoveredMessage());
      // Clearing the message keeps it from being shown again on the next frame.
      user->ClearProfileRecoveredMessage();
    }
  adsCheckTime += time().deltaTime;
  // The cast drops the fraction: with an interval of 30, 30.9 seconds counts as 30 and is not
  // enough, so the flag is raised at 31. It then stays up until an interstitial is shown.
  if (static_cast<int>(adsCheckTime) > adsShowInterval) {
    adsShowFlag = true;
    adsCheckTime = 0;
  }
}

void GameManager::StartGame(GameMode gameMode) {
  currentGameMode = gameMode;
  plat::Info("StartGame {}", core::GameModeName(gameMode));
  if (auto* screens = Screens()) screens->StartPlay();
  if (auto* hud = match::Hud()) hud->InitPlay();
  match::GamePlayManager::instance()->StartGame();
  services::AnalyticsReporter::instance()->CustomEvent("StartGame");
}

void GameManager::ShowInterstitialAds(std::function<void()> finish) {
  auto* user = data::UserDataManager::instance();
  // Spares newcomers: normal mode needs three counted games and stage mode needs stage 3 before
  // adverts show. Tournament games have no such grace.
  const bool skip = (currentGameMode == GameMode::normal && user->GetGameCount() < 3) ||
                    (currentGameMode == GameMode::stage && user->GetStageNo() < 3);
  auto* reach = services().reachability;
  const bool online = reach && reach->IsReachable();
  if (online && adsShowFlag && !adsRewardShowFlag && !skip) {
    // Both are reset before showing, so the next interstitial has to wait a full interval again.
    adsCheckTime = 0;
    adsShowFlag = false;
    plat::Info("interstitial shown");
    services::AdManager::instance()->ShowInterstitial([finish](int) {
      if (finish) finish();
    });
    return;
  }
  adsRewardShowFlag = false;  // one skipped occasion consumes it, whatever the reason
  if (finish) finish();
}

void GameManager::EndGame() {
  // The whole return to the lobby sits in the callback, so it waits for the advert when one shows
  // and runs at once when none does.
  ShowInterstitialAds([this] {
    FlowScreens* screens = Screens();
    if (screens) screens->EndPlay();
    match::GamePlayManager::instance()->InitLoadStage();
    if (screens && currentGameMode == GameMode::tournament) screens->OnOpenPopupTournament();
    if (screens && currentGameMode == GameMode::stage) screens->CheckRate();
    if (openTournament && data::UserDataManager::instance()->GetCurrentTournamentRound() == 1)
      if (screens) screens->SetTournamentEnable(true);
    fighters::CameraController::instance()->ChangeCameraPosition(core::CameraPage::lobby);
    plat::Info("back in the lobby");
  });
}

void GameManager::CheckNewModeUnlock(int prevGrade) {
  const int grade = data::UserDataManager::instance()->GetGrade();
  // Needs both a change and an exact match: with an unlock grade of 5, going from 4 to 5 announces
  // the mode, while another game at 5 does not.
  if (grade != prevGrade && grade == core::GameConfig::instance()->UnlockGradeStageMode)
    if (auto* screens = Screens()) screens->SetNewModeUnlock(GameMode::stage);
}

void GameManager::OnApplicationPause(bool paused) {
  auto* notes = services().notifications;
  if (paused) {
    // Going to the background is when reminders are reserved, if the player allows them.
    if (data::UserDataManager::instance()->GetNotificationState()) ReserveNotificationMessage();
    return;
  }
  if (notes) notes->CancelAll();
  // The day may have changed while the game was in the background, with no new start-up to notice
  // it.
  data::UserDataManager::instance()->CheckDayLogin();
}

void GameManager::ReserveNotificationMessage() {
  auto& s = services();
  if (!s.notifications || !s.settings) return;
  // Clears earlier reminders first, so repeated trips to the background do not stack up
  // duplicates.
  s.notifications->CancelAll();
  const int first = s.settings->GetInt("FirstRunTime", 0);
  if (first <= 0) return;
  const int t = first % 86400;
  const int r = core::TimeManager::GetNextDayRemainTime();
  for (int day = 0; day < 3; ++day) {
    plat::Notification n;
    n.title = notificationTitle;
    n.message = notificationMessage;
    // Time left today plus the first run's time of day lands on that same time tomorrow, ten
    // seconds late. With a first run at 09:00 (t = 32400) and now 20:00 (r = 14400), the first is
    // due in 46810 seconds, at 09:00:10; the other two follow a day apart.
    n.dueInSeconds = t + r + 10 + 86400.0 * day;
    n.red = 0;
    n.green = 0.6f;
    n.blue = 1;
    s.notifications->Schedule(n);
  }
}

// ---- tournament schedule ----

namespace {
// Finds the first refresh hour strictly later than the given second of the day, or -1; the list
// must be ascending. With hours 8, 16, 24, 10:00 gives index 1, and exactly 16:00 gives 2, because
// an hour just reached counts as passed.
int FirstIndexAfter(const std::vector<int>& hours, int secondsOfDay) {
  for (size_t e = 0; e < hours.size(); ++e)
    if (secondsOfDay < hours[e] * 3600) return static_cast<int>(e);
  return -1;
}
}  // namespace

std::optional<std::string> GameManager::CheckRefreshHours(const std::vector<int>& hours) {
  if (hours.empty()) return std::string("the tournament refresh hours (tournamentRefreshTime) are empty");
  for (size_t e = 0; e < hours.size(); ++e) {
    // 24 is allowed because it stands for the end of the day: 86400 is later than any second of
    // the day.
    if (hours[e] < 0 || hours[e] > 24)
      return fmt::format("tournament refresh hour {} is {}: hours run from 0 to 24", e, hours[e]);
    if (e > 0 && hours[e] <= hours[e - 1])
      return fmt::format("the tournament refresh hours are not in ascending order at entry {} ({} after {})", e,
                         hours[e], hours[e - 1]);
  }
  return std::nullopt;
}

void GameManager::OpenNewTournament() {
  openTournament = true;
  auto* user = data::UserDataManager::instance();
  // Round 1 marks a tournament under way, and the start time is what CheckTournamentTime later
  // compares with the refresh hours.
  user->SetCurrentTournamentRound(1);
  user->SetStartTournamentTime(core::TimeManager::GetCurrentTime());
}

void GameManager::CheckTournamentTime() {
  auto* user = data::UserDataManager::instance();
  FlowScreens* main = Screens();
  const int round = user->GetCurrentTournamentRound();
  if (round > data::TableManager::instance()->GetMaxTournamentRound()) {
    openTournament = false;
    return;
  }
  const int start = user->GetStartTournamentTime();
  const int now = core::TimeManager::GetCurrentTime();
  const int startDay = start / 86400;
  const int today = core::TimeManager::GetCurrentDay();
  // A start on an earlier day means a refresh was passed since, so the hours need no comparing.
  if (startDay < today) {
    OpenNewTournament();
    if (main) main->SetTournamentEnable(true);
    return;
  }
  const int tod = now % 86400;
  float wait = 0;
  const auto& hours = core::GameConfig::instance()->tournamentRefreshTime;
  if (startDay == today) {
    const int d = FirstIndexAfter(hours, start % 86400);
    const int i = FirstIndexAfter(hours, tod);
    // A smaller index for the start means a refresh hour lies between it and now. With hours 8,
    // 16, 24 and now 10:00 (index 1), a start at 07:00 (index 0) opens a new tournament; a start
    // at 09:00 (index 1) does not, and the wait becomes 57600 - 36000 = 21600 seconds.
    if (d < i) {
      OpenNewTournament();
      if (main) main->SetTournamentEnable(true);
      return;
    }
    // The refresh hours always end with 24, so a later hour exists; without one, wait a day.
    wait = i >= 0 ? static_cast<float>(hours[i] * 3600 - tod) : static_cast<float>(86400 - tod);
  }
  // Round 0 means none is under way, so the wait is counted down; any other round that gets this
  // far resumes as open.
  if (round == 0) {
    openTournament = false;
    StartTournamentCountdown(wait);
    return;
  }
  openTournament = true;
  if (round == 1 && main) main->SetTournamentEnable(true);
}

void GameManager::FinishTournament() {
  openTournament = false;
  // Overwrites the opening time with the finish, so a later check looks for refresh hours passed
  // since the finish.
  data::UserDataManager::instance()->SetStartTournamentTime(core::TimeManager::GetCurrentTime());
  const int tod = core::TimeManager::GetCurrentTime() % 86400;
  const auto& hours = core::GameConfig::instance()->tournamentRefreshTime;
  const int i = FirstIndexAfter(hours, tod);
  StartTournamentCountdown(i >= 0 ? static_cast<float>(hours[i] * 3600 - tod) : static_cast<float>(86400 - tod));
}

void GameManager::RefreshTournament() {
  OpenNewTournament();
  FlowScreens* screens = Screens();
  if (screens) {
    screens->SetTournamentInfo();
    screens->RefreshTournamentPopup();
  }
  // A countdown left running would open another tournament when it ended and put the round back to
  // 1.
  StopRoutine(startTournamentCo);
  if (screens) screens->SetTournamentEnable(true);
}

void GameManager::StartTournamentCountdown(float seconds) {
  // Replaces any earlier countdown, so two cannot run side by side and both open a tournament.
  StopRoutine(startTournamentCo);
  startTournamentCo = StartRoutine(TournamentCountdown(seconds));
}

plat::Routine GameManager::TournamentCountdown(float seconds) {
  // The countdown aims at a moment of the wall clock, so it cannot drift from the refresh hour
  // however the frames ran (or how long the game sat in the background).
  const double target = core::TimeManager::GetCurrentTimeExact() + seconds;
  float remain = seconds;
  tournamentRemainTime = seconds;
  FlowScreens* screens = Screens();
  auto* bus = core::UIMessageProcess::instance();
  int shown = static_cast<int>(remain);
  core::UIMessage msg;
  msg.messageID = core::UIMessageDefine::UpdateTournamentTime;
  msg.param1 = shown;
  bus->ProcessMessage(msg);
  if (screens) screens->SetTournamentEnable(false);
  while (shown > 0) {
    co_await plat::WaitForSecondsRealtime{0.0166666f};  // real time: a paused match does not stop it
    remain = static_cast<float>(target - core::TimeManager::GetCurrentTimeExact());
    const int whole = static_cast<int>(std::floor(remain));
    // The bus hears of whole-second changes, not of every wake-up: going from 12.4 to 12.1 sends
    // nothing, 11.9 sends 11. After a long sleep the value may jump several seconds at once.
    if (whole != shown) {
      shown = whole;
      tournamentRemainTime = remain;
      msg.param1 = whole;
      bus->ProcessMessage(msg);
    }
  }
  OpenNewTournament();
  if (screens) {
    screens->SetTournamentInfo();
    screens->SetTournamentEnable(true);
    screens->RefreshTournamentPopup();
  }
  // The routine is about to end, so the handle is dropped rather than left pointing at a finished
  // countdown.
  startTournamentCo = {};
}

}  // namespace flow
