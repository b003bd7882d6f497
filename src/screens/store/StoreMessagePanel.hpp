#pragma once

#include <functional>
#include <string>

#include "screens/prompts/PicturePanel.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

// The store's message to the player when the coin store cannot be used (not available, or billing gave
// no answer): the picture "shop_error" on the base screen's background. A message with a question
// keeps the question's action, which pressQuestion() runs. The back key closes it. The prompts'
// message screen takes its place once the application wires it (CoinStoreHooks::showStoreError).
class StoreMessagePanel : public PicturePanel {
public:
    static inline const std::string PICTURE = "shop_error";
    static inline const std::string NO_ANSWER = "MessageData.StoreNoAnswer";

    explicit StoreMessagePanel(std::string messageType, std::function<void()> onQuestion = {})
        : PicturePanel(PanelNames::MESSAGE_PANEL, PICTURE),
          messageType_(std::move(messageType)),
          onQuestion_(std::move(onQuestion)) {}

    const std::string& messageType() const { return messageType_; }
    bool hasQuestion() const { return static_cast<bool>(onQuestion_); }
    void pressQuestion() const {
        if (onQuestion_) onQuestion_();
    }
    bool backButtonPressed() override {
        simulatePressClose();
        return true;
    }

private:
    std::string messageType_;
    std::function<void()> onQuestion_;
};

}  // namespace quorvale
