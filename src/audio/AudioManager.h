#pragma once
#include "src/core/Manager.h"

namespace kindwater {

// Music and sound effects; the root drives it every frame.
class AudioManager : public Manager<AudioManager> {
public:
    void OnUpdate(float /*deltaTime*/) {}
    void SetAudioVolume(float f) { m_audioVolume = f; }
    void SetMusicVolume(float f) { m_musicVolume = f; }
    float AudioVolume() const { return m_audioVolume; }
    float MusicVolume() const { return m_musicVolume; }

private:
    float m_audioVolume = 1;
    float m_musicVolume = 1;
};

}  // namespace kindwater
