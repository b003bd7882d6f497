#pragma once

#include <string>

namespace quorvale::flump {

// File-name helpers for entry and atlas names.
class Files {
public:
    // What follows the last separator (the whole name when there is none).
    static std::string stripPath(const std::string& filename, const std::string& separator = "/");
    // Drops the last "." and what follows it.
    static std::string stripDotSuffix(const std::string& filename);
    // stripPath, then stripDotSuffix.
    static std::string stripPathAndDotSuffix(const std::string& filename, const std::string& separator = "/");
    // What follows the last ".", cut before a "?" that is not its first character, in lower case; empty
    // when the name has no ".".
    static std::string getDotSuffix(const std::string& filename);
};

}  // namespace quorvale::flump
