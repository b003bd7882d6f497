/*
 * Locates the content and storage folders and reads and writes whole files. Each folder comes from
 * the path set by the program, else from an environment variable, else from a default, and is
 * worked out anew on each call. Reading and writing report failure through their results.
 */
#include "platform/Files.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace quorvale::platform {

namespace fs = std::filesystem;

namespace {
fs::path gApplicationFolder;
fs::path gStorageFolder;

fs::path executableFolder() {
    std::error_code ec;
    // On Linux this link names the running executable; without it the current directory stands in.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}
}  // namespace

fs::path Files::applicationFolder() {
    if (!gApplicationFolder.empty()) return gApplicationFolder;
    if (const char* env = std::getenv("QUORVALE_CONTENT"); env != nullptr && *env != '\0') return fs::path(env);
    return executableFolder() / "content";
}

fs::path Files::storageFolder() {
    if (!gStorageFolder.empty()) return gStorageFolder;
    if (const char* env = std::getenv("QUORVALE_STORAGE"); env != nullptr && *env != '\0') return fs::path(env);
    fs::path folder;
    if (char* pref = SDL_GetPrefPath("quorvale", "quorvale"); pref != nullptr) {
        folder = pref;
        // SDL allocated the string, so SDL has to free it, once the path has copied it.
        SDL_free(pref);
    } else {
        folder = fs::temp_directory_path() / "quorvale-storage";
    }
    return folder;
}

void Files::setApplicationFolder(const fs::path& folder) { gApplicationFolder = folder; }
void Files::setStorageFolder(const fs::path& folder) { gStorageFolder = folder; }

std::optional<std::string> Files::read(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    // Checked before the buffer is allocated; a file of exactly maxBytes is still read.
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives a short read, which counts as failure.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
    return bytes;
}

bool Files::writeAtomic(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    // An error here is not examined: if the folder is missing, opening the temporary file fails.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        // write may take fewer bytes than asked: if 4096 of 10000 go through, the next round asks
        // for 5904.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that the target's name does not come to stand for data not yet
    // on disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    // After a failed step the rename is not tried; the target stays as it was and the temporary
    // file is removed.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace quorvale::platform
