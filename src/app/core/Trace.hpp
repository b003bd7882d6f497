#pragma once

#include <string>

namespace quorvale {

// Debug output. Trace lines go to standard error only when tracing is on (QUORVALE_TRACE set to
// anything but "0", or setEnabled); warnings always do.
class Trace {
public:
    static void line(const std::string& text);
    static void warning(const std::string& text);
    static bool enabled();
    static void setEnabled(bool on);
};

}  // namespace quorvale
