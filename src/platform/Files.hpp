#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvale::platform {

// The two folders the game reads and writes:
// - the application folder: the baked content, next to the executable or named by QUORVALE_CONTENT;
// - the storage folder: the player's data, SDL's per-user folder or QUORVALE_STORAGE.
class Files {
public:
    static std::filesystem::path applicationFolder();
    static std::filesystem::path storageFolder();
    // Tests and tools point the folders elsewhere; an empty path goes back to the default.
    static void setApplicationFolder(const std::filesystem::path& folder);
    static void setStorageFolder(const std::filesystem::path& folder);

    // The whole file as bytes, or nothing when it cannot be read or is larger than maxBytes.
    static std::optional<std::string> read(const std::filesystem::path& path,
                                           std::uintmax_t maxBytes = 256u * 1024u * 1024u);
    // Writes a temporary file beside the target, flushes it and renames it over the target, so a
    // reader sees the old content or the new, never a part. Creates missing parent folders.
    static bool writeAtomic(const std::filesystem::path& path, const std::string& bytes);
};

}  // namespace quorvale::platform
