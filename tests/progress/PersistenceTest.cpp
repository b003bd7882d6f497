/*
 * Checks what a later launch finds in local storage after the earlier one was killed or lost its
 * user record. Each launch builds its own services, registers them and then either runs the
 * first-user script or loads the stored inventory, depending on the user record. Both launches of
 * a case share one temporary folder, so the files in it are all that links them. The storage
 * folder must be set before a launch is built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/storage/SharedObjectManager.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/FirstUserScript.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "progress/store/Store.hpp"
#include "progress/userdata/UserData.hpp"
#include "support/KilledProcess.hpp"
#include "support/TemporaryFolder.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;

// The starting amounts behind the expected numbers below: 300 coins and one revive, so an addition
// of 50 gives 350.
const char* const kFirstRun =
    "<inventory><item key='currency-soft' quantity='300'/><item key='save_vevad_pu' quantity='1'/></inventory>";
// One unit that sells one revive for 150 coins, so a purchase right after the first start leaves
// 300 - 150 = 150 coins and 1 + 1 = 2 revives.
const char* const kStore =
    "<store><purchasableunit key='save_vevad_pu'><catalogitems><catalogitem key='save_vevad_pu' "
    "quantity='1'/></catalogitems>"
    "<costs><catalogitem key='currency-soft' quantity='150'/></costs></purchasableunit></store>";

// One launch of the game as far as the player's record goes: the ciphered local store in its folder,
// then the user record, the inventory and the store set up in the start-up's order.
struct Launch {
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(0);
    platform::Runtime runtime{clock};
    TEAEncryption encryption;
    SharedObjectManager sharedObject;
    std::unique_ptr<LocalStorage> storage;
    UserInventory inventory;
    Store store{&inventory};
    UserData user;

    Launch() {
        // Every launch uses the same key, so a later one can read what an earlier one wrote. The
        // encryption and the shared object are registered before the storage is built and
        // initialized.
        encryption.initialize("48207316592");
        auto& registry = CommonManager::instance();
        registry.setEncryption(&encryption);
        registry.setSharedObject(&sharedObject);
        storage = std::make_unique<LocalStorage>(&runtime);
        registry.setLocalStorage(storage.get());
        registry.setInventory(&inventory);
        registry.setStore(&store);
        storage->initialize();
        user.initialize(storage->getValue(LocalStorageKey::USER_DATA).xml());
        pugi::xml_document units;
        units.load_string(kStore);
        store.initialize(units);
        // The saver is attached at different points: before the script on a first start, but only
        // after the load on a later one, so the stored inventory is read back with no saver set.
        if (user.atFirst()) {
            inventory.setSaver(storage.get());
            pugi::xml_document file;
            file.load_string(kFirstRun);
            FirstUserScript::run(inventory, *storage, file.document_element());
        } else {
            inventory.deserialize(storage->getValue(LocalStorageKey::INVENTORY).xml());
            inventory.setSaver(storage.get());
        }
        // The first case below does nothing after this flush and still expects the starting
        // amounts to survive the kill.
        storage->flush();
    }
    // The registry outlives the launch and holds raw pointers to its members. This body runs
    // before the members are destroyed, so the pointers are cleared while their targets still
    // exist.
    ~Launch() {
        auto& registry = CommonManager::instance();
        registry.setLocalStorage(nullptr);
        registry.setInventory(nullptr);
        registry.setStore(nullptr);
        registry.setEncryption(nullptr);
        registry.setSharedObject(nullptr);
    }
};

using testing::runAndKill;

TEST(PersistenceTest, TheInventorySurvivesAKillAfterEveryWayOfSaving) {
    struct Case {
        const char* name;
        std::function<void(Launch&)> play;  // after the start-up, before the kill
        std::int32_t coins;
        std::int32_t revives;
    };
    const Case cases[] = {
        {"nothing after the first start", [](Launch&) {}, 300, 1},
        {"a forced addition", [](Launch& game) { game.inventory.addQuantity("currency-soft", 50, true); }, 350, 1},
        {"an unforced addition, then suspended",
         [](Launch& game) {
             game.inventory.addQuantity("currency-soft", 50);
             // The addition is not forced, so the suspension has to bring it to the device. The
             // same addition followed directly by the kill is expected to be lost, leaving 300.
             game.runtime.deactivate();
         },
         350, 1},
        {"an unforced addition, then exiting",
         [](Launch& game) {
             game.inventory.addQuantity("currency-soft", 50);
             game.runtime.exiting();
         },
         350, 1},
        {"an unforced addition, killed before any write",
         [](Launch& game) { game.inventory.addQuantity("currency-soft", 50); }, 300, 1},
        {"a purchase", [](Launch& game) { game.store.purchase(CatalogItemKey::SAVE_VEVAD, 1, "currency-soft"); }, 150,
         2},
        {"the revive taken at level start with a forced write",
         [](Launch& game) { game.inventory.removeQuantity(CatalogItemKey::SAVE_VEVAD, 1, true); }, 300, 0},
        {"the revive taken unforced, then a forced write of another owner",
         [](Launch& game) {
             game.inventory.removeQuantity(CatalogItemKey::SAVE_VEVAD, 1);
             // The forced write is for an unrelated key, yet the pending removal must go out with
             // it: 1 - 1 = 0 revives after the restart.
             game.storage->saveValue("gameRateTriedInLevel", 4, true);
         },
         300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder("quorvale-progress");
        platform::Files::setStorageFolder(folder.path());
        runAndKill([&] {
            Launch game;
            // A failed assertion leaves only this lambda, so the relaunch below would still run.
            ASSERT_TRUE(game.user.atFirst());
            c.play(game);
        });
        {
            Launch again;
            // The user record must have survived too; otherwise the script branch would run
            // instead of the load.
            EXPECT_FALSE(again.user.atFirst());
            EXPECT_EQ(again.inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT), c.coins);
            EXPECT_EQ(again.inventory.getQuantity(CatalogItemKey::SAVE_VEVAD), c.revives);
        }
        platform::Files::setStorageFolder({});
    }
}

TEST(PersistenceTest, ALostUserRecordKeepsTheStoredInventory) {
    testing::TemporaryFolder folder("quorvale-progress");
    platform::Files::setStorageFolder(folder.path());
    {
        Launch first;
        first.inventory.addQuantity("currency-soft", 4000, true);
        // An empty value replaces the record while the inventory stays stored at 300 + 4000 =
        // 4300.
        first.storage->saveValue(LocalStorageKey::USER_DATA, LocalValue(), true);  // the record is lost
    }
    {
        Launch again;
        // The stored inventory alone has to keep this launch from counting as a first start.
        EXPECT_FALSE(again.user.atFirst());
        EXPECT_EQ(again.inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT), 4300);
        // Writes out the user record as this launch holds it; the third launch then expects to
        // find XML under that key again.
        again.storage->flush();
    }
    Launch third;
    EXPECT_TRUE(third.storage->getValue(LocalStorageKey::USER_DATA).isXml());
    EXPECT_EQ(third.inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT), 4300);
    platform::Files::setStorageFolder({});
}

}  // namespace
}  // namespace quorvale
