#pragma once

#include <optional>
#include <string>

#include "app/api/IDestroyable.hpp"

namespace quorvale {

// A named local object of text fields, kept ciphered in a file of the storage folder.
class ISharedObjectManager : public IDestroyable {
public:
    ~ISharedObjectManager() override = default;
    // Opens the named object; path is a folder below the storage folder ("/" for the folder itself).
    virtual void initialize(const std::string& name, const std::string& path = "/") = 0;
    // Ciphers the value into the field and writes the object at once. False when the write failed:
    // the value stays in the object and goes to disk with the next write that succeeds.
    virtual bool saveData(const std::string& name, const std::string& value) = 0;
    // The deciphered text of the field; "" when the field is absent or empty, nothing when the field
    // holds text that cannot be deciphered.
    virtual std::optional<std::string> loadData(const std::string& name) = 0;
    // The same as loadData: an absent field reads as "", so the default is never used.
    virtual std::optional<std::string> loadOrSetDefaultData(const std::string& name,
                                                            const std::string& defaultValue) = 0;
    virtual void clearData() = 0;
    // Keeps a copy of the object's file as it was opened beside it, before a reader that found it
    // unreadable starts afresh. False when no copy could be made: the object then stops writing, so
    // the unreadable file is never replaced.
    virtual bool keepDamagedCopy() = 0;
    // True while writes go to disk; false once the object lives in memory only.
    virtual bool isPersistent() const = 0;
};

}  // namespace quorvale
