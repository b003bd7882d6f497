/*
 * Looks a named string up in the environment on every call, then in a JSON file that is read on
 * first need and cached, and last takes the caller's fallback.
 */
#include "platform/Settings.hpp"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Files.hpp"

namespace quorvale::platform {

namespace {
constexpr std::uintmax_t kMaxSettingsBytes = 1024 * 1024;

std::optional<nlohmann::json> gFile;

const nlohmann::json& settingsFile() {
    if (!gFile) {
        // Set before reading, so a missing or malformed file is cached as empty too: later lookups
        // neither read it again nor repeat the message.
        gFile = nlohmann::json::object();
        auto path = Files::storageFolder() / "settings.json";
        std::error_code error;
        const bool present = std::filesystem::exists(path, error);
        if (auto text = Files::read(path, kMaxSettingsBytes)) {
            // With exceptions off, bad JSON gives a discarded value, which fails is_object() like
            // an array does.
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object()) {
                gFile = std::move(parsed);
            } else {
                std::cerr << "[Settings] " << path.string() << " is not a JSON object; using defaults\n";
            }
        } else if (present) {
            // Larger than any settings file needs, or unreadable: said, never silently dropped.
            const auto size = std::filesystem::file_size(path, error);
            if (!error && size > kMaxSettingsBytes)
                std::cerr << "[Settings] " << path.string() << " is larger than 1 MiB; using defaults\n";
            else
                std::cerr << "[Settings] " << path.string() << " cannot be read; using defaults\n";
        }
    }
    return *gFile;
}
}  // namespace

std::string Settings::get(const std::string& name, const std::string& fallback) {
    std::string env = "QUORVALE_";
    for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A variable that is set but empty still wins over the file.
    if (const char* value = std::getenv(env.c_str()); value != nullptr) return value;
    const auto& file = settingsFile();
    // A number such as 8080 without quotes is passed over silently, and the fallback is returned.
    if (auto it = file.find(name); it != file.end() && it->is_string()) return it->get<std::string>();
    return fallback;
}

void Settings::reload() { gFile.reset(); }

}  // namespace quorvale::platform
