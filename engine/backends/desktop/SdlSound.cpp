#include "engine/backends/desktop/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/backends/desktop/OutputLimiter.h"
#include "engine/backends/desktop/PitchShift.h"
#include "engine/base/Assets.h"
#include "engine/services/SoundEventRecorder.h"
#include "engine/services/SoundFiles.h"

namespace engine {
namespace {

// SDL_mixer's device, channels and callback are global to the process, so open() claims them here
// and close() gives them back.
std::atomic<bool> gMixerTaken{false};

// Channel ends are counted so that a waiting test wakes without polling.
std::mutex gEndMutex;
std::condition_variable gEnded;
unsigned long long gEndCount = 0;

// Runs on the audio thread, or inside Mix_HaltChannel: it must not touch
// the player's lock.
void onChannelFinished(int) {
    {
        std::lock_guard<std::mutex> lk(gEndMutex);
        ++gEndCount;
    }
    gEnded.notify_all();
}

// A decoded effect. Pitched copies own their samples; the mixer only points at them.
struct Chunk {
    Mix_Chunk* chunk = nullptr;
    std::vector<float> samples;
    Chunk() = default;
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    // This body runs before `samples` is destroyed, so the mixer has let go of the buffer by the
    // time its memory goes.
    ~Chunk() {
        // Also halts any channel still playing it.
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// `key` names the chunk to play and `name` the unpitched one it is made from; they are equal at
// normal pitch.
struct EffectJob {
    SoundHandle handle;
    std::string name, path, key;
    bool loop;
    float pitch, pan, gain;
};
struct MusicJob {
    unsigned long long serial;
    std::string name, path;
    bool loop;
};
using Job = std::variant<EffectJob, MusicJob>;

// Pitches are kept to hundredths so that a few copies serve every call.
int pitchCents(float pitch) {
    // 100 is normal speed: 1.234 gives 123, 9 is held to 400 and NaN gives 100.
    if (!std::isfinite(pitch)) return 100;
    return int(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100.0f));
}

// Normal pitch keeps the bare name, so the plain decode is also the source for every other pitch:
// "pop" at 150 becomes "pop#150".
std::string chunkKey(const std::string& name, int cents) {
    return cents == 100 ? name : name + "#" + std::to_string(cents);
}

// The mixer marks a channel paused with the tick count of the pause, so a
// pause in SDL's first millisecond (tick 0, and again where the count wraps)
// would mark nothing and the channel would play on: wait that millisecond out.
void restChannels(int which) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(which);
}

int mixerLevel(float level01) {
    return int(std::lround(clampSoundLevel(level01) * MIX_MAX_VOLUME));
}

// The mix is summed in floats, which the mixer does not clip, and the
// limiter then holds it below full scale.
void limitOutput(void* limiter, Uint8* stream, int bytes) {
    static_cast<OutputLimiter*>(limiter)->process(
        std::span<float>(reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float)));
}

}  // namespace

int effectMixerVolume(float gain01) {
    return mixerLevel(clampSoundLevel(gain01) * kEffectLevel);
}

int musicMixerVolume(float volume01) {
    return mixerLevel(volume01);
}

struct SdlSoundPlayer::Impl {
    // Guards everything below and every mixer call, from both threads.
    mutable std::mutex m;
    bool audio = false;
    int deviceFormat = 0;
    int deviceChannels = 0;
    std::vector<SoundHandle> owner;  // the effect each channel last started
    std::unordered_set<SoundHandle> pending;
    std::map<std::string, std::unique_ptr<Chunk>> chunks;
    Mix_Music* music = nullptr;
    unsigned long long musicSerial = 0;
    bool musicPaused = false;
    bool effectsPaused = false;
    std::vector<std::string> failed;
    std::unique_ptr<OutputLimiter> limiter;

    std::deque<Job> jobs;
    // Jobs off the queue but not finished. Without it waitForLoads would return while the last
    // file was still being decoded.
    int busy = 0;
    bool stopping = false;
    std::condition_variable work;
    std::condition_variable idle;
    // An SDL thread, so that SDL frees the error text it keeps per thread.
    SDL_Thread* loader = nullptr;

    // UI thread only.
    float volume = 1.0f;
    SoundHandle lastHandle = 0;

    bool open(const SdlSoundOptions& options);
    void close();

