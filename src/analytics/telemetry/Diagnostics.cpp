/*
 * Keeps one process-wide sink and looks it up on each write, so a change by setSink takes effect
 * from the next line.
 */
#include "analytics/telemetry/Diagnostics.hpp"

#include "app/core/Trace.hpp"

namespace quorvale::telemetry {

namespace {
// Created on first use, so it is ready even for a line written during static initialisation.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void Diagnostics::write(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        Trace::line(line);
    }
}

void Diagnostics::setSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace quorvale::telemetry
