/*
 * Builds and runs the screen shown after a won level: stars, a score that counts up, coins,
 * statistics, and the replay, leaderboard and share buttons. constructCommon() makes the parts,
 * alignBeforeTransition() scales and places them, initTransitions() hands the moving ones to the
 * two transitions, and initialized() starts the count, the stars and, at CUP_RAGES rages, the cup
 * movie. Closing posts the story if sharing is on, and onFinishClosed() reports whether the level
 * is to be replayed. The score tween and the cup request can outlast a step, so both are withdrawn
 * in dispose() and in the destructor.
 */
#include "screens/results/LevelCompletePanel.hpp"

#include <algorithm>
#include <filesystem>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "play/stats/CommandShowLeaderboard.hpp"
#include "progress/config/FBConfig.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/common/ScreenWords.hpp"
#include "screens/results/CurrencyReward.hpp"
#include "screens/results/FacebookLoginButton.hpp"
#include "screens/results/LevelCompleteTransitionIn.hpp"
#include "screens/results/LevelCompleteTransitionOut.hpp"
#include "screens/results/StarsBar.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/Movie.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

namespace {
// Null when no runtime is current; callers test for it and then do without animation.
platform::Juggler* juggler() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? &runtime->juggler() : nullptr;
}
}  // namespace

// The results are read from data_, since the parameter has been moved from; data_ must therefore
// be declared before them in the class. levelGlobalIndex() counts from 0, so index 0 is level 1.
LevelCompletePanel::LevelCompletePanel(LevelCompletePanelData data)
    : data_(std::move(data)),
      numStars_(data_.numStars()),
      numRages_(data_.numRages()),
      totalScore_(data_.totalScore()),
      levelNumber_(data_.levelGlobalIndex() + 1),
      levelId_(data_.levelId()) {
    panelName_ = PanelNames::LEVEL_COMPLETE;
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->onTagScreen("Level Success");
        analytics->platform().trackPageView("GameEndSuccess", true);
    }
}

LevelCompletePanel::~LevelCompletePanel() {
    // The tween's callbacks hold a plain this and must not outlive the panel.
    if (auto* clock = juggler()) clock->removeTweens(this);
    withdrawCup();
}

// The scale factor is cut to a whole number: 2 gives "assets/2x/panels/levelcomplete".
std::string LevelCompletePanel::cupFolder() {
    return "assets/" + std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)) +
           "x/panels/levelcomplete";
}

// The timer is listed whatever the level holds; monsters and scrolls are left out when the level
// had none, which avoids showing "0/0". addWords() relies on getting the same list in the same
// order as the bar.
std::vector<StatisticBar::Item> LevelCompletePanel::statisticItems(const LevelCompletePanelData& data) {
    std::vector<StatisticBar::Item> items;
    items.push_back({ICON_TIMER, Utils::secondsToTime(data.timeLeft())});
    if (data.totalMonsters() != 0) {
        items.push_back(
            {ICON_ENEMY, std::to_string(data.killedMonsters()) + "/" + std::to_string(data.totalMonsters())});
    }
    if (data.totalScrolls() != 0) {
        items.push_back(
            {ICON_SCROLL, std::to_string(data.collectedScrolls()) + "/" + std::to_string(data.totalScrolls())});
    }
    return items;
}

std::string LevelCompletePanel::statisticWord(const std::string& assetName) {
    if (assetName == ICON_TIMER) return "levelComplete.timeLeft";
    if (assetName == ICON_ENEMY) return "levelComplete.monsters";
    if (assetName == ICON_SCROLL) return "levelComplete.scrolls";
    return {};
}

