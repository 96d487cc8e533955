// The two embedded sounds, played through SDL's audio output (SDL plays from its own thread,
// so the click sounds while the window's thread is blocked).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TSound {
public:
    TSound() = default;
    TSound(const TSound &) = delete;
    TSound &operator=(const TSound &) = delete;
    ~TSound();

    // Plays the WAVE resource of that name (without regard to case), cutting off any sound
    // still playing. With wait, returns when it has been heard to the end. Without an audio
    // device, or without the resource, nothing is played and nothing is waited for.
    void Play(std::string_view name, bool wait);

    // For tests: called with the resource name at every Play, before anything is played.
    std::function<void(std::string_view name)> OnPlay;
    // For tests: while set, Play only calls OnPlay; nothing is opened, played or waited for.
    bool SkipPlayback = false;

private:
    struct Clip {
        std::string Name;
        std::vector<std::uint8_t> Samples;  // in the device's format
        int Frames = 0;
    };

    bool open();
    const Clip *clip(std::string_view name);

    bool tried_ = false;
    std::uint32_t device_ = 0;
    // The format the device plays, as SDL reports it once the device is open.
    std::uint16_t format_ = 0;
    int channels_ = 1;
    int rate_ = 22050;
    int bufferFrames_ = 512;
    std::vector<Clip> clips_;
};