    SoundHandle nextHandle() {
        if (++lastHandle == 0) ++lastHandle;
        return lastHandle;
    }
    // Files that existed but would not decode count as missing too; the count
    // and the event log live on the UI thread, so the loader leaves them here.
    void reportFailures() {
        std::vector<std::string> names;
        {
            std::lock_guard<std::mutex> lk(m);
            names.swap(failed);
        }
        for (auto& n : names) reportMissingFile(n, "does not decode");
    }

    // The caller holds `m`. An entry outlives its sound, so a match alone does not mean that the
    // effect is still playing.
    int channelOf(SoundHandle h) const {
        if (h == 0) return -1;
        for (size_t c = 0; c < owner.size(); ++c)
            if (owner[c] == h) return int(c);
        return -1;
    }

    void startEffect(SoundHandle h, Mix_Chunk* chunk, bool loop, float pan, float gain) {
        int c = Mix_GroupAvailable(-1);
        if (c < 0 || size_t(c) >= owner.size()) return;
        Mix_Volume(c, effectMixerVolume(gain));
        float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
        Mix_SetPanning(c, Uint8(mixerLevel(1 - p) * 255 / MIX_MAX_VOLUME),
                       Uint8(mixerLevel(1 + p) * 255 / MIX_MAX_VOLUME));
        if (Mix_PlayChannel(c, chunk, loop ? -1 : 0) != c) return;
        owner[size_t(c)] = h;
        if (effectsPaused) restChannels(c);
    }

    std::unique_ptr<Chunk> pitched(const Mix_Chunk& base, int cents) const {
        if (deviceFormat != AUDIO_F32SYS) return nullptr;
        std::span<const float> frames(reinterpret_cast<const float*>(base.abuf),
                                      base.alen / sizeof(float));
        auto out = std::make_unique<Chunk>();
        out->samples = shiftPitch(frames, deviceChannels, float(cents) / 100.0f);
        out->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out->samples.data()),
                                       Uint32(out->samples.size() * sizeof(float)));
        if (!out->chunk) return nullptr;
        return out;
    }

    void loaderLoop();
    void loadEffect(const EffectJob& job);
    void loadMusic(const MusicJob& job);
};

bool SdlSoundPlayer::Impl::open(const SdlSoundOptions& options) {
    if (gMixerTaken.exchange(true)) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "shellbright: no audio (%s); playing silently\n", SDL_GetError());
        gMixerTaken = false;
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    // Floats, so that overlapping sounds sum past full scale for the limiter
    // to bring back, instead of being clipped on the way.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "shellbright: no audio (%s); playing silently\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gMixerTaken = false;
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &deviceChannels);
    deviceFormat = format;
    if (deviceFormat == AUDIO_F32SYS) {
        limiter = std::make_unique<OutputLimiter>(deviceChannels, frequency);
        Mix_SetPostMix(limitOutput, limiter.get());
    }
    int channels = std::max(1, options.channels);
    Mix_AllocateChannels(channels);
    owner.assign(size_t(channels), 0);
    Mix_ChannelFinished(onChannelFinished);
    audio = true;
    loader = SDL_CreateThread(
        [](void* self) {
            static_cast<Impl*>(self)->loaderLoop();
            return 0;
        },
        "sound loader", this);
    if (!loader) {
        // Without a loader nothing could ever load; keep quiet instead.
        close();
        return false;
    }
    return true;
}

void SdlSoundPlayer::Impl::close() {
    {
        std::lock_guard<std::mutex> lk(m);
        stopping = true;
        jobs.clear();
    }
    work.notify_all();
    if (loader) SDL_WaitThread(loader, nullptr);
    loader = nullptr;
    if (!audio) return;
    Mix_ChannelFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music) Mix_FreeMusic(music);
    music = nullptr;
    chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
    audio = false;
    gMixerTaken = false;
}

void SdlSoundPlayer::Impl::loaderLoop() {
    std::unique_lock<std::mutex> lk(m);
    for (;;) {
        work.wait(lk, [&] { return stopping || !jobs.empty(); });
        if (stopping) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        ++busy;
        // The load functions lock `m` themselves, and the UI thread must be able to get in during
        // a slow decode.
        lk.unlock();
        if (auto* effect = std::get_if<EffectJob>(&job)) loadEffect(*effect);
        if (auto* track = std::get_if<MusicJob>(&job)) loadMusic(*track);
        lk.lock();
        --busy;
        if (jobs.empty() && busy == 0) idle.notify_all();
    }
}

