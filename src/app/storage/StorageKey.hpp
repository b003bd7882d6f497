#pragma once

#include <string>

namespace quorvale {

// The key local storage is ciphered with. It is the setting "storage_key" (environment variable
// QUORVALE_STORAGE_KEY, or "storage_key" in settings.json of the storage folder) and defaults to the
// build's own key. A store written with one key reads only with the same key. Never logged.
struct StorageKey {
    static inline const std::string SETTING = "storage_key";
    static std::string get();
};

}  // namespace quorvale
