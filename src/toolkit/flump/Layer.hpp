#pragma once

#include <memory>
#include <vector>

#include "toolkit/flump/LayerMold.hpp"
#include "toolkit/flump/MovieMold.hpp"

namespace quorvale::platform {
class DisplayObject;
}

namespace quorvale::flump {

class Library;
class Movie;

// One layer of a movie: the child at a fixed index of the movie, set from the keyframe of each frame.
// A layer whose keyframes all show the same symbol keeps one display object; a flipbook layer, or one
// whose symbols change, has one per keyframe and swaps them in.
class Layer {
public:
    Layer(Movie& movie, std::shared_ptr<const MovieMold> mold, const LayerMold& layer, Library& library, bool flipbook);

    void drawFrame(int frame);
    // Back to the first keyframe (the movie wrapped or went back).
    void restart() {
        keyframeIdx_ = 0;
        changedKeyframe_ = true;
    }
    // The display object shown now.
    const std::shared_ptr<platform::DisplayObject>& display() const { return display_; }

private:
    Movie& movie_;
    std::shared_ptr<const MovieMold> mold_;  // keeps keyframes_ alive
    const std::vector<KeyframeMold>& keyframes_;
    std::vector<std::shared_ptr<platform::DisplayObject>> displays_;
    std::shared_ptr<platform::DisplayObject> display_;
    int keyframeIdx_ = 0;
    int layerIdx_ = 0;
    bool changedKeyframe_ = false;
};

}  // namespace quorvale::flump
