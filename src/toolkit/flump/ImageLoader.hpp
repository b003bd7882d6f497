#pragma once

#include <memory>
#include <string>

#include "toolkit/flump/Executor.hpp"
#include "toolkit/flump/LoadedImage.hpp"

namespace quorvale::flump {

// Decodes picture bytes as one executor task: the future succeeds with a std::shared_ptr<LoadedImage>
// once the picture is decoded completely, and fails for anything that is not a PNG or JPEG picture of
// at most kMaxSide pixels on a side.
class ImageLoader {
public:
    static constexpr int kMaxSide = 4096;

    // A new executor without limit when none is given.
    std::shared_ptr<Future> loadFromBytes(std::shared_ptr<const std::string> bytes,
                                          std::shared_ptr<Executor> executor = nullptr);
};

}  // namespace quorvale::flump
