#pragma once

#include <string>

namespace quorvale::view {

// Names shared by the world view and its object views.
struct ViewConstants {
    // The pick-up bursts and the object views' particle systems; the lowest child of the dynamic layer.
    static inline const std::string SUB_LAYER_DYNAMIC_PARTICLES = "sub_layer_dynamic_particles";
    // The shadows' enter and exit particles, just under the ninja view.
    static inline const std::string SUB_LAYER_DYNAMIC_PARTICLES_SHADOW = "sub_layer_dynamic_particles_shadow";

    static inline const std::string LAYER_STATIC_BACK = "layer_static_back";
    static inline const std::string LAYER_STATIC_BACK_ANIMATED = "layer_static_back_animated";
    static inline const std::string LAYER_FLUMP = "layer_flump";
    static inline const std::string LAYER_DYNAMIC = "layer_dynamic";
    static inline const std::string LAYER_STATIC_FRONT = "layer_static_front";

    // The animation library of the crate movies.
    static inline const std::string FLUMP_LIBRARY = "flumpAnimations";
};

// A view object's removal report; its data, when there is any, is a DieAnimCompleteData.
struct ViewObjectEvent {
    static inline const std::string DIE_ANIM_COMPLETE = "DIE_ANIM_COMPLETE";
};

struct DieAnimCompleteData {
    std::string type;
};

}  // namespace quorvale::view
