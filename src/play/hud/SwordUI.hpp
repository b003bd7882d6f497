#pragma once

#include <memory>
#include <string>

#include "play/hud/BaseUIComponent.hpp"

namespace quorvale {

class RegularSwordUI;
class TimeSwordUI;

// The weapon widget under the clock: the hits view for a weapon with strikes, the timed bar for a timed
// weapon; both hidden at first.
class SwordUI : public BaseUIComponent {
public:
    SwordUI() = default;
    ~SwordUI() override;

    // Hides the timed bar; the hits view gets the count and icon and shows when count >= 1.
    void updateRegular(int count, const std::string& iconName);
    // Keeps the type, sets the count to 0; left > 0 shows the timed bar (and hides the hits view),
    // otherwise the timed bar hides.
    void updateTimed(double left, double from, const std::string& type);
    void align() override;

    int count() const { return count_; }
    const std::string& type() const { return type_; }
    const std::shared_ptr<RegularSwordUI>& regular() const { return regular_; }
    const std::shared_ptr<TimeSwordUI>& timed() const { return timed_; }

    void destroy() override;

protected:
    void create() override;

private:
    std::shared_ptr<RegularSwordUI> regular_;
    std::shared_ptr<TimeSwordUI> timed_;
    int count_ = 0;
    std::string type_;
};

}  // namespace quorvale
