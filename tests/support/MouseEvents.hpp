// SDL mouse and key events as the desktop window receives them, for feeding the input path in tests.
#pragma once

#include <SDL.h>

namespace quorvale::testing {

// A left-button press (down) or release at window pixel (x, y).
inline SDL_Event mouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A move to window pixel (x, y) by (dx, dy), with the buttons of buttonState held.
inline SDL_Event mouseMotion(int x, int y, int dx = 0, int dy = 0, Uint32 buttonState = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = buttonState;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// A key pressed (down) or let go, as the window receives it; Escape is the back key.
inline SDL_Event key(bool down, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
}

// A window event (SDL_WINDOWEVENT_FOCUS_LOST...), as the window receives it.
inline SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// The window closed by the player.
inline SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

}  // namespace quorvale::testing