LevelStory LevelCompletePanel::levelStory(const LevelCompletePanelData& data) {
    LevelStory story;
    IConfigsManager* configs = CommonManager::instance().configsManager();
    const FBConfig* posts = configs != nullptr ? configs->facebookConfig() : nullptr;
    if (posts != nullptr) {
        // The message is looked up under the level's own number, and level 1's message stands in
        // when there is none: index 4 tries "5", then "1". If both are missing, the request and
        // the address stay empty while the figures below are still filled in.
        const FBGraphMessageConfig* message =
            posts->getGraphMessage("completeLevel", std::to_string(data.levelGlobalIndex() + 1));
        if (message == nullptr) message = posts->getGraphMessage("completeLevel", "1");
        if (message != nullptr) {
            story.graphRequest = message->graphRequest;
            story.graphObjectUrl = message->graphObjectUrl;
        }
    }
    story.score = data.totalScore();
    story.coins = data.softCurrencyRewards();
    story.enemies_defeated = data.killedMonsters();
    story.enemies_total = data.totalMonsters();
    story.scrolls_collected = data.collectedScrolls();
    story.scrolls_total = data.totalScrolls();
    story.shurikens = data.numStars();
    story.time_remaining = std::to_string(data.timeLeft());
    return story;
}

void LevelCompletePanel::pushdAssetsToLoadQueue() {
    // The cup's library is the only thing of this screen that the start-up folders do not hold.
    if (numRages_ == CUP_RAGES && CommonManager::instance().flumpAnimation() != nullptr) {
        preloadAssetsList_.emplace_back(std::filesystem::path(cupFolder()));
        // Remembered so that dispose() frees the cup's library just when this panel queued it.
        cupLoaded_ = true;
    }
}

// Returns null when the texture is missing; the layout, the transitions and dispose() all allow
// for absent buttons.
std::shared_ptr<Button> LevelCompletePanel::makeButton(const std::string& texture) {
    auto skin = namedImage(texture);
    if (!skin) return nullptr;
    auto button = std::make_shared<Button>();
    button->setDefaultSkin(skin);
    addChild(button);
    return button;
}

void LevelCompletePanel::constructCommon() {
    KivPanel::constructCommon();
    // The background: the panel picture with the statistics' strip across its lower part.
    double& bw = backWidth_;
    // References to the members, so the sizes set here are the ones the later layout works with.
    double& bh = backHeight_;
    if (back_) {
        // Measured on the picture alone, before it is wrapped together with the strip. Positions
        // inside content_ are worked out from this size.
        bw = back_->width();
        bh = back_->height();
        auto background = std::make_shared<platform::Sprite>();
        back_->removeFromParent();
        background->addChild(back_);
        if (auto bottom = namedImage(BOTTOM_BACK)) {
            bottom->setPosition((bw - bottom->width()) * 0.5, 0.87 * bh);
            bottom->setName(STRIP_NAME);
            background->addChild(bottom);
            strip_ = bottom;
        }
        // Index 0 keeps the background behind whatever the container already holds.
        backContainer_->addChildAt(background, 0);
        // From here on back_ is the sprite holding picture and strip, so scaling it scales both.
        back_ = background;
    }
    content_ = std::make_shared<platform::Sprite>();
    // Nothing in content_ takes touches; the buttons are added to the panel itself for that
    // reason.
    content_->setTouchable(false);
    backContainer_->addChild(content_);

    // The width is divided by the scale that is applied just below, so the bar ends up as wide as
    // the board: for a board of 400 and a scale of 0.5 it is built 800 wide.
    statistic_ = std::make_shared<StatisticBar>(statisticItems(data_), bw / STATS_SCALE);
    statistic_->initialize();
    statistic_->setScale(STATS_SCALE);
    content_->addChild(statistic_);
    addWords(bw, bh);

    stars_ = StarsBar::make(bw, data_.starsData());

    const double as = CommonConstants::ASSETS_SCALE_FACTOR;
    score_ = std::make_shared<platform::TextField>(bw * 0.6, 26 * as, "0", SCORE_FONT, 24 * as, 0xFFFFFF);
    score_->setHAlign(platform::HAlign::Center);
    score_->setTouchable(false);
    // Hidden until initialized() starts the count, so no score shows while the panel comes in.
    score_->setVisible(false);
    content_->addChild(score_);
    // Added after the score, so the stars are drawn over it where the two meet.
    content_->addChild(stars_);

    ogObject_ = levelStory(data_);
    ISocialManager* social = CommonManager::instance().socialManager();
    // The cast gives null both when there is no social manager and when the one present cannot
    // share, and then no toggle is made.
    if (auto* sharing = dynamic_cast<IStorySharing*>(social)) {
        fbButton_ = std::make_shared<FacebookLoginButton>(*social, *sharing);
        fbButton_->init();
        addChild(fbButton_);
    }

    // A negative reward is shown as 0.
    currencyReward_ = CurrencyReward::make(std::max(0, data_.softCurrencyRewards()));
    content_->addChild(currencyReward_);

    btRePlay_ = makeButton(REPLAY_TEXTURE);
    if (btRePlay_) btRePlay_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onReplay(); });
    // Without a games service on the platform the leaderboard button could do nothing: none is made.
    ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr;
    if (board != nullptr && board->isAvailable()) btAchievements_ = makeButton(ACHIEVEMENTS_TEXTURE);
    if (btAchievements_) {
        btAchievements_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onAchievements(); });
    }
}

