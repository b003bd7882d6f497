#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analytics/telemetry/EventMessage.hpp"

namespace quorvale::telemetry {

// What a queue file holds: an event record or one text (the stored ids).
using StoredValue = std::variant<std::string, EventMessage>;

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual void initialize(const std::filesystem::path& folder) = 0;
    // Every stored event.
    virtual std::vector<EventMessage> loadStorage() = 0;
    virtual void saveData(const std::string& name, const StoredValue& value) = 0;
    virtual std::optional<StoredValue> loadData(const std::string& name) = 0;
    virtual void clearData(const std::optional<std::string>& name = std::nullopt) = 0;
    virtual StoredValue loadOrSetDefaultData(const std::string& name, const StoredValue& defaultValue) = 0;
    virtual void clear() = 0;
    // Moves a stored value out of the queue's way, keeping its file for a person to look at.
    virtual void setAside(const std::string& name) = 0;
};

// The queue folder: one file "<name>.txt" per value, each written whole through a temporary file and a
// rename, so a crash leaves the old file or the new one, never a part of one. The files hold JSON:
// {"alias": "EventMessage", "value": {...}} or {"alias": "String", "value": "..."}.
//
// A file that cannot be read back as one of these (cut short, or not ours) is renamed
// "<name>.unreadable" and skipped; the rest of the queue loads.
class AppFileSystem : public IFileSystem {
public:
    static inline const std::string WORKING_FOLDER = "AnalyticsEvents";
    static inline const std::string EXTENSION = ".txt";
    static inline const std::string ASIDE_EXTENSION = ".unreadable";
    static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

    // With no folder the first initialize() sets it.
    explicit AppFileSystem(std::optional<std::filesystem::path> workingFolder = std::nullopt);

    void initialize(const std::filesystem::path& folder) override;
    std::vector<EventMessage> loadStorage() override;
    void saveData(const std::string& name, const StoredValue& value) override;
    std::optional<StoredValue> loadData(const std::string& name) override;
    void clearData(const std::optional<std::string>& name = std::nullopt) override;
    StoredValue loadOrSetDefaultData(const std::string& name, const StoredValue& defaultValue) override;
    void clear() override { clearData(); }
    void setAside(const std::string& name) override;

    const std::optional<std::filesystem::path>& folder() const { return folder_; }

    static std::string serialize(const StoredValue& value);
    static std::optional<StoredValue> deserialize(const std::string& bytes);

private:
    std::optional<std::filesystem::path> fileOf(const std::string& name) const;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace quorvale::telemetry
