/*
 * Reads the storage cipher key from the settings; an empty setting gives the built-in key.
 */
#include "app/storage/StorageKey.hpp"

#include "platform/Settings.hpp"

namespace quorvale {

namespace {
constexpr const char* kBuildKey = "48207316592";
}

std::string StorageKey::get() {
    std::string key = platform::Settings::get(SETTING, kBuildKey);
    return key.empty() ? std::string(kBuildKey) : key;
}

}  // namespace quorvale
