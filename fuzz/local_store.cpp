// The local store file (the named local object in the storage folder), read as the entry object opens
// it: the object's JSON, its ciphered "storage" field, the store document, then the values the game
// reads from it (the user record, the inventory, the purchase tier, the texts and numbers).
//
// The first byte chooses what the rest is: even, the object file itself; odd, the store document,
// which is first written the way the game writes it (ciphered into the object file), so that the
// fuzzer reaches the document and the values behind the cipher.
#include <fstream>
#include <memory>

#include "FuzzSupport.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/storage/SharedObjectManager.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "progress/userdata/UserData.hpp"

namespace {

using namespace quorvale;

// A key of the storage key's form (11 digits); the seeds are ciphered with it.
const std::string kKey = "48207316592";

void writeObjectFile(const std::string& bytes) {
    std::ofstream out(fuzz::ScratchFolder::instance().path() / LocalStorage::OBJECT_NAME,
                      std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeDocument(const std::string& document, TEAEncryption& encryption) {
    SharedObjectManager writer(&encryption);
    writer.initialize(LocalStorage::OBJECT_NAME);
    (void)writer.saveData(LocalStorage::FIELD, document);
}

void readValues(LocalStorage& storage) {
    for (const std::string& key :
         {LocalStorageKey::LAST_PURCHASED_TIME, LocalStorageKey::SOUND_TURN_ON, LocalStorageKey::ASSETS_UPDATE_VERSION,
          LocalStorageKey::ASSETS_UPDATE_BASE_PATH, LocalStorageKey::GAME_RATED_VERSION,
          LocalStorageKey::TRACKED_FUE_STEP, LocalStorageKey::TRACKED_STAGES_STEP, LocalStorageKey::BUILD_VERSION,
          LocalStorageKey::GAME_RATE_TRIED_IN_LEVEL, LocalStorageKey::PURCHASE_STATUS, std::string("Analytics"),
          std::string("drmDateData")}) {
        const LocalValue value = storage.getValue(key);
        (void)value.textForm();
        (void)value.toNumber();
    }
    auto& registry = CommonManager::instance();
    UserInventory inventory;
    const LocalValue stored = storage.getValue(LocalStorageKey::INVENTORY);
    if (stored.isXml()) inventory.deserialize(stored.xml());
    (void)inventory.serialize();
    registry.setInventory(&inventory);
    UserData user;
    const LocalValue record = storage.getValue(LocalStorageKey::USER_DATA);
    user.initialize(record.isXml() ? record.xml() : pugi::xml_node());
    user.identifyState();
    registry.setInventory(nullptr);
    // What a save after this opening would write.
    (void)storage.serialize();
    storage.flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& scratch = fuzz::ScratchFolder::instance();
    scratch.clear();
    TEAEncryption encryption;
    encryption.initialize(kKey);
    const std::string rest = fuzz::bytesOf(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        writeObjectFile(rest);
    } else {
        writeDocument(rest, encryption);
    }

    auto& registry = CommonManager::instance();
    SharedObjectManager sharedObject(&encryption);
    LocalStorage storage(nullptr);
    registry.setEncryption(&encryption);
    registry.setSharedObject(&sharedObject);
    registry.setLocalStorage(&storage);
    storage.initialize();
    readValues(storage);
    storage.destroy();
    registry.setLocalStorage(nullptr);
    registry.setSharedObject(nullptr);
    registry.setEncryption(nullptr);
    return 0;
}