void LevelCompletePanel::addWords(double bw, double bh) {
    title_ = wordLabel(TITLE_WORD, bw * 0.6, bh * 0.1, bh * 0.085);
    content_->addChild(title_);
    // One word per statistic, in the bar's order, so that word i can be placed under renderer i in
    // layOutWords().
    for (const auto& item : statisticItems(data_)) {
        auto word = wordLabel(statisticWord(item.assetName), bw * 0.28, bh * 0.07, bh * 0.055);
        content_->addChild(word);
        statisticWords_.push_back(std::move(word));
    }
    hint_ = wordLabel(HINT_WORD, bw * 0.8, bh * 0.06, bh * 0.045);
    content_->addChild(hint_);
}

// Where the board would reach the corners of the replay, leaderboard and next buttons, it shrinks until
// it leaves them either a band below it or the room beside it, whichever keeps it larger.
double LevelCompletePanel::fitBesideButtons(double s) {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    double leftW = 0.0, sideW = 0.0, buttonH = 0.0;
    int left = 0;
    for (const auto& button : {btAchievements_, btRePlay_, btClose_}) {
        // Skipping a zero scale also keeps the divisions below from dividing by zero.
        if (!button || button->scaleX() <= 0) continue;
        // Sizes are taken back to scale 1, because the scale being sought will apply to the board
        // and the buttons alike.
        const double w = button->width() / button->scaleX();
        buttonH = std::max(buttonH, button->height() / button->scaleY());
        if (button == btClose_) {
            sideW = std::max(sideW, w);
        } else {
            leftW += w;
            ++left;
        }
    }
    // The board is centred, so the wider of the two sides has to be kept free on both.
    sideW = std::max(sideW, leftW);
    // A row of n buttons needs n + 1 gaps: two on the left make 3. At least 2 are counted, which
    // the close button on the right needs even when the left side is empty.
    const int gaps = std::max(left, 1) + 1;
    // With a stage of 1000 by 600, a border of 10, a board of 600 by 500 and two left buttons of
    // 100 by 100, this gives (1000 - 60) / (600 + 400) = 0.94, and the band below gives 580 / 600
    // = 0.967. The larger, 0.967, is used unless s is smaller already.
    const double beside = (W - 2.0 * gaps * BORDER) / (backWidth_ + 2.0 * sideW);
    const double below = (H - 2.0 * BORDER) / (backHeight_ + buttonH);
    return std::min(s, std::max(beside, below));
}

