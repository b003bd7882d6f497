#pragma once

#include <string>

namespace quorvale {

// Keys of the depot.
struct DepotKey {
    // The number of levels started since launch.
    static inline const std::string NUM_PLAYS = "num_plays";
};

}  // namespace quorvale
