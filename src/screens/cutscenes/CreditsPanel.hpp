#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/cutscenes/CreditsSectionData.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

class CreditsPanelRenderer;
class GestureController;

// The credits: a sheet with our logo and, section by section, a heading picture and the names, on a
// tiled background the width of the stage. It scrolls up by itself over AUTO_SCROLL_TIME once and
// then rests; the first swipe stops that for good and the sheet follows the finger (1.5 times its
// movement) and glides on release (10 times the last movement over 0.6 s), always within the scroll
// range. No transitions; the close button, the back key or the backdrop close it, with no data.
//
// The scroll range is [minPos, 0]; a sheet no taller than the stage does not scroll (minPos 0).
// Without the background picture the sheet keeps its own width and gets no tiles.
class CreditsPanel : public KivPanel {
public:
    static inline const std::string PANEL_NAME = "PanelNames.credits";
    static inline const std::string CONFIG = "credits";
    static inline const std::string ATLAS = "creditsPanel";
    static inline const std::string LOGO = "credits_logo";
    static inline const std::string BACKGROUND_TILE = "credits_background";
    static constexpr double AUTO_SCROLL_TIME = 35.0;
    static constexpr double GLIDE_TIME = 0.6;
    static constexpr double FOLLOW = 1.5;
    static constexpr double THROW = 10.0;

    CreditsPanel();
    ~CreditsPanel() override;

    bool backButtonPressed() override;
    void dispose() override;

    const std::vector<CreditsSectionData>& sections() const { return sections_; }
    const std::vector<std::shared_ptr<CreditsPanelRenderer>>& renderers() const { return renderers_; }
    const std::shared_ptr<platform::DisplayObject>& sheet() const { return back_; }
    double minPos() const { return minPos_; }
    double maxPos() const { return maxPos_; }
    bool autoScrolling() const { return autoScroll_; }

    // The scroll range's lower end for a sheet of that scaled height: never above 0.
    static double minPosFor(double scaledSheetHeight, double stageHeight, double logoHeight);

protected:
    void pushdAssetsToLoadQueue() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override {}

private:
    void onSwipe(platform::Event& e);
    void stopSheetTweens();

    std::vector<std::shared_ptr<CreditsPanelRenderer>> renderers_;
    std::vector<CreditsSectionData> sections_;
    std::unique_ptr<GestureController> gesture_;
    double maxPos_ = 0.0;
    double minPos_ = 0.0;
    double sheetScale_ = 1.0;
    std::shared_ptr<platform::Sprite> listContainer_;
    bool autoScroll_ = false;
};

}  // namespace quorvale