void LevelCompletePanel::alignBeforeTransition() {
    // The base layout comes first: the scale it leaves on back_ and the close button is the
    // starting point for the fitting.
    KivPanel::alignBeforeTransition();
    double s = back_ ? back_->scaleX() : 1.0;
    const double fitted = fitBesideButtons(s);
    if (back_ && fitted < s) {
        s = fitted;
        back_->setScale(s);
        // A smaller board has to be centred again, and the close button moved back to its corner,
        // as their positions were set for the larger scale.
        backContainer_->setX((CommonConstants::STAGE_WIDTH - back_->width()) * 0.5);
        if (btClose_) {
            btClose_->setScale(s);
            btClose_->setPosition(CommonConstants::STAGE_WIDTH - btClose_->width() - BORDER,
                                  CommonConstants::STAGE_HEIGHT - btClose_->height() - BORDER);
        }
    }
    const double bw = backWidth_;
    const double bh = backHeight_;
    // Everything inside content_ is placed in unscaled board units from here on; this one scale
    // brings it to the board's size on the stage.
    content_->setScale(s);
    const double as = CommonConstants::ASSETS_SCALE_FACTOR;
    const double starsY = bh * 0.25;
    stars_->setPosition((bw - stars_->width()) * 0.5, starsY);
    const double starHalf = stars_->height() * 0.5;
    score_->setPosition((bw - score_->width()) * 0.5, starsY + starHalf + 2 * as);
    const double rewardY = score_->y() + score_->height() + 14 * as;
    const double iconWidth = currencyReward_->iconImage() ? currencyReward_->iconImage()->width() : 0.0;
    // The text's own bounds are used because the field may be wider than the digits, which would
    // push the pair off centre.
    const auto captionBounds =
        currencyReward_->caption() ? currencyReward_->caption()->textBounds() : platform::Rectangle{};
    const double rewardWidth = iconWidth + captionBounds.width;
    // The reward's origin is the icon's right edge, hence the added icon width. With a board of
    // 600, an icon of 40 and digits of 60, x is 250 + 40 = 290: the icon covers 250 to 290 and the
    // digits 290 to 350.
    currencyReward_->setPosition((bw - rewardWidth) * 0.5 + iconWidth, rewardY);
    layOutWords(bw, bh);

    const double H = CommonConstants::STAGE_HEIGHT;
    if (fbButton_) {
        fbButton_->setScale(s);
        // The toggle sits above the close button, so this must follow any move of that button;
        // without one it sits at the bottom of the stage.
        const double nextTop = btClose_ ? btClose_->y() : H;
        fbButton_->setPosition(CommonConstants::STAGE_WIDTH - fbButton_->width() - BORDER,
                               nextTop - fbButton_->height() - BORDER);
    }
    double x = BORDER;
    for (const auto& button : {btAchievements_, btRePlay_}) {
        if (!button) continue;
        button->setScale(s);
        button->setPosition(x, H - button->height() - BORDER);
        // Advances just for buttons that exist, so replay moves to the edge when there is no
        // leaderboard button.
        x += button->width() + BORDER;
    }
}

// The title over the stars, the statistics with their words on the lower half, the hint on the strip.
void LevelCompletePanel::layOutWords(double bw, double bh) {
    const double as = CommonConstants::ASSETS_SCALE_FACTOR;
    title_->setPosition((bw - title_->width()) * 0.5, bh * 0.085);
    // Placed at 0 first, so that row.x holds the bar's own offset, which the next position
    // subtracts to centre the visible row.
    statistic_->setPosition(0, 0);
    const auto row = statistic_->getBounds(content_.get());
    statistic_->setPosition((bw - row.width) * 0.5 - row.x, bh * 0.62);
    const auto& renderers = statistic_->renderers();
    for (std::size_t i = 0; i < renderers.size() && i < statisticWords_.size(); ++i) {
        // Measured after the bar has its final place, in content_ coordinates, which are also
        // those of the words.
        const auto item = renderers[i]->getBounds(content_.get());
        auto& word = statisticWords_[i];
        word->setPosition(item.x + (item.width - word->width()) * 0.5, item.bottom() + 4 * as);
    }
    // Without a strip picture the hint goes where the strip would have been: 0.87 of the board's
    // height down, a tenth of it high.
    const double stripTop = strip_ ? strip_->y() : bh * 0.87;
    const double stripH = strip_ ? strip_->height() : bh * 0.1;
    hint_->setPosition((bw - hint_->width()) * 0.5, stripTop + (stripH - hint_->height()) * 0.5);
}

