#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Juggler.hpp"
#include "platform/display/Sprite.hpp"
#include "toolkit/flump/MovieMold.hpp"
#include "toolkit/flump/Signal.hpp"

namespace quorvale::flump {

class Layer;
class Library;

// A frame number or a label (which stands for the lowest frame carrying it).
using MoviePosition = std::variant<int, std::string>;

// A keyframe movie of a library, advanced by the animation clock (add it to a Juggler). One child per
// layer, the first layer at the back.
//
// A new movie loops. playTo() plays to a frame or label and stops there, playOnce() plays to the last
// frame, loopFrom(n) plays to the end and then loops from frame n; "complete" is sent when a play-to
// reaches its frame, and with loopFrom at every pass. A play-to of the frame already shown does not
// play and sends nothing. Labels passed are emitted on labelPassed.
//
// A "complete" listener may change the movie (goTo, stop, playTo...): what it asks for stands, the
// frame the clock had reached is not drawn over it. It may also dispose the movie or drop the last
// reference to it; the advance then ends at once. A movie taken off the stage leaves the runtime's
// animation clock until a caller adds it again.
class Movie : public platform::Sprite, public platform::IAnimatable {
public:
    static inline const std::string FIRST_FRAME = "flump.movie.FIRST_FRAME";
    static inline const std::string LAST_FRAME = "flump.movie.LAST_FRAME";
    static inline const std::string COMPLETE = "complete";

    // Builds every display object of every layer (nested movies too) from the library's symbols.
    // Throws FlumpError when a symbol is missing ("No such id"), or for a movie of 0 frames.
    Movie(std::shared_ptr<const MovieMold> mold, double frameRate, Library& library);
    ~Movie() override;
    static std::shared_ptr<Movie> create(std::shared_ptr<const MovieMold> mold, double frameRate, Library& library) {
        return std::make_shared<Movie>(std::move(mold), frameRate, library);
    }

    int frame() const { return frame_; }
    int numFrames() const { return numFrames_; }
    bool isPlaying() const { return playing_; }
    double frameRate() const { return frameRate_; }

    Movie& loop();
    Movie& playTo(const MoviePosition& position);
    Movie& playOnce();
    Movie& loopFrom(int frame);
    Movie& goTo(const MoviePosition& position);
    Movie& stop();

    // dt in seconds; a negative dt fails with "Invalid time [dt=<dt>]".
    void advanceTime(double dt) override;
    bool isFinished() const override { return isDisposed(); }

    Signal<const std::string&>& labelPassed() { return labelPassed_; }

    void dispose() override;

private:
    static constexpr int kNoFrame = -1;

    int extractFrame(const MoviePosition& position) const;
    void updateFrame(int newFrame, double dt);
    void onRemovedFromStage();

    std::shared_ptr<const MovieMold> mold_;
    std::shared_ptr<const MovieMold::Labels> labels_;
    std::vector<std::unique_ptr<Layer>> layers_;
    int frame_ = kNoFrame;
    int numFrames_ = 0;
    double frameRate_;
    double duration_ = 0.0;
    double playTime_ = 0.0;
    bool playing_ = true;
    int stopFrame_ = kNoFrame;
    int firstFrame_ = 0;  // the loop-from frame; 0 is none
    bool isUpdatingFrame_ = false;
    // The children being advanced (see advanceTime), kept so a frame allocates nothing.
    std::vector<std::shared_ptr<platform::DisplayObject>> childrenBuffer_;
    bool advancingChildren_ = false;
    int pendingFrame_ = kNoFrame;
    unsigned commands_ = 0;  // counts the calls that change the frame or the play state
    Signal<const std::string&> labelPassed_;
};

}  // namespace quorvale::flump
