#pragma once

#include <string>

namespace quorvale {

// Event types of local storage.
struct LocalStorageEvent {
    // Sent inside initialize(), once the store is open.
    static inline const std::string READY = "localstorageevent.ready";
    // Declared for a finished write; not sent.
    static inline const std::string SAVED = "localstorageevent.saved";
};

}  // namespace quorvale
