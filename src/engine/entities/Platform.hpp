#pragma once

#include <cstdint>

#include "engine/entities/WorldEntity.hpp"

namespace quorvale::engine {

class IRandom;

// A piece of level geometry. Type 1 is a one-way platform (passed from below, stood on from above);
// any other type is solid.
class Platform : public StaticEntity {
public:
    explicit Platform(IRandom& random) : random_(random) {}

    // Some pictures come in variants, one picked at random when the name is set:
    // "platform3a0" → platform3a0..2, "platform2b0" → platform2b0..1, "platform3b0" → platform3b0..2,
    // "wall_pattern0" or "wall_pattern1" → wall_pattern0..2. Other names are kept as they are.
    void setTextureName(const std::string& name) override;

    int type = 0;
    // The last grid query that took this platform as a candidate: a platform lying in several cells
    // under one box is taken once (the collision geometry's bookkeeping).
    std::uint64_t queryStamp = 0;

private:
    IRandom& random_;
};

}  // namespace quorvale::engine
