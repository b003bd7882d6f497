#pragma once

#include <filesystem>

#include "Output.hpp"

namespace quorvale::bake {

// Bakes content/config/** into assets/config/** (same relative paths).
class ConfigBaker {
  public:
    ConfigBaker(std::filesystem::path configFolder, Output& output);
    void bake();

  private:
    std::filesystem::path folder_;
    Output& output_;
};

}  // namespace quorvale::bake
