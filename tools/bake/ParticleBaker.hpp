#pragma once

#include <filesystem>

#include "Output.hpp"

namespace quorvale::bake {

// Bakes content/particles/<name>.pex (particle configurations, written by hand) into
// assets/1x/particles/<name>.pex and assets/2x/particles/<name>.pex, unchanged once checked: each must be XML whose
// root is `particleEmitterConfig`, and no other kind of file may be in the folder. A missing folder bakes nothing.
class ParticleBaker {
public:
    ParticleBaker(std::filesystem::path folder, Output& output);
    void bake();

private:
    std::filesystem::path folder_;
    Output& output_;
};

}  // namespace quorvale::bake
