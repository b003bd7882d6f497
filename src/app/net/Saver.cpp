/*
 * Writes a file at once but reports the result through a zero-delay timer. saveTo() claims the
 * saver with isBusy_, and the timer's call frees it again, so a second save in between is refused.
 */
#include "app/net/Saver.hpp"

#include <sstream>

#include "app/core/Trace.hpp"
#include "platform/Files.hpp"
#include "platform/files/FileSystem.hpp"

namespace quorvale {

using platform::Files;
using platform::FileSystem;

Saver::Saver(platform::Runtime& runtime) : runtime_(runtime) {}

Saver::~Saver() { destroy(); }

std::string Saver::xmlText(const pugi::xml_node& data) {
    std::ostringstream out;
    // A document prints its children, an element itself.
    data.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool Saver::saveTo(const std::string& filename, const pugi::xml_node& data, Callback callback) {
    if (!data) return false;
    return saveTo(filename, xmlText(data), std::move(callback));
}

bool Saver::saveTo(const std::string& filename, const std::string& data, Callback callback) {
    if (isBusy_) return false;
    Trace::line("3: Save " + filename);
    // Resolved before any member changes: a refused name leaves the saver free and file() as it
    // was.
    auto path = FileSystem::inStorageFolder(filename);
    if (!path) {
        Trace::warning("Saver :: refused a name outside the storage folder: " + filename);
        return false;
    }
    appFile_ = *path;
    callback_ = std::move(callback);
    isBusy_ = true;

    // A failed write still counts as accepted: saveTo() returns true and the callback gets false.
    const bool written = Files::writeAtomic(appFile_, data);
    if (written) {
        FileSystem::excludeFromBackup(appFile_);
        Trace::line("Saver :: close " + appFile_.filename().string() + " " + appFile_.string());
    } else {
        Trace::line("Saver :: ioError " + appFile_.string());
    }
    report_ = runtime_.callLater(0, [this, written] {
        report_ = 0;
        isBusy_ = false;
        // The saver is already free and its callback moved out, so the callback may start the next
        // save itself.
        Callback callback = std::move(callback_);
        callback_ = nullptr;
        if (callback) callback(written);
    });
    return true;
}

void Saver::destroy() {
    // The pending call captures this, so it must be cancelled before the saver goes away.
    if (report_ != 0) {
        runtime_.cancel(report_);
        report_ = 0;
    }
    callback_ = nullptr;
    isBusy_ = false;
}

}  // namespace quorvale
