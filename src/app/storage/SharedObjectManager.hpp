#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include "app/api/ISharedObjectManager.hpp"

namespace quorvale {

class IEncryption;

// A named local object: text fields, each ciphered, kept as one JSON object in the file of that
// name in the storage folder ("<storage>/<path>/<name>"). Every write replaces the file atomically.
//
// It starts persistent and falls to memory mode - fields live in memory for the rest of the run and
// nothing more is written - when the folder cannot be written, the name is not a plain file name,
// or an unreadable file could not be copied aside. Each fall is reported as a warning and in the
// diagnostic log.
//
// An object file that cannot be read (cut short, not a JSON object, a field that is not a text) is
// copied aside as "<name>.unreadable-<UTC time>" before the object starts empty; keepDamagedCopy()
// does the same for a reader that finds a field it cannot use.
class SharedObjectManager final : public ISharedObjectManager {
public:
    static constexpr std::uintmax_t kMaxObjectBytes = 32u * 1024u * 1024u;

    // With no encryption given, initialize() takes the registry's.
    explicit SharedObjectManager(IEncryption* encryption = nullptr) : encryption_(encryption) {}

    void initialize(const std::string& name, const std::string& path = "/") override;
    bool saveData(const std::string& name, const std::string& value) override;
    std::optional<std::string> loadData(const std::string& name) override;
    std::optional<std::string> loadOrSetDefaultData(const std::string& name, const std::string& defaultValue) override;
    void clearData() override;
    bool keepDamagedCopy() override;
    bool isPersistent() const override { return persistent_; }
    void destroy() override;

    // The object's file (empty before initialize or for a name that is not a file name).
    const std::filesystem::path& file() const { return file_; }
    // The copy kept aside during this opening, if any.
    const std::optional<std::filesystem::path>& damagedCopy() const { return damagedCopy_; }

private:
    bool writeObject();
    bool copyAside(const std::string& reason);
    void fallToMemory(const std::string& reason);

    IEncryption* encryption_;
    std::map<std::string, std::string> fields_;  // ciphered texts
    std::filesystem::path file_;
    std::optional<std::filesystem::path> damagedCopy_;
    bool opened_ = false;
    bool persistent_ = false;
};

}  // namespace quorvale
