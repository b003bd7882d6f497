#pragma once

#include <any>
#include <string>
#include <utility>

#include "platform/Event.hpp"

namespace quorvale {

// The events a screen sends on itself; listeners attach to the screen instance. The payload is the
// screen's own close data (none from the base screen).
class KivPanelEvent : public platform::Event {
public:
    explicit KivPanelEvent(std::string type, bool bubbles = false, std::any data = {})
        : platform::Event(std::move(type), bubbles, std::move(data)) {}

    // Every screen, when its close has finished, before it leaves the stack.
    static inline const std::string CLOSED = "kivpanelevent.closed";
    // Not sent by anything.
    static inline const std::string DISPOSED = "kivpanelevent.disposed";
    // The quit confirmation: the player confirms.
    static inline const std::string QUIT_GAME = "kivpanelevent.quit_game";
    // The quit confirmation: the player declines.
    static inline const std::string CONTINUE_GAME = "kivpanelevent.continue_game";
    // The pause menu: back to the level select, help, continue.
    static inline const std::string OPTIONS_PANEL_PRESS_LEVEL_SELECT = "kivpanelevent.options_panel_press_level_select";
    static inline const std::string OPTIONS_PANEL_PRESS_HELP = "kivpanelevent.options_panel_press_help";
    static inline const std::string OPTIONS_PANEL_PRESS_CONTINUE = "kivpanelevent.options_panel_press_continue";
    // The rage screen's Play button. The text is the same as QUIT_GAME's on purpose: listeners tell
    // the two apart by the screen instance they listen on (the rage screen or the quit confirmation),
    // and the game flow relies on this text, so the two constants stay separate and equal.
    static inline const std::string PLAY_GAME = "kivpanelevent.quit_game";
};

}  // namespace quorvale
