#pragma once

#include <string>

namespace quorvale {

// Whether a coin pack was bought in this run, for the session summary.
class InAppPurchaseAnalytics {
public:
    bool hadTransactions() const { return hadTransactions_; }
    void purchased(const std::string& /*sku*/) { hadTransactions_ = true; }

private:
    bool hadTransactions_ = false;
};

}  // namespace quorvale
