#pragma once

#include <any>
#include <string>

#include "platform/Event.hpp"

namespace quorvale {

// A list event: a type, a data object and a bubbling flag. No list sends ITEM_SELECT (selection
// shows through the renderers' select); screens that tear a list down may still remove listeners of
// that type.
class KivTileListEvent : public platform::Event {
public:
    static inline const std::string ITEM_SELECT = "KivTileListEvent.itemSelect";

    explicit KivTileListEvent(std::string type, std::any data = {}, bool bubbles = false)
        : platform::Event(std::move(type), bubbles, std::move(data)) {}
};

}  // namespace quorvale
