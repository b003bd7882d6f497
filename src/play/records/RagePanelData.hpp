#pragma once

namespace quorvale {

// What the game flow hands the rage screen. The starting values are not the flow's usual ones (a rage
// screen from the level select has levelSucceed and showPlayButton true), so the flow fills every field.
struct RagePanelData {
    // Rage levels added by the level just completed (the collector's numRage); 0 when coming from the
    // level select, after a fail or after a quit.
    int numObtainedRages = 0;
    // False only on the first rage screen after a fail or a quit.
    bool levelSucceed = false;
    // The global index of the level that Play starts.
    int currentLevelIndex = 0;
    // False only after a completion when a floor was just opened or the next level's floor is locked.
    bool showPlayButton = false;
};

}  // namespace quorvale
