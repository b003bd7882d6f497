#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "screens/common/StandInPanel.hpp"

namespace quorvale {

class IFloorsManager;

// Stands in for the level select until the floor map exists: one row per floor, the top floor first,
// each open level a button with its title and its stars, each locked level (or any level of a locked
// floor) a grey button that refuses the tap. Below them: the cut-scenes and sound buttons, the star
// total and the coins. Named "PanelNames.level_select"; it opens with the growing mask and closes at
// once, without a closing transition, in one of two ways:
// - a tap on an open level: LevelSelectCloseData{false, floor id, index in the floor, level id};
// - the cut-scenes button: LevelSelectCloseData{isCutscenes true}; the level-select music stops.
// Nothing else closes it: an overlay touch does nothing and the back key is left to the device.
//
// Held for more than LONG_PRESS_MS before it is released, the cut-scenes button also toggles the
// version overlay (GameVersion::show) and the sound button shows the log (Log::show); each only
// shows where an overlay is connected.
class LevelSelectStandInPanel : public StandInPanel {
public:
    static constexpr std::uint64_t LONG_PRESS_MS = 10000;
    static inline const std::string CUTSCENES_LABEL = "Story";
    static inline const std::string SOUND_ON_LABEL = "Sound on";
    static inline const std::string SOUND_OFF_LABEL = "Sound off";
    static inline const std::string MUSIC = "LevelSelectMusic";
    static constexpr std::uint32_t COLOR = 0x2E4A7A;
    static constexpr std::uint32_t OPEN_COLOR = 0x3FA34D;
    static constexpr double CARD_WIDTH = 680;
    static constexpr double CARD_HEIGHT = 420;

    LevelSelectStandInPanel(IFloorsManager& floors, bool rageWasWithoutPlayButton);

    // The button of the level with that id, or nullptr.
    std::shared_ptr<Button> levelButton(const std::string& levelId) const;
    // What the last refused tap said ("" until then).
    const std::string& refusal() const;
    bool rageWasWithoutPlayButton() const { return rageWasWithoutPlayButton_; }

    // An overlay touch does not close the level select.
    void simulatePressClose() override {}
    // The back key asks before leaving the game; leaving is confirmed on the question's Quit.
    bool backButtonPressed() override;
    void dispose() override;

protected:
    void buildContent() override;
    void initTransitions() override;

private:
    void buildFloors(double top, double bottom);
    void pick(const std::string& floorId, int index, const std::string& levelId);
    void refuse(const std::string& levelId);
    void onCutscenes();
    void onSound();
    void watchPress(const std::shared_ptr<Button>& button, std::uint64_t* since);
    bool soundOn() const;

    IFloorsManager* floors_;
    bool rageWasWithoutPlayButton_;
    std::map<std::string, std::shared_ptr<Button>> levelButtons_;
    std::shared_ptr<platform::TextField> status_;
    std::string refusal_;
    std::shared_ptr<Button> soundButton_;
    std::uint64_t cutscenesPressedAt_ = 0;
    std::uint64_t soundPressedAt_ = 0;
};

}  // namespace quorvale
