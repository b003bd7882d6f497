/*
 * Writes debug lines to standard error behind a switch that is settled on first use.
 */
#include "app/core/Trace.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>

namespace quorvale {

namespace {
// Empty means undecided. The environment is read once, at the first query, unless setEnabled() has
// decided before; a later setEnabled() still overrides it.
std::optional<bool>& state() {
    static std::optional<bool> on;
    return on;
}
}  // namespace

bool Trace::enabled() {
    if (!state()) {
        const char* env = std::getenv("QUORVALE_TRACE");
        // An unset or empty variable means off, as does exactly "0"; "00" would turn tracing on.
        state() = env != nullptr && *env != '\0' && std::string(env) != "0";
    }
    return *state();
}

void Trace::setEnabled(bool on) { state() = on; }

void Trace::line(const std::string& text) {
    if (enabled()) std::cerr << text << '\n';
}

void Trace::warning(const std::string& text) { std::cerr << "warning: " << text << '\n'; }

}  // namespace quorvale
