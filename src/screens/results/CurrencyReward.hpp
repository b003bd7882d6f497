#pragma once

#include <memory>
#include <string>

#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

// The coins a finished level brought: the coin icon, its right edge on the origin, and the count to
// its right in the balance font, digits grouped by three ("1,500"). Make it with make(num).
class CurrencyReward : public IconWithTextSprite {
public:
    static inline const std::string ICON = "coin";
    static inline const std::string FONT = "balance";
    static constexpr std::uint32_t COLOR = 0xFFFFFF;

    explicit CurrencyReward(int num);
    static std::shared_ptr<CurrencyReward> make(int num);

    // Shows the text read as a whole number.
    void setCoinText(const std::string& text);

protected:
    void drawText() override;
    void align() override;
};

}  // namespace quorvale
