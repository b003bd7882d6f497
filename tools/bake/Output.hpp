#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quorvale::bake {

// Everything one bake produces, held in memory until the whole bake has succeeded, then written in
// one go. A failed bake therefore leaves the output folder as it was.
//
// The output folder keeps a stamp file ".baked" listing every file the last bake wrote (one relative
// path a line after the first line). Committing rewrites only files whose bytes changed, removes the
// files the previous bake wrote that this one no longer produces, leaves every other file alone, and
// always rewrites the stamp last (the build compares its time with the sources').
class Output {
public:
    static constexpr const char* kStampName = ".baked";

    // Adds a file at a path relative to the output folder ("/" separators). from names the source
    // in error messages; a path produced twice throws BakeError naming both sources.
    void add(const std::string& path, std::string bytes, const std::string& from);
    bool has(const std::string& path) const { return files_.count(path) != 0; }
    const std::map<std::string, std::string>& files() const { return files_; }

    // Writes everything into folder (created when missing). Throws BakeError when a file cannot be
    // written.
    void commit(const std::filesystem::path& folder) const;

private:
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> from_;
};

}  // namespace quorvale::bake
