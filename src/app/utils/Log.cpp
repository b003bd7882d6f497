/*
 * Collects timestamped messages in one string for the whole process and shows them in a connected
 * overlay, headed by the version text. log builds its text anew on each call, so show hands over a
 * snapshot and later lines need another show.
 */
#include "app/utils/Log.hpp"

#include <chrono>
#include <ctime>

#include "app/api/IDiagnosticOverlay.hpp"
#include "app/utils/GameVersion.hpp"

namespace quorvale {

namespace {
std::string& lines() {
    // Built on first use, so a message added during static initialisation finds a constructed
    // string.
    static std::string text;
    return text;
}
// Not owned: it must be disconnected before the overlay is destroyed.
IDiagnosticOverlay* gOverlay = nullptr;

std::string utcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y UTC", &utc);
    return buffer;
}
}  // namespace

void Log::add(const std::string& message) { lines() += message + " : " + utcNow() + "\n"; }

std::string Log::log() { return GameVersion::version() + "\n" + lines(); }

void Log::show() {
    if (gOverlay == nullptr) return;
    DiagnosticOverlayStyle style;
    style.widthOfStage = 1.0;
    style.heightOfStage = 1.0;
    style.color = 0xCCCCCC;
    style.fontSize = 14;
    style.bold = true;
    gOverlay->show(log(), style);
}

void Log::hide() {
    if (gOverlay != nullptr && gOverlay->isShown()) gOverlay->hide();
}

void Log::setOverlay(IDiagnosticOverlay* overlay) { gOverlay = overlay; }

void Log::clear() { lines().clear(); }

}  // namespace quorvale
