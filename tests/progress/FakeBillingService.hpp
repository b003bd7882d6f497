// A billing service the tests script: whether it starts, what the player owns, the item details, and
// how each purchase ends (success, cancel, failure or no answer). It answers inside the calls, and
// keeps a journal of the calls it was given.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "progress/billing/IBillingService.hpp"

namespace quorvale::testing {

class FakeBillingService : public IBillingService {
public:
    enum class Start { Ready, NotSupported, Silent };
    enum class Outcome { Success, Cancel, Failure, Silence };
    struct Answer {
        Outcome outcome = Outcome::Success;
        BillingPurchase purchase;  // for a success
        int code = 0;              // for a failure
    };

    bool platformSupported = true;
    Start startAnswer = Start::Ready;
    bool running = false;
    bool ownedFails = false;
    bool detailsFail = false;
    std::vector<BillingPurchase> owned;
    std::vector<BillingItemDetail> details;
    std::deque<Answer> answers;  // one per purchase, in order; none left: silence
    std::vector<std::string> journal;
    std::string publicKey;
    IBillingListener* listener = nullptr;

    bool isSupported() const override { return platformSupported; }
    void start(const std::string& key, IBillingListener* l) override {
        journal.push_back("start");
        publicKey = key;
        listener = l;
        if (startAnswer == Start::Ready) {
            running = true;
            listener->onServiceReady();
        } else if (startAnswer == Start::NotSupported) {
            listener->onServiceNotSupported();
        }
    }
    bool isRunning() const override { return running; }
    void loadOwnedPurchases() override {
        journal.push_back("loadOwned");
        if (ownedFails) {
            listener->onOwnedPurchasesFailed(6, "error");
        } else {
            listener->onOwnedPurchasesLoaded(owned);
        }
    }
    void consume(const std::string& itemId) override {
        journal.push_back("consume:" + itemId);
        std::erase_if(owned, [&](const BillingPurchase& p) { return p.itemId == itemId; });
        listener->onConsumeSucceeded(itemId);
    }
    void loadItemDetails(const std::vector<std::string>& skus) override {
        journal.push_back("details:" + std::to_string(skus.size()));
        if (detailsFail) {
            listener->onItemDetailsFailed(5, "error");
        } else {
            listener->onItemDetailsLoaded(details);
        }
    }
    void purchase(const std::string& sku) override {
        journal.push_back("purchase:" + sku);
        if (answers.empty()) return;
        Answer answer = answers.front();
        answers.pop_front();
        switch (answer.outcome) {
            case Outcome::Success: {
                owned.push_back(answer.purchase);
                listener->onPurchaseSucceeded(sku, {answer.purchase});
                break;
            }
            case Outcome::Cancel:
                listener->onPurchaseFailed(sku, -1005, "cancelled");
                break;
            case Outcome::Failure:
                listener->onPurchaseFailed(sku, answer.code, "error");
                break;
            case Outcome::Silence:
                break;
        }
    }
    // Stops the service, as the device does when billing goes away.
    void stop() { running = false; }
};

}  // namespace quorvale::testing
