#pragma once

#include <stdexcept>
#include <string>

namespace quorvale::bake {

// Anything that stops a bake: a malformed source, a picture that does not fit, a file that cannot be
// written. The message names the source file and says what is wrong with it.
class BakeError : public std::runtime_error {
public:
    explicit BakeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvale::bake
