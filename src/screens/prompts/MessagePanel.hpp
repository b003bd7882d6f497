#pragma once

#include <memory>
#include <string>

#include "screens/prompts/MessageData.hpp"
#include "screens/prompts/PicturePanel.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

class Button;

// A message to the player over whatever shows: the store error picture "shop_error" for every store
// message type, or the record's text lines in its place. With urlQuestion, a help button hanging over
// the background's bottom edge opens that web page each time it is pressed (the screen stays).
// Named "PanelNames.messagePanel".
class MessagePanel : public PicturePanel {
public:
    static inline const std::string STORE_DATA = "shop_error";
    static inline const std::string QUESTION_BUTTON = "btn_question_normal";
    static inline const std::string TEXT_FONT = IconWithTextSprite::DEFAULT_FONT;

    explicit MessagePanel(MessagePanelData data);

    const MessagePanelData& data() const { return data_; }
    const std::shared_ptr<Button>& questionButton() const { return btnQuestion_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;
    void dispose() override;

private:
    void onClickQuestions();

    MessagePanelData data_;
    std::shared_ptr<Button> btnQuestion_;
};

}  // namespace quorvale
