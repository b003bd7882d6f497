/*
 * Draws the level choice as a plain card and turns each tap into close data, a refusal text or a
 * settings change. buildContent() lays out the floor rows and the bottom bar once, and the button
 * handlers then lead to pick(), refuse(), onCutscenes() or onSound(). watchPress() notes when a
 * bar button was touched, and the handler of that button later compares this time with the clock
 * to recognise a long press. The sound setting is read from local storage each time, not kept in a
 * field.
 */
#include "screens/levelselect/LevelSelectStandInPanel.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "screens/pause/AreYouSureQuitStandInPanel.hpp"

#include <algorithm>

#include "app/api/IFloorsManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/storage/LocalValue.hpp"
#include "app/utils/GameVersion.hpp"
#include "app/utils/Log.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchPhase.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "progress/floors/Floor.hpp"
#include "progress/floors/Levels.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/PanelNames.hpp"
#include "toolkit/transitions/OpenMaskTransition.hpp"

namespace quorvale {

namespace {

// Level cells start at 16 + 110 = 126 and step by 50 + 4 = 54. On a card 680 wide the tenth cell
// therefore ends at 662, just inside the right margin at 664.
constexpr double kMargin = 16;
constexpr double kLabelWidth = 110;
constexpr double kCellWidth = 50;
constexpr double kCellGap = 4;
constexpr double kBarHeight = 40;

std::int32_t quantity(const std::string& key) {
    IUserInventory* inventory = CommonManager::instance().inventory();
    return inventory != nullptr ? inventory->getQuantity(key) : 0;
}

std::uint64_t nowMs() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? runtime->nowMs() : 0;
}

}  // namespace

// The panel only borrows the floors manager: it keeps a pointer and never frees it, so the manager
// has to stay alive until dispose().
LevelSelectStandInPanel::LevelSelectStandInPanel(IFloorsManager& floors, bool rageWasWithoutPlayButton)
    : StandInPanel(PanelNames::LEVEL_SELECT, "Choose a level", COLOR, CARD_WIDTH, CARD_HEIGHT),
      floors_(&floors),
      rageWasWithoutPlayButton_(rageWasWithoutPlayButton) {}

void LevelSelectStandInPanel::initTransitions() {
    _openTransition = PanelTransition::create<OpenMaskTransition>(this);
    _closeTransition.reset();
}

void LevelSelectStandInPanel::buildContent() {
    // The layout is worked out upwards from the bottom edge. On a card 420 high the bar starts at
    // 364, the status line at 336, and the floor rows get the space from 64 to 334.
    const double barY = cardHeight() - kMargin - kBarHeight;
    buildFloors(64, barY - 30);

    status_ = addText("", kMargin, barY - 28, cardWidth() - 2 * kMargin, 24, 18);

    auto cutscenes = addButton(CUTSCENES_LABEL, kMargin, barY, 120, kBarHeight, [this] { onCutscenes(); });
    watchPress(cutscenes, &cutscenesPressedAt_);
    soundButton_ = addButton(soundOn() ? SOUND_ON_LABEL : SOUND_OFF_LABEL, kMargin + 132, barY, 150, kBarHeight,
                             [this] { onSound(); });
    watchPress(soundButton_, &soundPressedAt_);

    // Two columns of 160 with 20 between them make up the 340, so the coins end exactly at the
    // right margin.
    const double right = cardWidth() - kMargin - 340;
    addText("Stars " + std::to_string(quantity(CatalogItemKey::STARS)), right, barY, 160, kBarHeight, 22,
            TEXT_COLOR, platform::HAlign::Right);
    addText("Coins " + std::to_string(quantity(CatalogItemKey::CURRENCY_SOFT)), right + 180, barY, 160, kBarHeight,
            22, TEXT_COLOR, platform::HAlign::Right);
}

