/*
 * Collects the files of a bake in memory and then brings a folder into line with them. add checks
 * each path and records its bytes and source under the same key in two maps. commit reads the old
 * stamp, writes the files that differ, removes those listed before but no longer produced, and
 * writes the new stamp.
 */
#include "Output.hpp"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "BakeError.hpp"

namespace fs = std::filesystem;

namespace quorvale::bake {

namespace {

// A stamp whose first line differs from this counts as no list at all, so after a change to this
// text the next commit removes nothing.
constexpr const char* kStampHeader = "quorvale bake: files written";

bool safeRelative(const std::string& path) {
    // The last character needs its own test: getline yields no empty part after a final '/', so
    // "a/" would pass the loop.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

bool sameBytes(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    // Comparing sizes first spares reading a file that must differ. A failed lookup counts as
    // different, so the file is written.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
    std::ifstream in(path, std::ios::binary);
    std::string existing(bytes.size(), '\0');
    in.read(existing.data(), static_cast<std::streamsize>(existing.size()));
    return in.gcount() == static_cast<std::streamsize>(bytes.size()) && existing == bytes;
}

void writeAtomic(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) throw BakeError(path.parent_path().string() + ": cannot create folder: " + ec.message());
    fs::path temporary = path;
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and puts the finished file in place in a single step.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            throw BakeError(path.string() + ": cannot be written");
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        // A separate code, because ec still holds the rename's error for the message.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw BakeError(path.string() + ": cannot be replaced: " + ec.message());
    }
}

std::set<std::string> previousFiles(const fs::path& stamp) {
    std::set<std::string> files;
    std::ifstream in(stamp);
    std::string line;
    if (!std::getline(in, line) || line != kStampHeader) return files;
    while (std::getline(in, line)) {
        // These lines name files to be deleted, so they pass the same test as paths given to add.
        if (safeRelative(line)) files.insert(line);
    }
    return files;
}

// Removes now-empty folders from path's parent up to (not including) root.
void pruneEmptyFolders(fs::path folder, const fs::path& root) {
    std::error_code ec;
    // Climbs until a folder still holds something, is missing or is the root.
    while (!folder.empty() && folder != root && fs::is_directory(folder, ec) && fs::is_empty(folder, ec)) {
        fs::remove(folder, ec);
        folder = folder.parent_path();
    }
}

}  // namespace

void Output::add(const std::string& path, std::string bytes, const std::string& from) {
    // The stamp's own name is refused because commit writes that file itself.
    if (!safeRelative(path) || path == kStampName) throw BakeError(from + ": bad output path '" + path + "'");
    auto known = from_.find(path);
    if (known != from_.end()) {
        throw BakeError(from + ": output " + path + " is also produced by " + known->second);
    }
    from_.emplace(path, from);
    files_.emplace(path, std::move(bytes));
}

void Output::commit(const fs::path& folder) const {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw BakeError(folder.string() + ": cannot create output folder: " + ec.message());

    const fs::path stamp = folder / kStampName;
    const std::set<std::string> before = previousFiles(stamp);

    // Files left alone keep their modification time.
    for (const auto& [path, bytes] : files_) {
        const fs::path target = folder / path;
        if (!sameBytes(target, bytes)) writeAtomic(target, bytes);
    }
    // Runs after the writes, so a write that throws leaves the old files in place.
    for (const std::string& path : before) {
        if (files_.count(path)) continue;
        const fs::path target = folder / path;
        fs::remove(target, ec);
        pruneEmptyFolders(target.parent_path(), folder);
    }

    std::string listing = std::string(kStampHeader) + "\n";
    for (const auto& entry : files_) listing += entry.first + "\n";
    writeAtomic(stamp, listing);
}

}  // namespace quorvale::bake