void LevelCompletePanel::initTransitions() {
    PanelObjects objects;
    // Absent parts are left out of the map instead of being entered as null.
    if (btClose_) objects[CLOSE_BUTTON] = btClose_;
    if (btRePlay_) objects[LevelCompleteTransitionIn::REPLAY_BUTTON] = btRePlay_;
    if (btAchievements_) objects[LevelCompleteTransitionIn::ACHIEVEMENTS_BUTTON] = btAchievements_;
    if (fbButton_) objects[LevelCompleteTransitionIn::FB_BUTTON] = fbButton_;
    if (backContainer_) objects[BACKGROUND] = backContainer_;
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(OPEN_SOUND);
    openTransition_ = PanelTransition::create<LevelCompleteTransitionIn>(this, objects);
    closeTransition_ = PanelTransition::create<LevelCompleteTransitionOut>(this, objects);
}

void LevelCompletePanel::initialized() {
    KivPanel::initialized();
    // The panel may have been closed or disposed by the time the base call returns; the count and
    // the cup must not start then.
    if (isDisposed() || state() != State::Open) return;
    showScore(0.0);
    score_->setVisible(true);
    stars_->show(numStars_, numRages_);
    stars_->updateScore(totalScore_);
    if (numRages_ == CUP_RAGES) requestCup();
    auto* clock = juggler();
    if (clock == nullptr) {
        // Without a clock nothing would drive the count, so the final score is shown at once.
        showScore(totalScore_);
        return;
    }
    // The tween is filed under this panel's pointer, the same one removeTweens(this) uses to stop
    // it.
    auto count = clock->tween(static_cast<const LevelCompletePanel*>(this), SCORE_TIME);
    count->animate([this] { return scoreShown_; }, [this](double v) { scoreShown_ = v; }, totalScore_);
    count->setOnUpdate([this] { showScore(scoreShown_); });
}

void LevelCompletePanel::showScore(double value) {
    scoreShown_ = value;
    if (score_) score_->setText(Utils::formatScore(static_cast<double>(static_cast<long long>(value))));
}

void LevelCompletePanel::requestCup() {
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    // One request at a time and one cup per panel.
    if (flump == nullptr || cupWaiting_ || cup_) return;
    cupWaiting_ = true;
    // The answer may come after the panel is gone, so the callback holds it weakly. A movie that
    // arrives too late is disposed on the spot.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    flump->loadAnimation(CUP_LIBRARY, CUP_MOVIE, this, [weak](std::shared_ptr<flump::Movie> movie) {
        auto self = std::static_pointer_cast<LevelCompletePanel>(weak.lock());
        if (self && !self->isDisposed()) {
            self->onCup(std::move(movie));
        } else if (movie) {
            movie->dispose();
        }
    });
}

void LevelCompletePanel::onCup(std::shared_ptr<flump::Movie> movie) {
    // Clears cupWaiting_ and takes back the callback, now that the answer is here.
    withdrawCup();
    if (!movie || cup_) {
        if (movie) movie->dispose();
        return;
    }
    cup_ = std::move(movie);
    cup_->setTouchable(false);
    cup_->goTo(0);
    cup_->playOnce();
    content_->addChild(cup_);
    if (auto* clock = juggler()) clock->add(cup_);
    // Guards the division below against a scale of zero.
    const double s = content_->scaleX() > 0 ? content_->scaleX() : 1.0;
    const double stageX = CommonConstants::STAGE_WIDTH * 0.85;
    // Turns a stage position into content_ units. With a stage 1000 wide, the container at 200 and
    // a scale of 0.5, (850 - 200) / 0.5 = 1300, which lands at 850 on the stage.
    cup_->setPosition((stageX - backContainer_->x()) / s, score_->y() + score_->height() * 0.75);
}

