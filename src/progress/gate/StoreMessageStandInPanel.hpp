#pragma once

#include <functional>
#include <string>

#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

// Stands in for the store message screen and the coin store until the store screens exist: the base
// screen's background and close button with one line of text. A message with a question keeps the
// question's action, which pressQuestion() runs (the real screen's question button does the same).
class StoreMessageStandInPanel : public KivPanel {
public:
    static inline const std::string STORE_ERROR_TEXT = "The coin store is not available";
    static inline const std::string COIN_STORE_TEXT = "Coin store";

    StoreMessageStandInPanel(std::string text, std::function<void()> onQuestion = {}, bool isCoinStore = false);

    const std::string& text() const { return text_; }
    bool hasQuestion() const { return static_cast<bool>(onQuestion_); }
    void pressQuestion() const;
    bool isCoinStore() const { return isCoinStore_; }

protected:
    void constructCommon() override;

private:
    std::string text_;
    std::function<void()> onQuestion_;
    bool isCoinStore_;
};

}  // namespace quorvale
