#include "sound.h"

#include <SDL.h>

#include <algorithm>

#include "resources.h"

namespace {

// Frames in one device buffer (23 ms at 22050 Hz): a clip starts with the device's next
// buffer, so a short one lets the click follow its card closely.
constexpr Uint16 DeviceBufferFrames = 512;

}  // namespace

TSound::~TSound()
{
    if (device_)
        SDL_CloseAudioDevice(device_);
}

// Opens the output once, at the first sound; a failure is remembered and the game stays silent.
bool TSound::open()
{
    if (tried_)
        return device_ != 0;
    tried_ = true;
    // SDL would otherwise take over SIGINT and SIGTERM, and the program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = DeviceBufferFrames;
    // The clips are converted to whatever the device plays, so that SDL feeds the device
    // directly: a conversion inside SDL would hold back samples of its own.
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (!device_)
        return false;
    format_ = have.format;
    channels_ = have.channels;
    rate_ = have.freq;
    bufferFrames_ = have.samples;
    return true;
}

// The named WAVE resource converted to the device's format, decoded at its first use.
const TSound::Clip *TSound::clip(std::string_view name)
{
    for (const Clip &c : clips_)
        if (SameResourceName(c.Name, name))
            return &c;
    const Resource *resource = FindResource(name);
    if (!resource)
        return nullptr;
    SDL_AudioSpec wav{};
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(
            SDL_RWFromConstMem(resource->Data, static_cast<int>(resource->Size)), 1, &wav, &buffer, &length))
        return nullptr;
    SDL_AudioCVT cvt;
    std::vector<std::uint8_t> samples;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, format_, channels_, rate_) >= 0) {
        samples.resize(std::size_t(length) * std::max(cvt.len_mult, 1));
        std::copy(buffer, buffer + length, samples.begin());
        cvt.buf = samples.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
            cvt.len_cvt = 0;
        samples.resize(cvt.needed ? cvt.len_cvt : length);
    }
    SDL_FreeWAV(buffer);
    const int frames = static_cast<int>(samples.size() / (SDL_AUDIO_BITSIZE(format_) / 8 * channels_));
    clips_.push_back({std::string(name), std::move(samples), frames});
    return &clips_.back();
}

void TSound::Play(std::string_view name, bool wait)
{
    if (OnPlay)
        OnPlay(name);
    if (SkipPlayback || !open())
        return;
    const Clip *c = clip(name);
    if (!c || c->Samples.empty())
        return;
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, c->Samples.data(), static_cast<Uint32>(c->Samples.size()));
    SDL_PauseAudioDevice(device_, 0);
    if (!wait)
        return;
    // Never wait much longer than the clip lasts, even if the device stops taking samples.
    const Uint64 deadline = SDL_GetTicks64() + 1000 * Uint64(c->Frames) / rate_ + 500;
    while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetTicks64() < deadline)
        SDL_Delay(1);
    // The queue empties when the device takes its last piece, at the start of a device buffer
    // (the clip began at the start of one): the clip has been heard once that piece has played.
    const int tail = c->Frames % bufferFrames_ == 0 ? bufferFrames_ : c->Frames % bufferFrames_;
    SDL_Delay(static_cast<Uint32>((1000 * tail + rate_ - 1) / rate_));
}
