#pragma once

#include <string>

namespace quorvale {

class IDiagnosticOverlay;

// The in-memory diagnostic log of this run: it starts empty, only grows and is never saved.
class Log {
public:
    // Appends the message, " : ", the current UTC date and time and a line break.
    static void add(const std::string& message);
    // The four-part version text, a line break, then every added line.
    static std::string log();

    // Shows the log in its overlay (the whole stage, size 14, bold, light grey); the display layer
    // hides it on the next click anywhere. Does nothing until an overlay is connected.
    static void show();
    static void hide();
    // Connects the overlay the log is shown in (the display layer's); nullptr disconnects it.
    static void setOverlay(IDiagnosticOverlay* overlay);

    // Forgets every line (tests).
    static void clear();
};

}  // namespace quorvale
