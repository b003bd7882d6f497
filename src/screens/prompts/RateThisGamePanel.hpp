#pragma once

#include <memory>
#include <string>

#include "screens/prompts/ModalPanel.hpp"

namespace quorvale {

class Button;

// Asks the player to rate the game. Confirm opens the store's review page in the system browser and,
// once the browser was reached, stores "ratedVersion" = the stored "gameVersion" (written at once); a
// page that cannot be opened is reported in the log and nothing is stored, so the prompt can come
// again. Close, the back key and an overlay touch decline. Either way it closes with no data.
//
// Made on its own: RateThisGamePanel(manufacturer) with the device's manufacturer text, which picks
// the review page (the setting "review_url_android" when it contains "Android", else
// "review_url_ios"), then pushed modal by its opener.
class RateThisGamePanel : public ModalPanel {
public:
    static inline const std::string QUESTION_PICTURE = "rateThisGame";
    static inline const std::string CLOSE_TEXTURE = "btn_close_normal";
    static inline const std::string CONFIRM_TEXTURE = "btn_confirm_normal";
    static inline const std::string PAGE_VIEW = "PopUpRate";
    static inline const std::string PAGE_VIEW_CONTINUE = "PopUpRateContinue";
    static inline const std::string PAGE_VIEW_CANCEL = "PopUpRateCancel";

    explicit RateThisGamePanel(const std::string& manufacturer = "Linux");

    // The review page the confirm button opens.
    static std::string reviewPage(const std::string& manufacturer);
    const std::string& url() const { return url_; }
    const std::shared_ptr<Button>& confirmButton() const { return checkBt_; }
    const std::shared_ptr<platform::DisplayObject>& question() const { return image_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void onCloseScreen(platform::Event* event) override;
    void dispose() override;

private:
    void fitWithButtons();
    void onRateThisGame();

    std::string url_;
    std::shared_ptr<Button> checkBt_;
    std::shared_ptr<platform::DisplayObject> image_;
    bool confirmed_ = false;
};

}  // namespace quorvale
