#pragma once

#include <memory>
#include <vector>

#include "platform/Juggler.hpp"
#include "platform/display/Image.hpp"

namespace quorvale::platform {

// An image that shows a sequence of textures, each for a duration (1/fps unless set otherwise),
// advanced by the animation clock: add it to a Juggler.
//
// At the end of a pass over the frames "complete" is sent, after the clip already shows the frame
// the time landed on, so a listener may stop it, change the frame or dispose of it. A looping clip
// sends it at the end of every pass; a clip that does not loop stops on its last frame (isPlaying()
// false), and play() then starts it over from the first frame. An advance that spans several passes
// sends "complete" once. A disposed clip reports finished, so the juggler drops it.
class MovieClip : public Image, public IAnimatable {
public:
    // fps must be positive (std::invalid_argument otherwise). Textures must not be null.
    MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps = 12.0);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    void addFrame(std::shared_ptr<Texture> texture, double durationSeconds = -1.0);
    void addFrameAt(int index, std::shared_ptr<Texture> texture, double durationSeconds = -1.0);
    void removeFrameAt(int index);
    std::shared_ptr<Texture> getFrameTexture(int index) const;
    void setFrameTexture(int index, std::shared_ptr<Texture> texture);
    double getFrameDuration(int index) const;
    void setFrameDuration(int index, double seconds);

    double fps() const { return fps_; }
    // Changes the default duration and rescales every frame's duration to it.
    void setFps(double fps);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    // 0-based. Setting it moves the clip's time to the start of that frame.
    int currentFrame() const { return currentFrame_; }
    void setCurrentFrame(int frame);
    double totalTime() const;
    double currentTime() const { return currentTime_; }

    void play();
    void pause() { playing_ = false; }
    // Pauses and goes back to the first frame.
    void stop();
    bool isPlaying() const { return playing_; }
    // True when a clip that does not loop has played to its end.
    bool isComplete() const;

    void advanceTime(double seconds) override;
    bool isFinished() const override { return isDisposed(); }

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;
    };
    int frameAt(double time) const;
    void showFrame(int frame);

    std::vector<Frame> frames_;
    double fps_;
    double defaultDuration_;
    double currentTime_ = 0.0;
    int currentFrame_ = 0;
    bool loop_ = true;
    bool playing_ = true;
};

}  // namespace quorvale::platform
