#pragma once

#include <cstdlib>
#include <functional>
#include <string>

#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/SharedObjectManager.hpp"
#include "app/storage/StorageKey.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/Settings.hpp"
#include "support/TemporaryFolder.hpp"

namespace quorvale::testing {

// What a start-up test runs in: a storage folder of its own, our baked content as the application
// folder, and no update server (an offline start).
class StartUpFolders {
public:
    explicit StartUpFolders(const std::string& prefix) : storage_(prefix) {
        platform::Files::setStorageFolder(storage_.path());
        platform::Files::setApplicationFolder(QUORVALE_BAKED_CONTENT);
        unsetenv("QUORVALE_UPDATE_SERVER");
        platform::Settings::reload();
    }
    ~StartUpFolders() {
        platform::Files::setStorageFolder({});
        platform::Files::setApplicationFolder({});
    }
    const std::filesystem::path& storage() const { return storage_.path(); }

private:
    TemporaryFolder storage_;
};

// Opens the local store of the storage folder as a start would, hands it over, and closes it again:
// what an earlier run left, or what the next run will read.
inline void withLocalStore(platform::Runtime& runtime, const std::function<void(LocalStorage&)>& use) {
    TEAEncryption cipher;
    cipher.initialize(StorageKey::get());
    SharedObjectManager object(&cipher);
    auto& registry = CommonManager::instance();
    registry.setEncryption(&cipher);
    registry.setSharedObject(&object);
    LocalStorage storage(&runtime);
    storage.initialize();
    use(storage);
    storage.destroy();
    registry.setSharedObject(nullptr);
    registry.setEncryption(nullptr);
}

}  // namespace quorvale::testing
