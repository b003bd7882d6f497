#pragma once

namespace quorvale::platform {

// How an object's pixels combine with what is drawn below.
// auto: as the parent (normal at the root); normal: alpha blending; add: additive (glows, sparks).
enum class BlendMode { Auto, Normal, Add };

}  // namespace quorvale::platform
