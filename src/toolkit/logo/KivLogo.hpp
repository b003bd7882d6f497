#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Runtime.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

class IKivAssetManager;
class IKivFlumpAnimationMaster;
class ISoundClip;

namespace flump {
class Movie;
}
namespace platform {
class Quad;
}

// The start-up logo splash: loads the logo folder, plays the movie "logo" of the library
// "kivandorBlandFlump" once on a white stage-sized background, with the logo jingle 600 ms after the
// movie starts, then sends "KivLogo.animationEnd". The jingle plays through its own clip, outside the
// sound manager, so the player's sound switch does not silence it; it pauses while the application is
// in the background.
//
// Usage (the root object): create, listen to KivLogoEvent::ANIMATION_LOADED and ANIMATION_END, call
// initialize(), add the logo to the display; on ANIMATION_END (or a tap once ANIMATION_LOADED has
// come) call destroy() and remove it.
//
// The splash always ends: when the library cannot be loaded or lacks the movie, when the movie has a
// single frame, or when nothing has come within kLoadTimeoutMs of initialize(), ANIMATION_END follows
// on the next frame.
class KivLogo : public platform::Sprite {
public:
    // Makes the jingle's clip; nullptr (or no factory): the logo plays without sound.
    using SoundFactory = std::function<std::shared_ptr<ISoundClip>()>;

    struct Services {
        IKivAssetManager* assets = nullptr;         // nullptr: the registry's
        IKivFlumpAnimationMaster* flump = nullptr;  // nullptr: the registry's
        SoundFactory sound;
    };

    static inline const std::string LIBRARY = "kivandorBlandFlump";
    static inline const std::string MOVIE = "logo";
    // The jingle, built into the application (under the application folder).
    static inline const std::string SOUND_FILE = "app/kivandorLogo.wav";
    static constexpr std::uint64_t kSoundDelayMs = 600;
    static constexpr std::uint64_t kLoadTimeoutMs = 10000;
    // The logo is drawn for a box of this size (1x points) centred on the movie's origin.
    static constexpr double kDesignWidth = 240;
    static constexpr double kDesignHeight = 450;

    static std::shared_ptr<KivLogo> create(Services services) {
        return std::shared_ptr<KivLogo>(new KivLogo(std::move(services)));
    }
    static std::shared_ptr<KivLogo> create() { return create(Services()); }
    ~KivLogo() override;

    void initialize();
    void destroy();

    // "assets/<s>x/logo" for the current asset scale.
    static std::string logoFolder();

    const std::shared_ptr<flump::Movie>& logo() const { return logo_; }
    const std::shared_ptr<ISoundClip>& soundLogo() const { return soundLogo_; }
    bool soundScheduled() const { return timer_ != 0; }
    bool ended() const { return ended_; }

private:
    explicit KivLogo(Services services);

    IKivAssetManager* assets() const;
    IKivFlumpAnimationMaster* flump() const;
    void onReady();
    void onMovie(std::shared_ptr<flump::Movie> movie);
    void onMovieComplete();
    void endLater();
    void end();

    Services services_;
    std::shared_ptr<flump::Movie> logo_;
    std::shared_ptr<platform::Quad> back_;
    std::shared_ptr<ISoundClip> soundLogo_;
    platform::Runtime::TimerId timer_ = 0;
    platform::Runtime::TimerId watchdog_ = 0;
    platform::Runtime* runtime_ = nullptr;
    bool initialized_ = false;
    bool ready_ = false;
    bool ended_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