void LevelSelectStandInPanel::buildFloors(double top, double bottom) {
    const auto& floors = floors_->floors();
    if (floors.empty()) {
        addText("No floors", 0, top, cardWidth(), 40);
        return;
    }
    // Rows shrink to fit but never grow past 44. In a space of 270, 5 floors would get 54 each and
    // are capped at 44, while 10 floors get 27.
    const double rowHeight = std::min(44.0, (bottom - top) / static_cast<double>(floors.size()));
    // The 12 units left under each cell hold the stars, which start 2 below the cell and are
    // normally at most 7 in size.
    const double cellHeight = rowHeight - 12;
    const double starSize = std::max(3.0, std::min(7.0, rowHeight * 0.16));
    // The top floor first, as on the map.
    for (std::size_t row = 0; row < floors.size(); ++row) {
        const Floor& floor = *floors[floors.size() - 1 - row];
        const double y = top + row * rowHeight;
        addText("Floor " + std::to_string(floor.floorIndex() + 1) + (floor.locked() ? " (locked)" : ""), kMargin, y,
                kLabelWidth, cellHeight, 16, TEXT_COLOR, platform::HAlign::Left);
        const auto& ids = floor.levels().levelIds();
        if (ids.empty()) {
            addText(floor.isComingSoon() ? "Coming soon" : "No levels", kMargin + kLabelWidth, y,
                    cardWidth() - 2 * kMargin - kLabelWidth, cellHeight, 18, TEXT_COLOR, platform::HAlign::Left);
            continue;
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::string id = ids[i];
            const int index = static_cast<int>(i);
            // A locked floor overrides the state of its levels: the level itself is asked only
            // when the floor is open.
            const bool open = !floor.locked() && floor.levels().isLevelOpened(index);
            std::string title = floor.levels().getTitleLevel(index);
            if (title.empty()) title = id;
            const double x = kMargin + kLabelWidth + i * (kCellWidth + kCellGap);
            std::shared_ptr<Button> button;
            if (open) {
                // The handler outlives this loop, so it captures copies of the ids and not
                // references into the floor.
                const std::string floorId = floor.floorId();
                button = addButton(title, x, y, kCellWidth, cellHeight, [this, floorId, index, id] { pick(floorId, index, id); },
                                   true, OPEN_COLOR);
                const double starsWidth = starSize * 3.6;
                // The stored count is limited to the three stars that can be drawn: a quantity of
                // 5 shows 3. The group is centred under its cell by the estimated width starSize *
                // 3.6.
                addStars(std::clamp(quantity(CatalogItemKey::getLevelStarKeyFrom(id)), 0, 3),
                         x + (kCellWidth - starsWidth) * 0.5, y + cellHeight + 2, starSize);
            } else {
                button = addButton(title, x, y, kCellWidth, cellHeight, [this, id] { refuse(id); }, true, BUTTON_OFF_COLOR);
            }
            // Open and locked levels are both registered. If an id occurs twice, the later button
            // replaces the earlier one in the map.
            levelButtons_[id] = button;
        }
    }
}

void LevelSelectStandInPanel::watchPress(const std::shared_ptr<Button>& button, std::uint64_t* since) {
    // A plain pointer, because a shared one held by the button's own listener would keep the
    // button alive in a cycle.
    Button* target = button.get();
    // The listener writes through since long after this call returns, so since must point to
    // something that lives as long as the listener; both callers pass a field of this panel. Only
    // the start of a touch is recorded, and a later press overwrites it.
    button->addEventListener(platform::TouchEvent::TOUCH, this, [target, since](platform::Event& event) {
        const auto* touches = platform::TouchEvent::from(event);
        if (touches != nullptr && touches->getTouch(target, platform::TouchPhase::BEGAN) != nullptr) {
            *since = touches->timestamp();
        }
    });
}

void LevelSelectStandInPanel::pick(const std::string& floorId, int index, const std::string& levelId) {
    LevelSelectCloseData data;
    data.isCutscenes = false;
    data.floorId = floorId;
    data.levelIndex = index;
    data.levelId = levelId;
    closeWith(data);
}

