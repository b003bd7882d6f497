#pragma once

#include "toolkit/panels/StorePanels.hpp"

namespace quorvale {

// The screen stack's store hooks filled with the store screens: the store-panels controller and the
// coin-store test. The no-connection screen is left to the stack's own.
StorePanels storePanelHooks();

}  // namespace quorvale