void SdlSoundPlayer::Impl::loadEffect(const EffectJob& job) {
    // Cached chunks stay until the player closes, after this thread has
    // ended, so a pointer taken under the lock stays good outside it.
    Chunk* base = nullptr;
    {
        std::lock_guard<std::mutex> lk(m);
        if (!pending.count(job.handle)) return;  // stopped before it was ready
        // Two quick calls for the same new sound queue two jobs; the second finds the first one's
        // chunk here.
        if (auto it = chunks.find(job.key); it != chunks.end()) {
            pending.erase(job.handle);
            startEffect(job.handle, it->second->chunk, job.loop, job.pan, job.gain);
            return;
        }
        // A new pitch of a file already decoded needs only the shift, not another read from disk.
        if (auto it = chunks.find(job.name); it != chunks.end()) base = it->second.get();
    }
    std::unique_ptr<Chunk> decoded;
    if (!base) {
        decoded = std::make_unique<Chunk>();
        decoded->chunk = Mix_LoadWAV(job.path.c_str());
        if (!decoded->chunk) {
            std::lock_guard<std::mutex> lk(m);
            failed.push_back(job.name);
            pending.erase(job.handle);
            return;
        }
        base = decoded.get();
    }
    int cents = pitchCents(job.pitch);
    std::unique_ptr<Chunk> shifted = cents == 100 ? nullptr : pitched(*base->chunk, cents);

    std::lock_guard<std::mutex> lk(m);
    // Cached even when the effect was stopped during the decode, so that the work serves the next
    // call.
    if (decoded) base = chunks.try_emplace(job.name, std::move(decoded)).first->second.get();
    Chunk* play = base;
    if (shifted) play = chunks.try_emplace(job.key, std::move(shifted)).first->second.get();
    // The erase finds nothing if the effect was stopped meanwhile, and then it must not start.
    if (pending.erase(job.handle))
        startEffect(job.handle, play->chunk, job.loop, job.pan, job.gain);
}

void SdlSoundPlayer::Impl::loadMusic(const MusicJob& job) {
    {
        std::lock_guard<std::mutex> lk(m);
        if (job.serial != musicSerial) return;
    }
    Mix_Music* loaded = Mix_LoadMUS(job.path.c_str());
    std::lock_guard<std::mutex> lk(m);
    if (!loaded) {
        failed.push_back(job.name);
        return;
    }
    // playMusic may have run during the load. Nothing else holds this track yet, so it is freed
    // here.
    if (job.serial != musicSerial) {
        Mix_FreeMusic(loaded);
        return;
    }
    Mix_HaltMusic();
    if (music) Mix_FreeMusic(music);
    music = loaded;
    // Music counts plays where channels count repeats: 1 means once here, as 0 does for an effect.
    Mix_PlayMusic(music, job.loop ? -1 : 1);
    if (musicPaused) Mix_PauseMusic();
}

SdlSoundPlayer::SdlSoundPlayer(SdlSoundOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->open(options);
}

SdlSoundPlayer::~SdlSoundPlayer() {
    impl_->close();
}

void SdlSoundPlayer::playMusic(const std::string& file, bool loop) {
    impl_->reportFailures();
    std::optional<std::string> path = locateSound(file);
    std::lock_guard<std::mutex> lk(impl_->m);
    // Raised even when the file is missing, so that an older track still loading cannot start over
    // the silence.
    ++impl_->musicSerial;
    impl_->musicPaused = false;
    if (!impl_->audio) return;
    if (!path) {
        // A missing track still replaces the one before it, with silence.
        Mix_HaltMusic();
        if (impl_->music) Mix_FreeMusic(impl_->music);
        impl_->music = nullptr;
        return;
    }
    // The previous track plays on until the loader has the new one ready.
    impl_->jobs.push_back(MusicJob{impl_->musicSerial, file, *path, loop});
    impl_->work.notify_one();
}

void SdlSoundPlayer::pauseMusic() {
    impl_->reportFailures();
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->musicPaused = true;
    if (impl_->audio) Mix_PauseMusic();
}

void SdlSoundPlayer::resumeMusic() {
    impl_->reportFailures();
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->musicPaused = false;
    if (impl_->audio) Mix_ResumeMusic();
}

void SdlSoundPlayer::setMusicVolume(float volume01) {
    impl_->reportFailures();
    impl_->volume = clampSoundLevel(volume01);
    std::lock_guard<std::mutex> lk(impl_->m);
    if (impl_->audio) Mix_VolumeMusic(musicMixerVolume(impl_->volume));
}

