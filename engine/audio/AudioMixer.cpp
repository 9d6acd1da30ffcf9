/*
 * Keeps the table of voices and their clocks, and leaves the actual sound to the Backend hooks of
 * a subclass. Play() clears finished voices, fills in a Voice, applies the one-shot limit and
 * stores the voice once BackendStart() accepts it. Later calls look the id up through Find(),
 * which hides a voice that BackendAlive() says is over, so a stale id reads as no voice. Positions
 * are computed from the unscaled clock and startedAt, not counted up frame by frame.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/DummyAudioMixer.h"
#include "engine/audio/SdlAudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kw {
namespace {
// Never destroyed at exit: sources torn down by other statics may still stop their voices.
std::unique_ptr<AudioMixer>& Current() {
    static auto* mixer = new std::unique_ptr<AudioMixer>();
    return *mixer;
}
bool g_forceDummy = false;
// Shared by every mixer, so a voice id kept across a mixer change never names a new voice.
AudioMixer::VoiceId g_nextVoice = 1;

// Returns a mixer on every path, which Instance() relies on when it dereferences the result.
std::unique_ptr<AudioMixer> Choose() {
    if (g_forceDummy) return std::make_unique<DummyAudioMixer>();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) {
        Log::Info("Audio: SDL_AUDIODRIVER is dummy, playing silently");
        return std::make_unique<DummyAudioMixer>();
    }
    std::string error;
    if (auto sdl = SdlAudioMixer::Open(error)) return sdl;
    Log::Info("Audio: no sound device (", error, "), playing silently");
    return std::make_unique<DummyAudioMixer>();
}

// The granule position of the last Ogg page is the stream's length in sample frames.
long OggSamples(const std::string& b) {
    // Shorter data cannot hold a page header, and the subtraction below would wrap around.
    if (b.size() < 27) return 0;
    // Scans backwards, testing before the decrement so that offset 0 is tried too. With 100 bytes
    // the first offset is 73, where 27 bytes remain, so the reads up to at + 13 stay inside.
    for (size_t at = b.size() - 27 + 1; at-- > 0;) {
        if (b.compare(at, 4, "OggS") != 0) continue;
        uint64_t granule = 0;
        // The granule is little-endian from byte 6 of the page: bytes 44 AC followed by zeros
        // (hex) give 44100.
        for (int i = 0; i < 8; ++i) granule |= static_cast<uint64_t>(static_cast<unsigned char>(b[at + 6 + i])) << (8 * i);
        if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
        return static_cast<long>(granule);
    }
    return 0;
}
}  // namespace

AudioMixer::~AudioMixer() = default;

// The reference dies with the mixer in Shutdown() or ForceDummy(), so fetch it anew instead of
// keeping it.
AudioMixer& AudioMixer::Instance() {
    auto& mixer = Current();
    if (!mixer) mixer = Choose();
    return *mixer;
}

void AudioMixer::ForceDummy(bool force) {
    g_forceDummy = force;
    Current().reset();
    if (force) Current() = std::make_unique<DummyAudioMixer>();
}

void AudioMixer::Shutdown() { Current().reset(); }

// A stored length wins. Otherwise an Ogg stream with granule 88200 at 44100 Hz gives 2 seconds,
// and what cannot be measured gives 0.
float AudioMixer::ClipLength(const AudioClip& clip) {
    if (clip.length() > 0) return clip.length();
    if (clip.format() == AudioClip::Format::Ogg && clip.frequency() > 0)
        return static_cast<float>(OggSamples(clip.bytes())) / static_cast<float>(clip.frequency());
    return 0;
}

AudioMixer::VoiceId AudioMixer::Play(const AudioClip& clip, float volume, bool loop) {
    // A voice that simply runs out stays in the table until this call or its own Stop(). Clearing
    // it first also hands its channel back before the backend looks for one.
    Purge();
    Voice v;
    v.length = ClipLength(clip);
    v.loop = loop;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.startedAt = kw::Time::unscaledTime();
    // The slot fills the high half and the generation the low half: slot 5, generation 2 is
    // 0x0000000500000002. A new clip in a reused slot therefore gets its own limit.
    v.clip = static_cast<uint64_t>(clip.InstanceId()) << 32 | clip.Generation();
    if (!loop && !RoomFor(v.clip)) return 0;
    const VoiceId id = g_nextVoice;
    // The backend may write the channel and a missing length into v, so this must come before v is
    // copied into the table.
    if (!BackendStart(id, v, clip)) return 0;
    // After 4294967295 the counter wraps, and 0 is skipped because it means no voice.
    if (++g_nextVoice == 0) g_nextVoice = 1;
    m_voices.emplace(id, v);
    ++m_started;
    return id;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) {
        v->volume = std::clamp(volume, 0.f, 1.f);
        BackendVolume(*v);
    }
}

void AudioMixer::Pause(VoiceId id) {
    Voice* v = Find(id);
    // A second Pause() would otherwise move pausedAt forward and make the position jump.
    if (!v || v->paused) return;
    v->paused = true;
    v->pausedAt = kw::Time::unscaledTime();
    BackendPause(*v);
}

void AudioMixer::Resume(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !v->paused) return;
    v->paused = false;
    // Moves the start by the length of the pause: started at 10, paused at 12 and resumed at 15
    // gives 13, so 2 seconds have elapsed, as before the pause.
    v->startedAt += kw::Time::unscaledTime() - v->pausedAt;
    BackendResume(*v);
}

void AudioMixer::Stop(VoiceId id) {
    // Searches the table directly, since Find() would hide a voice that has ended but still needs
    // its backend state released.
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    BackendStop(id, it->second);
    m_voices.erase(it);
}

bool AudioMixer::IsAlive(VoiceId id) const { return Find(id) != nullptr; }

bool AudioMixer::IsPaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

float AudioMixer::Time(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return 0;
    const double t = Elapsed(*v);
    if (v->length <= 0) return static_cast<float>(t);
    // At 7.5 seconds a 3 second loop reads 1.5.
    if (v->loop) return static_cast<float>(std::fmod(t, static_cast<double>(v->length)));
    return static_cast<float>(std::min(t, static_cast<double>(v->length)));
}

float AudioMixer::Volume(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->volume : 0.f;
}

size_t AudioMixer::liveVoices() const {
    size_t n = 0;
    for (auto& [id, v] : m_voices)
        if (BackendAlive(id, v)) ++n;
    return n;
}

std::vector<AudioMixer::VoiceId> AudioMixer::liveVoiceIds() const {
    std::vector<VoiceId> out;
    for (auto& [id, v] : m_voices)
        if (BackendAlive(id, v)) out.push_back(id);
    return out;
}

double AudioMixer::Elapsed(const Voice& v) const {
    const double now = v.paused ? v.pausedAt : kw::Time::unscaledTime();
    return std::max(0.0, now - v.startedAt);
}

bool AudioMixer::BackendAlive(VoiceId, const Voice& v) const {
    // An unpaused one-shot of length 0 is over at once under this rule.
    return v.loop || v.paused || Elapsed(v) < static_cast<double>(v.length);
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || !BackendAlive(id, it->second)) return nullptr;
    return &it->second;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const AudioMixer*>(this)->Find(id));
}

bool AudioMixer::RoomFor(uint64_t clip) const {
    const double now = kw::Time::unscaledTime();
    int sounding = 0;
    for (auto& [id, v] : m_voices) {
        if (v.loop || v.clip != clip || !BackendAlive(id, v)) continue;
        // Compares with every live copy of the clip. Paused copies count too, here and towards the
        // maximum.
        if (now - v.startedAt < kStackWindowSeconds) return false;
        if (++sounding >= kVoicesPerClip) return false;
    }
    return true;
}

void AudioMixer::Purge() {
    // Ids are collected first because erasing inside the range loop would invalidate its iterator.
    std::vector<VoiceId> dead;
    for (auto& [id, v] : m_voices)
        if (!BackendAlive(id, v)) dead.push_back(id);
    for (VoiceId id : dead) {
        BackendStop(id, m_voices[id]);
        m_voices.erase(id);
    }
}

}  // namespace kw
