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
platform::Juggler* juggler() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? &runtime->juggler() : nullptr;
}
}  // namespace

LevelCompletePanel::LevelCompletePanel(LevelCompletePanelData data)
    : _data(std::move(data)),
      numStars_(_data.numStars()),
      numRages_(_data.numRages()),
      totalScore_(_data.totalScore()),
      levelNumber_(_data.levelGlobalIndex() + 1),
      levelId_(_data.levelId()) {
    _panelName = PanelNames::LEVEL_COMPLETE;
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->onTagScreen("Level Success");
        analytics->platform().trackPageView("GameEndSuccess", true);
    }
}

LevelCompletePanel::~LevelCompletePanel() {
    if (auto* clock = juggler()) clock->removeTweens(this);
    withdrawCup();
}

std::string LevelCompletePanel::cupFolder() {
    return "assets/" + std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)) +
           "x/panels/levelcomplete";
}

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

LevelStory LevelCompletePanel::levelStory(const LevelCompletePanelData& data) {
    LevelStory story;
    IConfigsManager* configs = CommonManager::instance().configsManager();
    const FBConfig* posts = configs != nullptr ? configs->facebookConfig() : nullptr;
    if (posts != nullptr) {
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
        _preloadAssetsList.emplace_back(std::filesystem::path(cupFolder()));
        cupLoaded_ = true;
    }
}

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
    double& bh = backHeight_;
    if (_back) {
        bw = _back->width();
        bh = _back->height();
        auto background = std::make_shared<platform::Sprite>();
        _back->removeFromParent();
        background->addChild(_back);
        if (auto bottom = namedImage(BOTTOM_BACK)) {
            bottom->setPosition((bw - bottom->width()) * 0.5, 0.87 * bh);
            background->addChild(bottom);
        }
        _backContainer->addChildAt(background, 0);
        _back = background;
    }
    content_ = std::make_shared<platform::Sprite>();
    content_->setTouchable(false);
    _backContainer->addChild(content_);

    _statistic = std::make_shared<StatisticBar>(statisticItems(_data), bw);
    _statistic->initialize();
    content_->addChild(_statistic);

    _stars = StarsBar::make(bw, _data.starsData());

    const double as = CommonConstants::ASSETS_SCALE_FACTOR;
    _score = std::make_shared<platform::TextField>(bw * 0.6, 26 * as, "0", SCORE_FONT, 24 * as, 0xFFFFFF);
    _score->setHAlign(platform::HAlign::Center);
    _score->setTouchable(false);
    _score->setVisible(false);
    content_->addChild(_score);
    content_->addChild(_stars);

    _ogObject = levelStory(_data);
    ISocialManager* social = CommonManager::instance().socialManager();
    if (auto* sharing = dynamic_cast<IStorySharing*>(social)) {
        _fbButton = std::make_shared<FacebookLoginButton>(*social, *sharing);
        _fbButton->init();
        addChild(_fbButton);
    }

    _currencyReward = CurrencyReward::make(std::max(0, _data.softCurrencyRewards()));
    content_->addChild(_currencyReward);

    _btRePlay = makeButton(REPLAY_TEXTURE);
    if (_btRePlay) _btRePlay->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onReplay(); });
    // Without a games service on the platform the leaderboard button could do nothing: none is made.
    ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr;
    if (board != nullptr && board->isAvailable()) _btAchievements = makeButton(ACHIEVEMENTS_TEXTURE);
    if (_btAchievements) {
        _btAchievements->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onAchievements(); });
    }
}

void LevelCompletePanel::alignBeforeTransition() {
    KivPanel::alignBeforeTransition();
    const double s = _back ? _back->scaleX() : 1.0;
    const double bw = backWidth_;
    const double bh = backHeight_;
    content_->setScale(s);
    const double as = CommonConstants::ASSETS_SCALE_FACTOR;
    const double starsY = bh * 0.25;
    _stars->setPosition((bw - _stars->width()) * 0.5, starsY);
    const double starHalf = _stars->height() * 0.5;
    _score->setPosition((bw - _score->width()) * 0.5, starsY + starHalf + 2 * as);
    const double rewardY = _score->y() + _score->height() + 14 * as;
    const double iconWidth = _currencyReward->iconImage() ? _currencyReward->iconImage()->width() : 0.0;
    const auto captionBounds =
        _currencyReward->caption() ? _currencyReward->caption()->textBounds() : platform::Rectangle{};
    const double rewardWidth = iconWidth + captionBounds.width;
    _currencyReward->setPosition((bw - rewardWidth) * 0.5 + iconWidth, rewardY);
    _statistic->setPosition((bw - _statistic->width()) * 0.5, bh - BORDER * 2 - _statistic->height() * 0.5);

    const double H = CommonConstants::STAGE_HEIGHT;
    if (_fbButton) {
        _fbButton->setScale(s);
        const double nextTop = _btClose ? _btClose->y() : H;
        _fbButton->setPosition(CommonConstants::STAGE_WIDTH - _fbButton->width() - BORDER,
                               nextTop - _fbButton->height() - BORDER);
    }
    double x = BORDER;
    for (const auto& button : {_btAchievements, _btRePlay}) {
        if (!button) continue;
        button->setScale(s);
        button->setPosition(x, H - button->height() - BORDER);
        x += button->width() + BORDER;
    }
}

