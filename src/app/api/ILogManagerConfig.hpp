#pragma once

#include <string>
#include <vector>

namespace quorvale {

// The configuration handed to a play logger: the message types and the loggers it serves.
class ILogManagerConfig {
public:
    virtual ~ILogManagerConfig() = default;
    virtual void destroy() = 0;
    virtual const std::vector<std::string>& messageTypes() const = 0;
    virtual const std::vector<std::string>& loggers() const = 0;
};

}  // namespace quorvale
