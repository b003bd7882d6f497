#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::platform {

// One entry of the file system as a listing reports it.
struct FileEntry {
    std::filesystem::path path;  // the full path
    std::string relativePath;    // relative to the listed folder, '/'-separated; the name for info()
    std::string name;            // the last component, extension included
    std::string extension;       // after the last point of the name, as written, without the point;
                                 // empty when there is none (".profile" has none)
    bool exists = false;
    bool isDirectory = false;
    bool isHidden = false;    // the name begins with a point (the desktop's rule)
    std::uintmax_t size = 0;  // bytes of a regular file, 0 otherwise
};

struct ListOptions {
    // Also list the contents of sub-folders, each folder directly followed by its own contents.
    // The contents of hidden folders and of folders reached through a symbolic link are not entered.
    bool recursive = false;
};

// File system services of the application and storage folders: listings, recursive deletion and the
// confined path join that every name coming from outside (archive entries, stored paths) goes through.
// Reading and atomic writing are Files::read and Files::writeAtomic. Nothing here throws.
class FileSystem {
public:
    // The entry at path; exists is false when nothing is there.
    static FileEntry info(const std::filesystem::path& path);

    // The entries of a folder, hidden ones included (flagged), siblings sorted by name in byte order
    // so that every run sees the same order. A missing folder, or a file, lists nothing.
    static std::vector<FileEntry> list(const std::filesystem::path& folder, ListOptions options = {});

    // Deletes path and everything below it. Nothing there is a success. On failure returns false and
    // puts the reason in *error (when given). An empty path or a file-system root is refused.
    static bool removeRecursive(const std::filesystem::path& path, std::string* error = nullptr);

    // Joins a '/'-separated relative name onto folder, or returns nothing when the name could leave
    // the folder or is not a plain relative name: empty names (or names of only "." and "/"), ".."
    // components, absolute names, backslashes, drive or stream prefixes (any ':'), NUL characters.
    // "." components and repeated slashes are dropped. The check is lexical: symbolic links already
    // inside the folder are the folder owner's business.
    static std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& folder,
                                                              std::string_view relativeName);
    // The rule of resolveInside on its own.
    static bool isSafeRelativeName(std::string_view relativeName);

    // resolveInside against the application folder and the storage folder.
    static std::optional<std::filesystem::path> inApplicationFolder(std::string_view relativeName);
    static std::optional<std::filesystem::path> inStorageFolder(std::string_view relativeName);

    // Marks a file as not to be copied into device backups. The desktop has no device backups, so this
    // does nothing there; it is kept so that callers mark what a phone must not back up.
    static void excludeFromBackup(const std::filesystem::path& path);
};

}  // namespace quorvale::platform