void LevelCompletePanel::initTransitions() {
    PanelObjects objects;
    if (_btClose) objects[CLOSE_BUTTON] = _btClose;
    if (_btRePlay) objects[LevelCompleteTransitionIn::REPLAY_BUTTON] = _btRePlay;
    if (_btAchievements) objects[LevelCompleteTransitionIn::ACHIEVEMENTS_BUTTON] = _btAchievements;
    if (_fbButton) objects[LevelCompleteTransitionIn::FB_BUTTON] = _fbButton;
    if (_backContainer) objects[BACKGROUND] = _backContainer;
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(OPEN_SOUND);
    _openTransition = PanelTransition::create<LevelCompleteTransitionIn>(this, objects);
    _closeTransition = PanelTransition::create<LevelCompleteTransitionOut>(this, objects);
}

void LevelCompletePanel::initialized() {
    KivPanel::initialized();
    if (isDisposed() || state() != State::Open) return;
    showScore(0.0);
    _score->setVisible(true);
    _stars->show(numStars_, numRages_);
    _stars->updateScore(totalScore_);
    if (numRages_ == CUP_RAGES) requestCup();
    auto* clock = juggler();
    if (clock == nullptr) {
        showScore(totalScore_);
        return;
    }
    auto count = clock->tween(static_cast<const LevelCompletePanel*>(this), SCORE_TIME);
    count->animate([this] { return scoreShown_; }, [this](double v) { scoreShown_ = v; }, totalScore_);
    count->setOnUpdate([this] { showScore(scoreShown_); });
}

void LevelCompletePanel::showScore(double value) {
    scoreShown_ = value;
    if (_score) _score->setText(Utils::formatScore(static_cast<double>(static_cast<long long>(value))));
}

void LevelCompletePanel::requestCup() {
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump == nullptr || cupWaiting_ || _cup) return;
    cupWaiting_ = true;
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
    withdrawCup();
    if (!movie || _cup) {
        if (movie) movie->dispose();
        return;
    }
    _cup = std::move(movie);
    _cup->setTouchable(false);
    _cup->goTo(0);
    _cup->playOnce();
    content_->addChild(_cup);
    if (auto* clock = juggler()) clock->add(_cup);
    const double s = content_->scaleX() > 0 ? content_->scaleX() : 1.0;
    const double stageX = CommonConstants::STAGE_WIDTH * 0.85;
    _cup->setPosition((stageX - _backContainer->x()) / s, _score->y() + _score->height() * 0.75);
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
    if (_lockedFromDestroy) return;
    _isReplay = true;
    onCloseScreen(nullptr);
}

void LevelCompletePanel::onAchievements() {
    ISocialManager* social = CommonManager::instance().socialManager();
    ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr;
    if (board == nullptr) return;
    if (!board->isSignedIn()) {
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
    if (_fbButton) {
        auto* sharing = dynamic_cast<IStorySharing*>(CommonManager::instance().socialManager());
        if (sharing != nullptr && _fbButton->sendOG() && !sharing->facebookDisabled()) {
            sharing->postGraghFacebook(_ogObject);
        }
        dropShareToggle();
    }
    // A close before 2.2 s: the controls must not come in while (or after) the screen leaves.
    if (_openTransition) {
        _openTransition->destroy();
        _openTransition.reset();
    }
    KivPanel::onCloseScreen(event);
}

void LevelCompletePanel::dropShareToggle() {
    if (!_fbButton) return;
    _fbButton->destroy();
    _fbButton->removeFromParent(true);
    _fbButton.reset();
}

void LevelCompletePanel::onFinishClosed() {
    ResultPanelCloseData data;
    data.panelFrom = PanelNames::LEVEL_COMPLETE;
    data.isReplayLevel = _isReplay;
    data.levelId = levelId_;
    finishWith(std::move(data));
}

void LevelCompletePanel::dispose() {
    if (isDisposed()) return;
    if (auto* clock = juggler()) clock->removeTweens(this);
    withdrawCup();
    if (_cup) {
        _cup->stop();
        if (auto* clock = juggler()) clock->remove(_cup.get());
        _cup->removeFromParent(true);
        _cup.reset();
    }
    if (_btRePlay) {
        _btRePlay->removeAllListeners(this);
        _btRePlay->removeFromParent(true);
        _btRePlay.reset();
    }
    if (_btAchievements) {
        _btAchievements->removeAllListeners(this);
        _btAchievements->removeFromParent(true);
        _btAchievements.reset();
    }
    dropShareToggle();
    if (_statistic) _statistic->destroy();
    if (_currencyReward) _currencyReward->destroy();
    if (_score) {
        _score->removeFromParent(true);
        _score.reset();
    }
    if (_stars) _stars->destroy();
    _data.destroy();
    if (cupLoaded_) {
        if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
            flump->disposeAnimator(CUP_LIBRARY);
        if (_assets != nullptr) _assets->removeZip(CUP_LIBRARY);
    }
    KivPanel::dispose();
}

}  // namespace quorvale
