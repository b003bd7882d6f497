// The shared widgets of the level select on the screens fixture: made-up pictures of known sizes and
// colours under the names the widgets ask for, a movie service the test answers, and a coin-store
// gate whose answer the test sets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../ScreensTestSupport.hpp"
#include "app/api/IInAppPurchaseManager.hpp"
#include "platform/display/Texture.hpp"
#include "play/hud/HudTestSupport.hpp"
#include "progress/gate/ICoinStoreScreens.hpp"
#include "progress/gate/InAppStorePanelData.hpp"

namespace quorvale::testing {

inline constexpr std::uint32_t kNodeBase = 0xFF2E6B8A;
inline constexpr std::uint32_t kNodeLockBase = kNodeBase;
inline constexpr std::uint32_t kStarActive = 0xFFFFD23C;
inline constexpr std::uint32_t kStarDisabled = 0xFF5A5A5A;
inline constexpr std::uint32_t kStarRed = 0xFFE02020;
inline constexpr std::uint32_t kLock = 0xFF8A6A20;
inline constexpr std::uint32_t kDigit = 0xFFFFFFFE;
inline constexpr std::uint32_t kBalanceBack = 0xFF402060;
inline constexpr std::uint32_t kAddButton = 0xFF30A030;

// Answers checkShowStore() as told, counts the questions and notes each store it opens (reason and
// analytics location).
class ScriptedGate : public IInAppPurchaseManager {
public:
    bool answer = true;
    int asked = 0;
    std::vector<std::string> opened;
    void init() override {}
    IAppPurchaseAPI* currentPurchaseClient() const override { return nullptr; }
    bool checkShowStore() override { return ++asked, answer; }
    std::shared_ptr<platform::DisplayObject> showStore(const InAppStorePanelData& data, const IAnalyticsObject& obj,
                                                       bool) override;
    bool hadTransactions() const override { return false; }
};

// Records the gate's screens.
class GateScreens : public ICoinStoreScreens {
public:
    std::vector<std::string> shown;
    void showNoConnection() override { shown.push_back("net"); }
    void showStoreError(const std::string& type, std::function<void()>) override { shown.push_back("message:" + type); }
    std::shared_ptr<platform::DisplayObject> openCoinStore(const InAppStorePanelData& data, const IAnalyticsObject& obj,
                                                           bool) override {
        shown.push_back("store:" + data.enterStoreReason + ":" + obj.location);
        return std::make_shared<platform::Sprite>();
    }
    bool closeCoinStore() override { return false; }
};

struct LevelWidgetsFixture : ScreensFixture {
    hud_test::FakeFlump flump;
    ScriptedGate gate;

    LevelWidgetsFixture();
    ~LevelWidgetsFixture();
};

}  // namespace quorvale::testing
