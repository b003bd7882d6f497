/*
 * Packs a list of names and byte strings into a finished zip archive and returns it as a string,
 * so that tests can feed real archives to a reader without touching the disk. libzip writes to a
 * growable memory source, and closing the archive commits the result there. The same source is
 * then opened for reading and copied out.
 */
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvale::test {

// One member of a fixture archive: a folder when its name ends with '/'.
struct ZipMember {
    std::string name;
    std::string bytes;
};

// Builds a zip archive in memory with libzip, members in the given order, files deflated.
inline std::string makeZip(const std::vector<ZipMember>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) throw std::runtime_error("zip_source_buffer_create failed");
    // Closing the archive drops its reference to the source. This extra one keeps the buffer alive
    // for reading back, until zip_source_free below.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open_from_source failed");
    for (const auto& m : members) {
        if (!m.name.empty() && m.name.back() == '/') {
            // libzip puts the slash back: "config/" is passed as "config" and stored as "config/".
            if (zip_dir_add(archive, m.name.substr(0, m.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8) < 0)
                throw std::runtime_error("zip_dir_add failed: " + m.name);
            continue;
        }
        // The bytes are not copied here but read during zip_close, so members must stay unchanged
        // until then. The final 0 leaves their ownership with the caller.
        zip_source_t* data = zip_source_buffer(archive, m.bytes.data(), m.bytes.size(), 0);
        zip_int64_t index = zip_file_add(archive, m.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds.
            zip_source_free(data);
            throw std::runtime_error("zip_file_add failed: " + m.name + ": " + zip_strerror(archive));
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1700000000, 0);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");

    std::string out;
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    out.resize(static_cast<std::size_t>(size));
    zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

}  // namespace quorvale::test