float SdlSoundPlayer::musicVolume() const {
    return impl_->volume;
}

// Every path returns a fresh non-zero handle. With a missing file or no audio it belongs to no
// channel, so it reads as Over and stopping it does nothing.
SoundHandle SdlSoundPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                       float gain) {
    impl_->reportFailures();
    SoundHandle h = impl_->nextHandle();
    std::optional<std::string> path = locateSound(file);
    if (!path) return h;
    std::lock_guard<std::mutex> lk(impl_->m);
    if (!impl_->audio) return h;
    std::string key = chunkKey(file, pitchCents(pitch));
    if (auto it = impl_->chunks.find(key); it != impl_->chunks.end()) {
        impl_->startEffect(h, it->second->chunk, loop, pan, gain);
        return h;
    }
    impl_->pending.insert(h);
    impl_->jobs.push_back(EffectJob{h, file, *path, key, loop, pitch, pan, gain});
    impl_->work.notify_one();
    return h;
}

void SdlSoundPlayer::stopEffect(SoundHandle h) {
    impl_->reportFailures();
    std::lock_guard<std::mutex> lk(impl_->m);
    // Not started yet, so there is no channel to halt; the loader drops the job when it misses the
    // handle.
    if (impl_->pending.erase(h)) return;
    int c = impl_->channelOf(h);
    if (c < 0) return;
    // The channel still names this effect, so whatever it plays is ours.
    impl_->owner[size_t(c)] = 0;
    Mix_HaltChannel(c);
}

void SdlSoundPlayer::stopAllEffects() {
    impl_->reportFailures();
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->pending.clear();
    if (!impl_->audio) return;
    Mix_HaltChannel(-1);
    std::fill(impl_->owner.begin(), impl_->owner.end(), 0);
}

bool SdlSoundPlayer::hasAudio() const {
    return impl_->audio;
}

void SdlSoundPlayer::pauseAllEffects() {
    impl_->reportFailures();
    std::lock_guard<std::mutex> lk(impl_->m);
    // Effects still loading start paused (startEffect reads the flag).
    impl_->effectsPaused = true;
    if (impl_->audio) restChannels(-1);
}

void SdlSoundPlayer::resumeAllEffects() {
    impl_->reportFailures();
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->effectsPaused = false;
    if (impl_->audio) Mix_Resume(-1);
}

EffectState SdlSoundPlayer::effectState(SoundHandle h) const {
    std::lock_guard<std::mutex> lk(impl_->m);
    // An effect still loading has no channel, so this must come before the channel lookup, which
    // would call it Over.
    if (impl_->pending.count(h))
        return impl_->effectsPaused ? EffectState::Paused : EffectState::Sounding;
    int c = impl_->channelOf(h);
    // A paused channel still counts as playing.
    if (c < 0 || !Mix_Playing(c)) return EffectState::Over;
    return Mix_Paused(c) ? EffectState::Paused : EffectState::Sounding;
}

bool SdlSoundPlayer::musicPlaying() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    // Mix_PlayingMusic stays true while the music is paused, hence the second test.
    return impl_->audio && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlSoundPlayer::waitForLoads() {
    {
        std::unique_lock<std::mutex> lk(impl_->m);
        impl_->idle.wait(
            lk, [&] { return impl_->stopping || (impl_->jobs.empty() && impl_->busy == 0); });
    }
    impl_->reportFailures();
}

// Loads are waited for first, and the limit counts from then. A looping effect that nobody stops
// runs into the limit and gives false.
bool SdlSoundPlayer::waitForEffectEnd(SoundHandle h, double limitSeconds) {
    waitForLoads();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    std::unique_lock<std::mutex> lk(gEndMutex);
    for (;;) {
        // Read before the state check: an end that falls between the check and the wait has
        // already changed the count, so the wait returns at once. Any channel's end wakes it, and
        // the loop then looks at this effect again.
        unsigned long long seen = gEndCount;
        // The player's lock is never taken while holding the end lock.
        lk.unlock();
        bool playing = effectPlaying(h);
        lk.lock();
        if (!playing) return true;
        if (!gEnded.wait_until(lk, deadline, [&] { return gEndCount != seen; })) return false;
    }
}

std::unique_ptr<SoundPlayer> makeSdlSoundPlayer() {
    return recordSoundEvents(std::make_unique<SdlSoundPlayer>());
}

}  // namespace engine
