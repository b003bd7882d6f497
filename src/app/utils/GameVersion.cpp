/*
 * Builds the dotted version text and toggles its display on an overlay. The third part comes from
 * local storage and the others from Version, so the text can change when a data update is stored.
 * show does nothing until setOverlay has supplied an overlay.
 */
#include "app/utils/GameVersion.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/IDiagnosticOverlay.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/utils/Utils.hpp"
#include "app/utils/Version.hpp"

namespace quorvale {

namespace {
// Not owned: nothing here deletes it, so it must outlive its use or be cleared with
// setOverlay(nullptr).
IDiagnosticOverlay* gOverlay = nullptr;
}

std::string GameVersion::version(unsigned numDigits) {
    double update = 0;
    if (auto* storage = CommonManager::instance().localStorage(); storage != nullptr) {
        update = storage->getValue(LocalStorageKey::ASSETS_UPDATE_VERSION).toNumber();
        // A version that is not a number (a damaged or odd data update) counts as no update.
        if (!std::isfinite(update)) update = 0;
    }
    const std::string parts[] = {std::to_string(Version::version), std::to_string(Version::major),
                                 Utils::numberToText(update), std::to_string(Version::rev)};
    std::string text;
    // At most four parts: 2 gives two parts with one dot between them, 0 gives "".
    for (unsigned i = 0; i < std::min(numDigits, 4u); ++i) {
        if (i > 0) text += ".";
        text += parts[i];
    }
    return text;
}

void GameVersion::show() {
    if (gOverlay == nullptr) return;
    // A call while the overlay is visible hides it instead.
    if (gOverlay->isShown()) {
        gOverlay->hide();
        return;
    }
    DiagnosticOverlayStyle style;
    style.widthOfStage = 1.0;
    style.heightOfStage = 0.5;
    style.color = 0xFFFFFF;
    style.centred = true;
    gOverlay->show("version " + version(), style);
}

void GameVersion::setOverlay(IDiagnosticOverlay* overlay) { gOverlay = overlay; }

}  // namespace quorvale
