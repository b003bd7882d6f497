#pragma once

#include <string>

namespace quorvale {

// The inventory's change event. Every change is sent twice: first as QUANTITY_CHANGED directly
// followed by the key ("userinventory.quantity_changedcurrency-soft"), then as the plain type.
struct UserInventoryEvent {
    static inline const std::string QUANTITY_CHANGED = "userinventory.quantity_changed";
};

// The data of both change events: the changed key.
struct UserInventoryEventData {
    std::string key;
};

}  // namespace quorvale