void LevelSelectStandInPanel::refuse(const std::string& levelId) {
    // The text is kept even when there is no status field to show it, so refusal() still reports
    // the last refused tap.
    refusal_ = "Level " + levelId + " is locked";
    if (status_) status_->setText(refusal_);
}

const std::string& LevelSelectStandInPanel::refusal() const { return refusal_; }

void LevelSelectStandInPanel::onCutscenes() {
    // Read before closing: the close hands the screen back to the stack.
    const bool longPress = cutscenesPressedAt_ != 0 && nowMs() - cutscenesPressedAt_ > LONG_PRESS_MS;
    // Holds a reference until the end of the method, so that closing cannot destroy the panel
    // while its code is still running.
    auto keep = weak_from_this().lock();
    LevelSelectCloseData data;
    data.isCutscenes = true;
    // When the close is turned down, the music plays on and no version is shown.
    if (!closeWith(data)) return;
    if (ISoundManager* sound = CommonManager::instance().soundManager()) sound->stopSound(MUSIC);
    if (longPress) GameVersion::show();
}

bool LevelSelectStandInPanel::soundOn() const {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return true;
    LocalValue value = storage->getValue(LocalStorageKey::SOUND_TURN_ON);
    // Sound is on by default: a missing value counts as on, and so does any text other than
    // exactly "0".
    return value.isNull() || value.text() != "0";
}

void LevelSelectStandInPanel::onSound() {
    const bool longPress = soundPressedAt_ != 0 && nowMs() - soundPressedAt_ > LONG_PRESS_MS;
    ISoundManager* sound = CommonManager::instance().soundManager();
    // The click is requested before the mute flags change, so switching the sound off does not
    // silence it beforehand.
    if (sound != nullptr) sound->playSound(CLICK_SOUND);
    const bool on = !soundOn();
    if (sound != nullptr) {
        // Both sound types follow the same switch, and the flag is inverted because the call takes
        // "muted", not "on".
        sound->muteSoundType(0, !on);
        sound->muteSoundType(1, !on);
    }
    if (ILocalStorage* storage = CommonManager::instance().localStorage()) {
        storage->saveValue(LocalStorageKey::SOUND_TURN_ON, LocalValue(on ? "1" : "0"), true);
    }
    relabel(soundButton_, on ? SOUND_ON_LABEL : SOUND_OFF_LABEL);
    if (longPress) Log::show();
}

std::shared_ptr<Button> LevelSelectStandInPanel::levelButton(const std::string& levelId) const {
    auto it = levelButtons_.find(levelId);
    return it != levelButtons_.end() ? it->second : nullptr;
}

void LevelSelectStandInPanel::dispose() {
    // The guard lets the cleanup run once. Afterwards levelButton() finds nothing and refuse() no
    // longer touches the status text, but buildFloors() must not be called, since it uses floors_
    // unchecked.
    if (isDisposed()) return;
    levelButtons_.clear();
    soundButton_.reset();
    status_.reset();
    floors_ = nullptr;
    StandInPanel::dispose();
}

bool LevelSelectStandInPanel::backButtonPressed() {
    auto* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) return false;
    // Repeated presses do not stack questions: while one is open, the key is reported as handled
    // and nothing is added.
    if (panels->getPopUpByClass<AreYouSureQuitStandInPanel>()) return true;  // already asking
    auto question = std::make_shared<AreYouSureQuitStandInPanel>("Leave the game?", "Your progress is saved");
    // Exiting happens only on the question's QUIT_GAME event. The handler captures nothing from
    // this panel and looks up the runtime when it fires.
    question->addEventListener(KivPanelEvent::QUIT_GAME, this, [](platform::Event&) {
        if (auto* runtime = platform::Runtime::current()) runtime->exiting();
    });
    panels->addPopUp(question, true, false);
    return true;
}

}  // namespace quorvale
