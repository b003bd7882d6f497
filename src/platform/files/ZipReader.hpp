#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::platform {

// Bounds on what one archive may hold. Archives can come from the network, so every size is capped
// before anything is inflated: a "zip bomb" stops at the first limit it crosses.
struct ZipLimits {
    std::uint64_t archiveBytes = 256ull * 1024 * 1024;  // the archive itself
    std::uint64_t entryBytes = 64ull * 1024 * 1024;     // one inflated entry
    std::uint64_t totalBytes = 256ull * 1024 * 1024;    // all inflated entries together
    std::uint64_t entries = 100000;                     // number of entries, folders included
};

// One file of an archive.
struct ZipEntry {
    std::string name;       // its path inside the archive, as stored ('/'-separated)
    std::string bytes;      // the inflated content
    bool safeName = false;  // ZipReader::isSafeEntryName(name)
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::int64_t modified = 0;  // modification time, seconds since 1970
    // Name, modification time, compressed and uncompressed sizes and CRC-32: the same archive read
    // again gives the same text, entries of different archives practically never share one.
    std::string description;
};

// Reads a whole zip archive held in memory (libzip). Folder entries are skipped; files come in archive
// order. Reading is all or nothing: a corrupt or truncated archive, an entry that cannot be inflated or
// checked, or a crossed limit gives an error and no entries.
//
// Entry names are not trusted: each entry says whether its name is safe to join onto a target folder,
// and unsafeNames() lists the ones that are not, so that a caller writing the entries out rejects the
// archive (or the entry) before anything is written.
class ZipReader {
public:
    explicit ZipReader(ZipLimits limits = {});

    // Reads the archive; true on success. Replaces what an earlier read gave.
    bool read(std::string_view archive);

    bool ok() const { return ok_; }
    // Why the last read failed; empty after a success.
    const std::string& error() const { return error_; }
    const std::vector<ZipEntry>& entries() const { return entries_; }
    std::vector<ZipEntry> takeEntries();
    // Names of file entries that are not safe, in archive order.
    const std::vector<std::string>& unsafeNames() const { return unsafeNames_; }
    bool hasUnsafeNames() const { return !unsafeNames_.empty(); }

    const ZipLimits& limits() const { return limits_; }

    // A name that stays inside the folder it is joined to: relative, no ".." component, no backslash,
    // no drive or stream prefix (':'), not empty (the rule of FileSystem::resolveInside).
    static bool isSafeEntryName(std::string_view name);

private:
    bool fail(std::string message);

    ZipLimits limits_;
    bool ok_ = false;
    std::string error_;
    std::vector<ZipEntry> entries_;
    std::vector<std::string> unsafeNames_;
};

}  // namespace quorvale::platform
