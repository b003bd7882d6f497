#pragma once

namespace quorvale {

struct MainSetup;

// Gives the entry object the makers of the progression services every variant of the game shares:
// the inventory, the soft-coin store, the user record, the rage powers, the weapon and social-post
// configuration and the floors registry.
void setProgressServices(MainSetup& setup);

}  // namespace quorvale
