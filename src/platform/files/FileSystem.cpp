/*
 * Describes files and folders, deletes trees and joins checked names onto a base folder. info()
 * and list() both build their entries in entryFor from a status fetched beforehand, and list()
 * leaves the walk to listInto, which calls itself for sub-folders. The name check and the joins
 * share splitSafe, so they cannot disagree about a name. Queries that touch the disk take a
 * std::error_code, so a failure there shows up as a short result or a message.
 */
#include "platform/files/FileSystem.hpp"

#include <algorithm>
#include <system_error>

#include "platform/Files.hpp"

namespace quorvale::platform {

namespace fs = std::filesystem;

namespace {

std::string extensionOf(const std::string& name) {
    // "archive.tar.gz" gives "gz"; ".profile" (point at 0) and "name." (nothing after the point)
    // give an empty extension.
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
    return name.substr(dot + 1);
}

// Both callers pass the result of fs::status, which follows symbolic links: a link to a folder is
// reported as a directory, and a link whose target is gone as not existing.
FileEntry entryFor(const fs::path& path, const fs::file_status& status, std::string relative) {
    FileEntry e;
    e.path = path;
    e.name = path.filename().string();
    e.relativePath = std::move(relative);
    e.extension = extensionOf(e.name);
    e.exists = fs::exists(status);
    e.isDirectory = fs::is_directory(status);
    e.isHidden = !e.name.empty() && e.name.front() == '.';
    if (fs::is_regular_file(status)) {
        std::error_code ec;
        auto size = fs::file_size(path, ec);
        // The file can vanish after its status was taken; file_size then returns the largest
        // possible value, which must not pass for a size.
        e.size = ec ? 0 : size;
    }
    return e;
}

// Splits a relative name into its components, or fails when it is not a plain relative name.
bool splitSafe(std::string_view name, std::vector<std::string_view>* parts) {
    if (name.empty() || name.front() == '/') return false;
    for (char c : name) {
        if (c == '\\' || c == ':' || c == '\0') return false;
    }
    std::size_t count = 0;
    std::size_t start = 0;
    // The bound is inclusive so that the piece after a trailing slash is looked at too. "a//./b"
    // yields "a", "", "." and "b", of which "a" and "b" are kept. The parts are views into name
    // and must not outlive it.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        // Earlier parts may already have been pushed ("a/../b" leaves "a"), so callers must ignore
        // *parts after a failure.
        if (part == "..") return false;
        if (!part.empty() && part != ".") {
            ++count;
            if (parts != nullptr) parts->push_back(part);
        }
        start = end + 1;
    }
    return count > 0;
}

// prefix carries the path walked so far: "sub" at the top level passes "sub/" down, and its file
// x.txt gets the relative path "sub/x.txt".
void listInto(const fs::path& folder, const std::string& prefix, bool recursive, std::vector<FileEntry>& out) {
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return;
    std::vector<std::pair<std::string, fs::path>> children;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        children.emplace_back(it->path().filename().string(), it->path());
    }
    // Directory iteration has no defined order, so the names are gathered first and sorted before
    // entries are made.
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, path] : children) {
        auto status = fs::status(path, ec);
        FileEntry e = entryFor(path, status, prefix + name);
        // isDirectory is also true for a link to a folder, hence the second query that does not
        // follow links. Entering such links could loop forever when one points to a parent.
        bool descend = recursive && e.isDirectory && !e.isHidden && !fs::is_symlink(fs::symlink_status(path, ec));
        // Must be taken before e is moved into the list.
        std::string childPrefix = e.relativePath + "/";
        out.push_back(std::move(e));
        if (descend) listInto(path, childPrefix, true, out);
    }
}

}  // namespace

FileEntry FileSystem::info(const fs::path& path) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    return entryFor(path, status, path.filename().string());
}

std::vector<FileEntry> FileSystem::list(const fs::path& folder, ListOptions options) {
    std::vector<FileEntry> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    listInto(folder, "", options.recursive, out);
    return out;
}

bool FileSystem::removeRecursive(const fs::path& path, std::string* error) {
    auto fail = [&](std::string message) {
        if (error != nullptr) *error = std::move(message);
        return false;
    };
    if (path.empty()) return fail("refusing to delete an empty path");
    // The plain comparison catches "/" itself, the normalised one spellings such as "/tmp/..".
    if (path == path.root_path() || path.lexically_normal() == path.root_path())
        return fail("refusing to delete a file-system root");
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link still counts as present and
    // gets removed.
    auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return true;
    fs::remove_all(path, ec);
    if (ec) return fail(ec.message());
    return true;
}

bool FileSystem::isSafeRelativeName(std::string_view relativeName) { return splitSafe(relativeName, nullptr); }

std::optional<fs::path> FileSystem::resolveInside(const fs::path& folder, std::string_view relativeName) {
    std::vector<std::string_view> parts;
    if (!splitSafe(relativeName, &parts)) return std::nullopt;
    fs::path result = folder;
    // Appending an absolute path with /= would replace the folder; splitSafe only hands over
    // components without a slash or colon.
    for (auto part : parts) result /= fs::path(std::string(part));
    return result;
}

std::optional<fs::path> FileSystem::inApplicationFolder(std::string_view relativeName) {
    return resolveInside(Files::applicationFolder(), relativeName);
}

std::optional<fs::path> FileSystem::inStorageFolder(std::string_view relativeName) {
    return resolveInside(Files::storageFolder(), relativeName);
}

void FileSystem::excludeFromBackup(const fs::path&) {}

}  // namespace quorvale::platform
