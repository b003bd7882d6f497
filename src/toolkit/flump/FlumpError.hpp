#pragma once

#include <stdexcept>
#include <string>

namespace quorvale::flump {

// A malformed library, a misuse of a library or movie (a disposed library, an unknown symbol, a frame
// out of range): the message says which.
class FlumpError : public std::runtime_error {
public:
    explicit FlumpError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvale::flump
