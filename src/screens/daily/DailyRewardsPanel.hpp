#pragma once

#include <memory>
#include <string>
#include <vector>

#include "progress/daily/AwardConfig.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

namespace platform {
class Image;
}

namespace daily {

class ConteinerRewardsIcon;

// The daily reward: the five-day cycle under the ninja logo, the days before today ticked, today's
// tile playing its reward, the fifth day a chest. It only shows a reward that has already been
// granted and saved; it closes (close button, back key, backdrop) with no data, and nobody waits for
// that. Its folder is loaded on each opening and released when it goes.
class DailyRewardsPanel : public KivPanel {
public:
    static inline const std::string ATLAS = "dailyRewards";
    static inline const std::string LOGO = "daily_rewards_vevad";
    static inline const std::string BUTTON = "dailyRewards_btn_next_normal";
    static inline const std::string OPEN_SOUND = "messageWindowOpen";
    static inline const std::string CLOSE_SOUND = "messageWindowClose";
    // The share of the board's width and height the row of days may take.
    static constexpr double ROW_SHARE = 0.8;
    static constexpr double ROW_HEIGHT_SHARE = 0.5;

    DailyRewardsPanel(int nowDay, std::vector<AwardConfig> listDays);

    bool backButtonPressed() override;
    void dispose() override;

    int nowDay() const { return nowDay_; }
    double originalScale() const { return originalScale_; }
    const std::shared_ptr<ConteinerRewardsIcon>& row() const { return conteinerRewardsIcon_; }
    const std::shared_ptr<platform::Image>& logo() const { return vevadLogo_; }

protected:
    void pushdAssetsToLoadQueue() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void onCloseScreen(platform::Event* e) override;

private:
    double fitScale() const;
    void alignRow(double backWidth, double backHeight);

    int nowDay_;
    std::vector<AwardConfig> listDays_;
    std::shared_ptr<platform::Image> vevadLogo_;
    double originalScale_ = 1.0;
    std::shared_ptr<ConteinerRewardsIcon> conteinerRewardsIcon_;
};

}  // namespace daily
}  // namespace quorvale
