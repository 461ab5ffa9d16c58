// The game's sound: the background music on one source, one-shot sounds on another, and the
// weapon sound of the item in use. Which event plays which clip is scene data (the sound piece
// of the game scene): `soundList` maps each sound type to a clip, `weaponSoundList` each item
// to its use clip. The output follows the player's sound switch (the profile's `soundState`,
// 0 = on) and is paused while the game is in the background.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"
#include "core/singleton.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/template.h"

namespace presentation {

class SoundManager : public core::SceneSingleton<SoundManager> {
  BRAWLER_COMPONENT(SoundManager)
 public:
  // The one-shot sounds. In data they are named as here ("hitFull").
  enum class EffectSoundType : int {
    cut = 0, gameend, hop, hit, hitFull, bump, splash, pickup, countdown, fight, win, lose, coins, tap
  };
  static std::optional<EffectSoundType> SoundTypeFromName(std::string_view name);

  struct SoundInfo {
    std::string type;  // an EffectSoundType name
    std::string clip;  // resource path of the clip ("Sounds/Hit")
    float volume = 1;  // the voice's gain in the mix, so frequent or heavy sounds leave headroom
    void Serialize(plat::Fields& f) { f("type", type)("clip", clip)("volume", volume); }
  };
  struct WeaponSoundInfo {
    std::string item;  // an item type name ("bat")
    std::string clip;
    void Serialize(plat::Fields& f) { f("item", item)("clip", clip); }
  };

  std::string BGSound;  // resource path of the music loop
  float BGVolume = 0.5f;
  float EffectVolume = 1;
  std::vector<SoundInfo> soundList;
  std::vector<WeaponSoundInfo> weaponSoundList;
  // Seconds between the result's win or lose sound and the coins of its reward.
  float coinsDelay = 1.2f;

  // The clips of the sound types decoded so far: each on its first play, all at a match start.
  std::map<EffectSoundType, plat::ClipPtr> soundListDic;
  plat::ClipPtr BGClip;
  plat::ClipPtr WeaponEffectSound;
  plat::AudioDevice::Source BGPlayer = -1;
  plat::AudioDevice::Source EffectPlayer = -1;

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Plays the music, looping, on the music source (decoded on its first play).
  void PlayBGSND();
  // Plays the clip registered for `type` once on the one-shot source.
  void PlayerSND(EffectSoundType type);
  // Loads the clip at resource path `sound` as the weapon sound.
  void SetWeaponSound(const std::string& sound);
  void PlayerWeaponSND();
  void PlayerWeaponSND(const plat::ClipPtr& clip);
  // The use sound of an item (its clip in `weaponSoundList`) as the weapon sound, played.
  void PlayItemSND(core::ItemType type);
  // Decodes every clip a match plays ahead (at a match start: the game events' clips and the
  // items'), so play never waits on a file and a missing or broken clip is told then.
  void LoadMatchSounds();
  // The result's sound (win, lose or the end whistle), then the coins when gold was paid.
  void PlayResultSND(EffectSoundType jingle, int gold);

  // The sound switch: stored in the profile and applied at once.
  bool IsSoundOn() const;
  void SetSoundOn(bool on);

  // For the places that raise game events: play through the scene's manager when there is one
  // (a bare test scene may have none), without creating it.
  static void Play(EffectSoundType type);
  static void PlayItem(core::ItemType type);
  static void PlayResult(EffectSoundType jingle, int gold);
  static void PlayTap() { Play(EffectSoundType::tap); }

  plat::AudioDevice& device();

 private:
  // Checks the sound list and notes each type's clip; the clips are decoded when first needed.
  void BuildSoundList();
  // The clip of `type`, decoded on the first call; null when it has none or it cannot be read.
  const plat::ClipPtr* ClipFor(EffectSoundType type);
  // The clip at a resource path, loaded once; a missing or unreadable clip is logged once and
  // answers null.
  plat::ClipPtr Load(const std::string& path);
  // Output paused unless the switch is on and the game is in front.
  void ApplyOutput();

  bool built_ = false;
  bool background_ = false;
  std::map<std::string, plat::ClipPtr> loaded_;
  std::map<EffectSoundType, SoundInfo> listed_;  // the types whose clip is not decoded yet
  std::set<EffectSoundType> reported_;  // types whose missing clip was already logged
  plat::NullAudioDevice silent_;        // when the scene's services bring no device
};

using EffectSoundType = SoundManager::EffectSoundType;

}  // namespace presentation
