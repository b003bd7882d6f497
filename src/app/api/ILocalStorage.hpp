#pragma once

#include <string>

#include "app/storage/LocalValue.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Keyed values held in memory and written on demand, all at once, into the ciphered local store.
// "localstorageevent.ready" is sent inside initialize().
class ILocalStorage : public platform::EventDispatcher {
public:
    ~ILocalStorage() override = default;
    virtual void initialize() = 0;
    virtual bool isReady() const = 0;
    // The value held for the key; null when there is none, before initialize() and after destroy().
    virtual LocalValue getValue(const std::string& key) const = 0;
    // Keeps the value if it differs from the held one; with force, writes the whole store at once
    // when anything is unsaved. Never fails toward the caller.
    virtual void saveValue(const std::string& key, const LocalValue& value, bool force = false) = 0;
    // Writes the whole store when anything is unsaved.
    virtual void flush() = 0;
    virtual void destroy() = 0;
};

}  // namespace quorvale
