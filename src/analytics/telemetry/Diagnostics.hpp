#pragma once

#include <functional>
#include <string>

namespace quorvale::telemetry {

// Where the client's diagnostic lines go ("ClassName => operation :: text"): the trace channel unless
// a sink is set. Lines never hold ids, keys or server addresses.
class Diagnostics {
public:
    static void write(const std::string& line);
    // An empty sink goes back to the trace channel.
    static void setSink(std::function<void(const std::string&)> sink);
};

}  // namespace quorvale::telemetry
