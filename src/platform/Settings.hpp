#pragma once

#include <string>

namespace quorvale::platform {

// Keys, ids, server addresses and secrets. A setting named "storage_key" is read from the
// environment variable QUORVALE_STORAGE_KEY, else from "settings.json" in the storage folder
// (a JSON object of strings), else it takes the documented default. Values are never logged.
class Settings {
public:
    static std::string get(const std::string& name, const std::string& fallback);
    // Drops the cached settings file (tests change it between cases).
    static void reload();
};

}  // namespace quorvale::platform
