/*
 * Turns sound types and item types into clips and plays them on the scene's audio device, or on a
 * silent one when the scene has none. BuildSoundList opens the two sources and files the checked
 * entries in listed_; ClipFor moves an entry from there to soundListDic when its type is first
 * needed, reading through Load, which caches by path. LoadMatchSounds does that work ahead of
 * play. ApplyOutput alone pauses or resumes the device, from the sound switch and the background
 * flag. Game events enter through the static calls, which do nothing when Find gives no manager.
 */
#include "presentation/SoundManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/UserDataManager.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"

namespace presentation {

namespace {

// Both lookups walk this table, so a sound type without an entry here cannot be named in soundList
// and shows as "?" in the log.
constexpr std::array<std::pair<std::string_view, EffectSoundType>, 14> kSoundTypes{{
    {"cut", EffectSoundType::cut},       {"gameend", EffectSoundType::gameend}, {"hop", EffectSoundType::hop},
    {"hit", EffectSoundType::hit},       {"hitFull", EffectSoundType::hitFull}, {"bump", EffectSoundType::bump},
    {"splash", EffectSoundType::splash}, {"pickup", EffectSoundType::pickup},   {"countdown", EffectSoundType::countdown},
    {"fight", EffectSoundType::fight},   {"win", EffectSoundType::win},         {"lose", EffectSoundType::lose},
    {"coins", EffectSoundType::coins},   {"tap", EffectSoundType::tap},
}};

// Indexed by the ItemType value, so the order must follow that enum: value 2 gives "glove".
constexpr std::array<std::string_view, 11> kItemNames{"bat",  "wing",     "glove",  "missile", "shield",   "mine",
                                                      "palm", "fireball", "rocket", "jump",    "boomerang"};

std::string_view SoundTypeName(EffectSoundType t) {
  for (auto& [name, type] : kSoundTypes)
    if (type == t) return name;
  return "?";
}

// `then` is taken by value because the coroutine frame keeps its own copy; a reference to the
// caller's temporary would dangle after the wait.
plat::Routine AfterSeconds(float seconds, std::function<void()> then) {
  co_await plat::WaitForSecondsRealtime{seconds};
  then();
}

}  // namespace

std::optional<EffectSoundType> SoundManager::SoundTypeFromName(std::string_view name) {
  for (auto& [n, type] : kSoundTypes)
    if (n == name) return type;
  return std::nullopt;
}

void SoundManager::Serialize(plat::Fields& f) {
  f("BGSound", BGSound)("BGVolume", BGVolume)("EffectVolume", EffectVolume)("soundList", soundList)(
      "weaponSoundList", weaponSoundList)("coinsDelay", coinsDelay);
}

plat::AudioDevice& SoundManager::device() {
  plat::Services* s = scene() ? scene()->services() : nullptr;
  return s && s->audio ? *s->audio : silent_;
}

void SoundManager::Awake() {
  SceneSingleton::Awake();
  if (instance() != this) return;
  BuildSoundList();
}

void SoundManager::BuildSoundList() {
  if (built_) return;
  built_ = true;
  plat::AudioDevice& out = device();
  BGPlayer = out.CreateSource("music");
  EffectPlayer = out.CreateSource("effects");
  out.SetVolume(BGPlayer, BGVolume);
  out.SetVolume(EffectPlayer, EffectVolume);
  for (const SoundInfo& info : soundList) {
    const auto type = SoundTypeFromName(info.type);
    if (!type) {
      plat::Error("soundList: \"{}\" is no sound type; its clip {} is left out", info.type, info.clip);
      continue;
    }
    if (listed_.count(*type)) {
      plat::Error("soundList: the sound type {} is listed twice; the first clip stays", info.type);
      continue;
    }
    listed_.emplace(*type, info);
  }
  ApplyOutput();
}

const plat::ClipPtr* SoundManager::ClipFor(EffectSoundType type) {
  if (auto it = soundListDic.find(type); it != soundListDic.end()) return &it->second;
  auto listed = listed_.find(type);
  if (listed == listed_.end()) return nullptr;
  // The entry leaves listed_ before the load, so a clip that fails is not tried again and the loop
  // in LoadMatchSounds ends. It is moved to a local first because erase destroys it.
  const SoundInfo info = std::move(listed->second);
  listed_.erase(listed);
  plat::ClipPtr clip = Load(info.clip);
  if (!clip) return nullptr;
  if (info.volume != clip->gain) {
    // A clip shared by two sound types at two gains: each type plays its own copy.
    auto own = std::make_shared<plat::AudioClip>(*clip);
    // Set on the copy, so the clip cached in loaded_ keeps its gain for other users. A listed
    // volume of 1.5 plays at gain 1.
    own->gain = std::clamp(info.volume, 0.0f, 1.0f);
    clip = std::move(own);
  }
  return &soundListDic.emplace(type, std::move(clip)).first->second;
}

plat::ClipPtr SoundManager::Load(const std::string& path) {
  if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
  plat::ClipPtr clip;
  plat::Resources* res = scene() ? scene()->resources() : nullptr;
  const auto file = res ? res->Resolve(path + ".wav") : std::nullopt;
  std::string error = res ? "the path leaves the game data folder" : "no game data folder";
  if (file) clip = plat::LoadWav(*file, path, &error);
  if (!clip) plat::Error("sound clip {} is missing: {}", path, error);
  // A failed load is stored as null too, so the next request for the path gets null without
  // reading or logging again.
  loaded_.emplace(path, clip);
  return clip;
}

void SoundManager::PlayBGSND() {
  // Where nothing is heard the music is not decoded for the lobby: the match start does it.
  if (!BGClip && !device().audible()) return;
  if (!BGClip && !BGSound.empty()) BGClip = Load(BGSound);
  if (!BGClip) {
    plat::Warn("no background music to play");
    return;
  }
  device().Play(BGPlayer, BGClip, true);
}

void SoundManager::PlayerSND(EffectSoundType type) {
  const plat::ClipPtr* clip = ClipFor(type);
  if (!clip) {
    // insert reports true only for a type not yet in the set, so a missing sound that is asked for
    // often logs once.
    if (reported_.insert(type).second) plat::Error("no sound clip for the sound type {}", SoundTypeName(type));
    return;
  }
  device().PlayOneShot(EffectPlayer, *clip);
}

void SoundManager::SetWeaponSound(const std::string& sound) { WeaponEffectSound = Load(sound); }

void SoundManager::PlayerWeaponSND() { PlayerWeaponSND(WeaponEffectSound); }

void SoundManager::PlayerWeaponSND(const plat::ClipPtr& clip) {
  if (clip) device().PlayOneShot(EffectPlayer, clip);
}

void SoundManager::PlayItemSND(core::ItemType type) {
  const auto index = static_cast<size_t>(type);
  // A negative value would wrap to a huge index and be refused here as well.
  if (index >= kItemNames.size()) return;
  // The first entry for the item wins. An item without one plays nothing and leaves the previous
  // weapon sound in place.
  for (const WeaponSoundInfo& w : weaponSoundList)
    if (w.item == kItemNames[index]) {
      SetWeaponSound(w.clip);
      PlayerWeaponSND();
      return;
    }
}

void SoundManager::LoadMatchSounds() {
  while (!listed_.empty()) ClipFor(listed_.begin()->first);
  if (!BGClip && !BGSound.empty()) BGClip = Load(BGSound);
  // The results are dropped on purpose: the calls fill loaded_, where SetWeaponSound later finds
  // the clips.
  for (const WeaponSoundInfo& w : weaponSoundList) Load(w.clip);
}

void SoundManager::PlayResultSND(EffectSoundType jingle, int gold) {
  PlayerSND(jingle);
  if (gold > 0) StartRoutine(AfterSeconds(coinsDelay, [this] { PlayerSND(EffectSoundType::coins); }));
}

bool SoundManager::IsSoundOn() const {
  return !data::UserDataManager::CheckInstance() || data::UserDataManager::instance()->GetSoundState() == 0;
}

void SoundManager::SetSoundOn(bool on) {
  data::UserDataManager::instance()->SetSoundState(on ? 0 : 1);
  ApplyOutput();
}

void SoundManager::ApplyOutput() {
  const bool pause = background_ || !IsSoundOn();
  plat::AudioDevice& out = device();
  // This runs every frame through Update, so the device is told only when the state changes.
  if (out.paused() != pause) out.SetPaused(pause);
}

// The profile may change the switch at any time (it loads after start, a screen sets it).
void SoundManager::Update() { ApplyOutput(); }

void SoundManager::OnApplicationPause(bool paused) {
  // Kept apart from the sound switch, so coming back to the front does not turn on a sound the
  // player switched off.
  background_ = paused;
  ApplyOutput();
}

void SoundManager::Play(EffectSoundType type) {
  if (SoundManager* s = Find()) s->PlayerSND(type);
}

void SoundManager::PlayItem(core::ItemType type) {
  if (SoundManager* s = Find()) s->PlayItemSND(type);
}

void SoundManager::PlayResult(EffectSoundType jingle, int gold) {
  if (SoundManager* s = Find()) s->PlayResultSND(jingle, gold);
}

}  // namespace presentation
