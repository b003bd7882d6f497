#pragma once

#include <string>

namespace quorvale::summary_sources {

// The inventory quantity now, 0 without an inventory.
int quantity(const std::string& key);
// The store's "currency-soft" cost, -1 without a store or a cost.
int cost(const std::string& key);

}  // namespace quorvale::summary_sources
