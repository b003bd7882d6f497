#pragma once

#include <pugixml.hpp>

namespace quorvale {

class ILocalStorage;
class IUserInventory;

// Fills a new player's inventory from the shipped first-run file and writes the user record, both
// into the local store without forcing (the start-up flushes right after).
class FirstUserScript {
public:
    static inline const char* const FIRST_RUN_INVENTORY = "inventory";

    // With the registry's inventory, local store and the asset manager's document "inventory".
    static void run();
    // A stored inventory always wins over the first-run file: when the store already holds one, that
    // document is read in its place, so no player's possessions are ever replaced by a new player's.
    static void run(IUserInventory& inventory, ILocalStorage& storage, const pugi::xml_node& firstRunInventory);
};

}  // namespace quorvale