void LevelCompletePanel::withdrawCup() {
    if (!cupWaiting_) return;
    cupWaiting_ = false;
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation()) {
        flump->removeCallBackByName(CUP_LIBRARY, CUP_MOVIE, this);
    }
}

void LevelCompletePanel::onReplay() {
    // Only the first close counts: after next (or a first replay) this changes nothing.
    if (lockedFromDestroy_) return;
    // Set before closing, because onFinishClosed() reads it to fill in the result.
    isReplay_ = true;
    onCloseScreen(nullptr);
}

void LevelCompletePanel::onAchievements() {
    ISocialManager* social = CommonManager::instance().socialManager();
    ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr;
    if (board == nullptr) return;
    if (!board->isSignedIn()) {
        // The player has to sign in first, so login() is handed the command carrying the level
        // number; a signed-in player gets the board directly.
        board->login(std::make_shared<CommandShowLeaderboard>(levelNumber_));
    } else {
        board->showLeaderboardByLevelNum(levelNumber_);
    }
}

bool LevelCompletePanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void LevelCompletePanel::onCloseScreen(platform::Event* event) {
    // The first close posts the level's story when sharing is on (a replay too).
    if (fbButton_) {
        auto* sharing = dynamic_cast<IStorySharing*>(CommonManager::instance().socialManager());
        // sendOG() reads the toggle's buttons, so it has to be asked before the toggle is dropped
        // below.
        if (sharing != nullptr && fbButton_->sendOG() && !sharing->facebookDisabled()) {
            sharing->postGraghFacebook(ogObject_);
        }
        // With fbButton_ gone, a second close skips this block and cannot post the story twice.
        dropShareToggle();
    }
    // A close before 2.2 s: the controls must not come in while (or after) the screen leaves.
    if (openTransition_) {
        openTransition_->destroy();
        openTransition_.reset();
    }
    KivPanel::onCloseScreen(event);
}

void LevelCompletePanel::dropShareToggle() {
    if (!fbButton_) return;
    fbButton_->destroy();
    fbButton_->removeFromParent(true);
    fbButton_.reset();
}

// Uses copies made in the constructor and the replay flag, not data_.
void LevelCompletePanel::onFinishClosed() {
    ResultPanelCloseData data;
    data.panelFrom = PanelNames::LEVEL_COMPLETE;
    data.isReplayLevel = isReplay_;
    data.levelId = levelId_;
    finishWith(std::move(data));
}

void LevelCompletePanel::dispose() {
    if (isDisposed()) return;
    // The tween goes first, as its callbacks write to the score field that is released further
    // down.
    if (auto* clock = juggler()) clock->removeTweens(this);
    withdrawCup();
    if (cup_) {
        cup_->stop();
        // The juggler was given the cup in onCup() and must let go of it too.
        if (auto* clock = juggler()) clock->remove(cup_.get());
        cup_->removeFromParent(true);
        cup_.reset();
    }
    if (btRePlay_) {
        btRePlay_->removeAllListeners(this);
        btRePlay_->removeFromParent(true);
        btRePlay_.reset();
    }
    if (btAchievements_) {
        btAchievements_->removeAllListeners(this);
        btAchievements_->removeFromParent(true);
        btAchievements_.reset();
    }
    dropShareToggle();
    if (statistic_) statistic_->destroy();
    for (auto& word : statisticWords_) word->removeFromParent(true);
    statisticWords_.clear();
    if (currencyReward_) currencyReward_->destroy();
    if (score_) {
        score_->removeFromParent(true);
        score_.reset();
    }
    if (stars_) stars_->destroy();
    // data_ is cleared once the parts built from it are gone.
    data_.destroy();
    // The library is freed after its movie has been taken down above, and just when this panel had
    // queued it.
    if (cupLoaded_) {
        if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
            flump->disposeAnimator(CUP_LIBRARY);
        if (assets_ != nullptr) assets_->removeZip(CUP_LIBRARY);
    }
    // The base goes last, since the steps above still use its members, such as assets_.
    KivPanel::dispose();
}

}  // namespace quorvale
