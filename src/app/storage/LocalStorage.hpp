#pragma once

#include <map>

#include "app/api/ILocalStorage.hpp"

namespace quorvale::platform {
class Runtime;
}

namespace quorvale {

class ISharedObjectManager;

// The player's keyed values. They are held in memory, exactly as handed in, and written on demand,
// all at once, as one XML document into the field "storage" of the local object
// "com.kivandor.quorvale-dev-72" (the registry's sharedObject):
//
//   <storage>
//     <Item key="inventory" type="xml"><inventory .../></Item>
//     <Item key="soundTurnOn" type="string">1</Item>
//   </storage>
//
// Only XML, non-empty texts and numbers other than 0 and NaN are written, so after a restart a
// number comes back as its decimal text and a Boolean not at all.
//
// Besides forced saves and flush(), everything unsaved is written when the application is
// deactivated and when it exits, so a process killed while suspended keeps its values. A store
// that cannot be read opens empty (and still reports ready), after its file has been copied aside.
class LocalStorage final : public ILocalStorage {
public:
    static inline const std::string OBJECT_NAME = "com.kivandor.quorvale-dev-72";
    static inline const std::string FIELD = "storage";

    // Listens to the runtime's "deactivate" and "exiting"; the runtime must outlive the object.
    explicit LocalStorage(platform::Runtime* runtime);
    ~LocalStorage() override;
    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

    void initialize() override;
    bool isReady() const override { return ready_; }
    LocalValue getValue(const std::string& key) const override;
    void saveValue(const std::string& key, const LocalValue& value, bool force = false) override;
    void flush() override;
    void destroy() override;

    bool hasUnsavedChanges() const { return unsaved_; }
    // The document a write would store now.
    std::string serialize() const;

private:
    void keep(const std::string& key, const LocalValue& value);
    void write();
    void open();

    platform::Runtime* runtime_;
    ISharedObjectManager* sharedObject_ = nullptr;
    std::map<std::string, LocalValue> table_;
    bool opened_ = false;
    bool ready_ = false;
    bool unsaved_ = false;
};

}  // namespace quorvale
