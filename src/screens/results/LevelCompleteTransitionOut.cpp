/*
 * Drops the replay and leaderboard buttons below the stage and leaves the rest of the closing to
 * the base class, which also receives the callback.
 */
#include "screens/results/LevelCompleteTransitionOut.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayObject.hpp"
#include "screens/results/LevelCompleteTransitionIn.hpp"

namespace quorvale {

LevelCompleteTransitionOut::LevelCompleteTransitionOut(KivPanel* panel, std::optional<PanelObjects> objects)
    : KivPanelDefaultTransitionOut(panel, std::move(objects)) {}

void LevelCompleteTransitionOut::start(Callback callBack) {
    for (const std::string* key :
         {&LevelCompleteTransitionIn::REPLAY_BUTTON, &LevelCompleteTransitionIn::ACHIEVEMENTS_BUTTON}) {
        if (auto button = part(*key)) {
            // When the screen closes while the buttons are still rising, the old tween would go on
            // pulling the same y upwards.
            juggler().removeTweens(button);
            auto drop = juggler().tween(button, CLOSE_BUTTON_TIME, platform::Transitions::EASE_OUT_BACK);
            // A full button height past the stage's lower edge.
            drop->animate("y", CommonConstants::STAGE_HEIGHT + button->height());
        }
    }
    KivPanelDefaultTransitionOut::start(std::move(callBack));
}

}  // namespace quorvale
