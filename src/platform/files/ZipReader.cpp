/*
 * Inflates a zip archive held in memory into a list of files while enforcing size limits. read()
 * drops the previous result, opens the bytes through libzip, and for each file checks the sizes
 * the archive claims, inflates it in pieces and checks the real sizes. Results collect in local
 * lists and reach the members only after the last entry, while a failure goes through fail(),
 * which leaves just the message. An unsafe name does not stop the read; it is flagged for the
 * caller to act on.
 */
#include "platform/files/ZipReader.hpp"

#include <zip.h>

#include <cstdio>
#include <memory>

#include "platform/files/FileSystem.hpp"

namespace quorvale::platform {

namespace {

// The archive is only read, so it is closed by discarding, which writes nothing back. This also
// frees the source the archive took over when it was opened.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string hex32(std::uint32_t v) {
    // Eight digits and the terminator; 0x1f becomes "0000001f".
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::string mib(std::uint64_t bytes) {
    // 67108864 reads as "64 MiB", while 1500000 is no whole multiple and stays "1500000 bytes".
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

ZipReader::ZipReader(ZipLimits limits) : limits_(limits) {}

bool ZipReader::isSafeEntryName(std::string_view name) { return FileSystem::isSafeRelativeName(name); }

std::vector<ZipEntry> ZipReader::takeEntries() {
    auto out = std::move(entries_);
    // A moved-from vector is only guaranteed to be valid, not empty. ok_ and unsafeNames_ keep
    // describing the last read.
    entries_.clear();
    return out;
}

// Returns false so that read() can leave with "return fail(...)" at any step.
bool ZipReader::fail(std::string message) {
    ok_ = false;
    error_ = std::move(message);
    entries_.clear();
    unsafeNames_.clear();
    return false;
}

bool ZipReader::read(std::string_view archive) {
    ok_ = false;
    error_.clear();
    entries_.clear();
    unsafeNames_.clear();

    if (archive.size() > limits_.archiveBytes)
        return fail("zip archive is larger than the limit of " + mib(limits_.archiveBytes));
    if (archive.empty()) return fail("zip archive is empty");

    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer. It is not copied either, so the caller's bytes
    // must stay in place until the archive is closed, which happens before read() returns.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &zerr);
    if (source == nullptr) {
        std::string message = std::string("cannot read zip archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return fail(message);
    }
    // ZIP_CHECKCONS adds consistency checks on the archive's structure and fails the open when
    // they do not hold. On success the archive owns the source; on failure it is still ours and is
    // freed below.
    std::unique_ptr<zip_t, ArchiveCloser> za(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!za) {
        std::string message = std::string("corrupt or truncated zip archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        zip_source_free(source);
        return fail(message);
    }
    zip_error_fini(&zerr);

    zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0) return fail("corrupt zip archive: no entry directory");
    if (static_cast<std::uint64_t>(count) > limits_.entries)
        return fail("zip archive holds " + std::to_string(count) + " entries, more than the limit of " +
                    std::to_string(limits_.entries));

    std::vector<ZipEntry> entries;
    std::vector<std::string> unsafe;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), index, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0)
            return fail("corrupt zip archive: entry " + std::to_string(i) + ": " + zip_strerror(za.get()));
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;  // a folder entry

        if ((st.valid & ZIP_STAT_SIZE) != 0 && st.size > limits_.entryBytes)
            return fail("zip entry '" + name + "' is larger than the limit of " + mib(limits_.entryBytes));
        // total counts the files already inflated. With 200 MiB done and a limit of 256 MiB, a
        // claimed 60 MiB is refused before any of it is inflated.
        if ((st.valid & ZIP_STAT_SIZE) != 0 && total + st.size > limits_.totalBytes)
            return fail("zip archive inflates to more than the limit of " + mib(limits_.totalBytes));

        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za.get(), index, 0));
        if (!file) return fail("cannot open zip entry '" + name + "': " + zip_strerror(za.get()));

        // Inflate in bounded steps: the sizes in the headers are claims, the limits hold whatever the
        // stream turns out to be.
        ZipEntry entry;
        // The claimed size has passed the entry limit above, so it cannot force a larger
        // reservation than that. An unknown size reserves nothing and the string grows as needed.
        std::uint64_t expected = (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0;
        entry.bytes.reserve(static_cast<std::size_t>(expected));
        char buffer[64 * 1024];
        while (true) {
            zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
            // libzip compares the CRC when it reaches the end of the data and reports a mismatch
            // as a read error, so damaged content that still inflates ends here too.
            if (n < 0) return fail("corrupt zip entry '" + name + "': " + zip_file_strerror(file.get()));
            if (n == 0) break;
            // Tested before appending, so the bytes held never pass the limit, not even by one
            // piece.
            if (entry.bytes.size() + static_cast<std::uint64_t>(n) > limits_.entryBytes)
                return fail("zip entry '" + name + "' is larger than the limit of " + mib(limits_.entryBytes));
            // total does not yet include the current entry, so its bytes so far are added
            // separately.
            if (total + entry.bytes.size() + static_cast<std::uint64_t>(n) > limits_.totalBytes)
                return fail("zip archive inflates to more than the limit of " + mib(limits_.totalBytes));
            entry.bytes.append(buffer, static_cast<std::size_t>(n));
        }
        // A stream may end early or run on within the limits; either way it contradicts the
        // header.
        if ((st.valid & ZIP_STAT_SIZE) != 0 && entry.bytes.size() != st.size)
            return fail("corrupt zip entry '" + name + "': size does not match its header");
        total += entry.bytes.size();

        entry.name = name;
        entry.safeName = isSafeEntryName(name);
        entry.crc = (st.valid & ZIP_STAT_CRC) != 0 ? st.crc : 0;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) != 0 ? st.comp_size : 0;
        entry.modified = (st.valid & ZIP_STAT_MTIME) != 0 ? static_cast<std::int64_t>(st.mtime) : 0;
        // Fields the archive does not give count as 0, so the text always has five parts, such as
        // "a/b.txt|1700000000|12|20|0000001f".
        entry.description = name + "|" + std::to_string(entry.modified) + "|" + std::to_string(entry.compressedSize) +
                            "|" + std::to_string(entry.bytes.size()) + "|" + hex32(entry.crc);
        if (!entry.safeName) unsafe.push_back(name);
        entries.push_back(std::move(entry));
    }

    // Reached only when all entries passed, so callers never see part of an archive.
    entries_ = std::move(entries);
    unsafeNames_ = std::move(unsafe);
    ok_ = true;
    return true;
}

}  // namespace quorvale::platform
