#include "src/platform/ads/AdsHolder.h"

#include "engine/core/Log.h"
#include "src/audio/AudioManager.h"

namespace kindwater {

void AdsHolder::Init() { kw::Log::Info("准备请求广告追踪权限"); }

void AdsHolder::QuietMusic() {
    if (AudioManager* audio = AudioManager::Instance()) audio->TempMuteMusic();
}

void AdsHolder::MusicBack() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    // The mute was the advert's: later track changes play again.
    audio->muteMusic = false;
    audio->RevertMuteMusicFade();
}

}  // namespace kindwater
