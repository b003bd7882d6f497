#pragma once

#include "platform/display/BlendMode.hpp"
#include "platform/display/Matrix.hpp"

namespace quorvale::platform {

// What a display object needs to draw itself: its local space mapped to output pixels, the alpha
// multiplied down the tree, and the blend mode resolved from its ancestors (never Auto).
struct RenderState {
    Matrix matrix;
    double alpha = 1.0;
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace quorvale::platform
