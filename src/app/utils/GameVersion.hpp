#pragma once

#include <string>

namespace quorvale {

class IDiagnosticOverlay;

// The version text: 2, 0, the installed data update's version ("assetsUpdateVersion" of local
// storage, 0 when none or not a number) and 1265.
class GameVersion {
public:
    // The first min(numDigits, 4) parts joined with ".": version() gives "2.0.3.1265" with update 3,
    // version(3) "2.0.3", version(2) "2.0". Reads local storage, so call it once that is ready.
    static std::string version(unsigned numDigits = 4);

    // Toggles the version overlay ("version " and the four-part version, white, centred, as wide as
    // the stage and half as high). Does nothing until an overlay is connected.
    static void show();
    // Connects the overlay the version is shown in (the display layer's); nullptr disconnects it.
    static void setOverlay(IDiagnosticOverlay* overlay);
};

}  // namespace quorvale
