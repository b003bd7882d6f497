/*
 * Swaps the picture names listed in a table for a randomly numbered variant and keeps other names.
 */
#include "engine/entities/Platform.hpp"

#include "engine/core/Random.hpp"

namespace quorvale::engine {

void Platform::setTextureName(const std::string& name) {
    struct Variant {
        const char* name;
        const char* prefix;
        int count;
    };
    static constexpr Variant kVariants[] = {
        {"platform3a0", "platform3a", 3},     {"platform2b0", "platform2b", 2},     {"platform3b0", "platform3b", 3},
        {"wall_pattern0", "wall_pattern", 3}, {"wall_pattern1", "wall_pattern", 3},
    };
    for (const Variant& variant : kVariants) {
        if (name == variant.name) {
            // Each call draws again, so "wall_pattern1" may become "wall_pattern0"; "platform3a1"
            // matches no row and is kept.
            textureName_ = std::string(variant.prefix) + std::to_string(random_.index(variant.count));
            return;
        }
    }
    textureName_ = name;
}

}  // namespace quorvale::engine
