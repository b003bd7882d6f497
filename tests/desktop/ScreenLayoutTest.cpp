// Every screen of the desktop game at four stage shapes, from 4:3 to 21:9: each visible button, text
// and coin balance lies inside the stage and inside its screen's board, and no two visible buttons
// overlap. Each screen is drawn to screens-<name>-<shape>.png in the build folder. Parts that belong
// together are found by name on every screen: a number stays inside its disc, and no chain or button
// is drawn over what it must leave in sight.
#include "PlayThrough.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/core/CommonConstants.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/preloader/IntroPreloader.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Settings.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"
#include "play/hud/ButtonWithCallback.hpp"
#include "play/stats/LevelStatisticCollector.hpp"
#include "progress/daily/DailyRewardsManager.hpp"
#include "screens/GameScreens.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/cutscenes/CreditsPanel.hpp"
#include "screens/cutscenes/CutscenesList.hpp"
#include "screens/daily/ConteinerRewardsIcon.hpp"
#include "screens/daily/DailyRewardsPanel.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/prompts/MessageData.hpp"
#include "screens/prompts/NetConnectionPanel.hpp"
#include "screens/rage/RageListRenderer.hpp"
#include "screens/results/LevelCompletePanel.hpp"
#include "screens/store/InAppStorePanel.hpp"
#include "screens/store/InGameStorePanel.hpp"
#include "screens/store/PurchaseCompletePanel.hpp"
#include "screens/store/StoreItemRenderer.hpp"
#include "screens/store/StoreMessagePanel.hpp"
#include "support/ReplyServer.hpp"
#include "toolkit/flump/Movie.hpp"
#include "toolkit/logo/KivLogo.hpp"
#include "toolkit/text/KivTextureTextField.hpp"
#include "toolkit/tilelist/IKivTileListRenderer.hpp"

namespace quorvale {
namespace {

using platform::DisplayObject;
using platform::Rectangle;

struct Shape {
    const char* name;
    int width;
    int height;
};

// Below this share of dark pixels in its box a lettering's strokes are too thin or too pale to read.
constexpr double kLegibleDarkShare = 0.35;

const Shape kShapes[] = {{"4x3", 1024, 768}, {"16x9", 1280, 720}, {"19x9", 1560, 720}, {"21x9", 1680, 720}};

// A part of a screen that the player reads or taps, with where it is drawn on the stage.
struct Part {
    const DisplayObject* object;
    std::string kind;  // "button", "text" or "balance"
    Rectangle bounds;
};

Rectangle intersection(const Rectangle& a, const Rectangle& b) {
    const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(0.0, std::min(a.right(), b.right()) - x),
            std::max(0.0, std::min(a.bottom(), b.bottom()) - y)};
}

bool inside(const Rectangle& inner, const Rectangle& outer) {
    constexpr double slack = 1;  // rounding of scaled art
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
           inner.bottom() <= outer.bottom() + slack;
}

// Whether the text field shows every line of its text, or its box cuts some off (a word wider than
// the box breaks into lines the box may not hold).
bool showsWholeText(const platform::TextField& field) {
    if (field.text().empty()) return true;
    platform::TextField whole(field.boxWidth(), 1e6, field.text(), field.fontName(), field.effectiveFontSize());
    whole.setKerning(field.kerning());
    return whole.numLines() <= field.numLines();
}

bool containsPoint(const Rectangle& r, double x, double y) {
    return x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom();
}

bool isAncestorOrSelf(const DisplayObject& maybe, const DisplayObject& object) {
    for (const DisplayObject* o = &object; o != nullptr; o = o->parent())
        if (o == &maybe) return true;
    return false;
}

// What a part is written on: going up from the part to the screen, the first container whose
// bottom-most child (a tile's background, a ribbon, a board) lies under the part's centre.
const DisplayObject* plateOf(const DisplayObject& part, const Rectangle& bounds, const DisplayObject& screen,
                             const platform::Stage& stage) {
    const double cx = bounds.x + bounds.width / 2, cy = bounds.y + bounds.height / 2;
    for (const DisplayObject* up = part.parent(); up != nullptr && up != &screen; up = up->parent()) {
        const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(up);
        if (container == nullptr || container->numChildren() < 2) continue;
        const DisplayObject& bottom = *container->getChildAt(0);
        if (isAncestorOrSelf(bottom, part) || !bottom.visible()) continue;
        if (containsPoint(bottom.getBounds(&stage), cx, cy)) return &bottom;
    }
    return nullptr;
}

// Where a part draws: a text field's glyphs rather than its box, within the part's clipped bounds.
Rectangle drawnBounds(const Part& part, const platform::Stage& stage) {
    const auto* text = dynamic_cast<const platform::TextField*>(part.object);
    if (text == nullptr || text->text().empty()) return part.bounds;
    const Rectangle glyphs = text->textBounds();
    if (glyphs.width <= 0 || glyphs.height <= 0) return part.bounds;
    const auto m = text->getTransformationMatrix(&stage);
    const auto a = m.transformPoint({glyphs.x, glyphs.y}), b = m.transformPoint({glyphs.right(), glyphs.bottom()});
    const Rectangle own{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return intersection(own, part.bounds);
}

// Where the object draws: what its visible leaves cover, cut to the clipping on the way. A movie's
// bounds also take in the layers that draw nothing at its current frame (hidden or empty keyframes
// still stand at their last place), which are no part of the picture.
std::optional<Rectangle> drawnArea(const DisplayObject& object, const platform::Stage& stage) {
    if (!object.visible() || object.alpha() <= 0) return std::nullopt;
    std::optional<Rectangle> area;
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            if (const auto child = drawnArea(*container->getChildAt(i), stage))
                area = area ? area->united(*child) : *child;
        }
    } else {
        area = object.getBounds(&stage);
    }
    const auto* sprite = dynamic_cast<const platform::Sprite*>(&object);
    if (area && sprite != nullptr && sprite->clipRect()) {
        const auto m = object.getTransformationMatrix(&stage);
        const Rectangle& r = *sprite->clipRect();
        const auto a = m.transformPoint({r.x, r.y}), b = m.transformPoint({r.right(), r.bottom()});
        area = intersection(*area, {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    if (area && (area->width < 1 || area->height < 1)) return std::nullopt;
    return area;
}

// The page in the middle of the story's window: the one under the stage's centre.
const DisplayObject* middlePage(const platform::DisplayObjectContainer& strip, const platform::Stage& stage) {
    const double cx = stage.stageWidth() / 2.0, cy = stage.stageHeight() / 2.0;
    for (int i = 0; i < strip.numChildren(); ++i) {
        const DisplayObject* child = strip.getChildAt(i).get();
        if (!child->visible()) continue;
        if (dynamic_cast<const IKivTileListRenderer*>(child) != nullptr) {
            if (containsPoint(child->getBounds(&stage), cx, cy)) return child;
        } else if (const auto* inner = dynamic_cast<const platform::DisplayObjectContainer*>(child)) {
            if (const DisplayObject* page = middlePage(*inner, stage)) return page;
        }
    }
    return nullptr;
}

// The first object of that class under the container, depth first.
template <class T>
T* findOnStage(const platform::DisplayObjectContainer& container) {
    for (int i = 0; i < container.numChildren(); ++i) {
        DisplayObject* child = container.getChildAt(i).get();
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (auto* inner = dynamic_cast<const platform::DisplayObjectContainer*>(child))
            if (T* found = findOnStage<T>(*inner)) return found;
    }
    return nullptr;
}

// The tile of a grid or list the part belongs to, and the other tiles beside it.
const DisplayObject* tileOf(const DisplayObject& part) {
    for (const DisplayObject* up = &part; up != nullptr; up = up->parent())
        if (dynamic_cast<const IKivTileListRenderer*>(up) != nullptr) return up;
    return nullptr;
}

std::vector<const DisplayObject*> neighboursOf(const DisplayObject& tile) {
    std::vector<const DisplayObject*> out;
    const auto* parent = tile.parent();
    if (parent == nullptr) return out;
    for (int i = 0; i < parent->numChildren(); ++i) {
        const DisplayObject* other = parent->getChildAt(i).get();
        if (other != &tile && other->visible() && dynamic_cast<const IKivTileListRenderer*>(other) != nullptr)
            out.push_back(other);
    }
    return out;
}

// A tile's own picture: its bottom-most child, or the tile itself.
Rectangle tileArea(const DisplayObject& tile, const platform::Stage& stage) {
    const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&tile);
    if (container != nullptr && container->numChildren() > 0) return container->getChildAt(0)->getBounds(&stage);
    return tile.getBounds(&stage);
}

std::string describe(const Part& part) {
    std::ostringstream out;
    out << part.kind << " " << className(*part.object);
    if (!part.object->name().empty()) out << " '" << part.object->name() << "'";
    if (const auto* text = dynamic_cast<const platform::TextField*>(part.object)) out << " \"" << text->text() << "\"";
    out << " at " << part.bounds.x << "," << part.bounds.y << " " << part.bounds.width << "x" << part.bounds.height;
    return out.str();
}

const char* kindOf(const DisplayObject& object) {
    if (dynamic_cast<const CurrencyBalance*>(&object)) return "balance";
    if (dynamic_cast<const Button*>(&object) || dynamic_cast<const ButtonWithCallback*>(&object)) return "button";
    if (dynamic_cast<const platform::TextField*>(&object) || dynamic_cast<const KivTextureTextField*>(&object))
        return "text";
    return nullptr;
}

// The visible buttons, texts and balances under the object (a button's or a balance's own parts are
// theirs), cut to the clipping of the containers above them; what a clip hides entirely is left out.
void collect(const DisplayObject& object, const platform::Stage& stage, std::optional<Rectangle> clip,
             std::vector<Part>& parts) {
    if (!object.visible() || object.alpha() <= 0) return;
    if (const auto* sprite = dynamic_cast<const platform::Sprite*>(&object); sprite && sprite->clipRect()) {
        const auto m = object.getTransformationMatrix(&stage);
        const Rectangle& r = *sprite->clipRect();
        const auto a = m.transformPoint({r.x, r.y}), b = m.transformPoint({r.right(), r.bottom()});
        Rectangle own{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        clip = clip ? intersection(*clip, own) : own;
    }
    if (const char* kind = kindOf(object)) {
        Rectangle bounds = object.getBounds(&stage);
        if (clip) bounds = intersection(bounds, *clip);
        if (bounds.width >= 1 && bounds.height >= 1) parts.push_back({&object, kind, bounds});
        if (std::string(kind) != "text") return;
    }
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) collect(*container->getChildAt(i), stage, clip, parts);
    }
}

// Named parts that go together, looked up on every screen: each visible `part` and the nearest
// visible `other` (the first found under the closest ancestor holding one). "button" stands for every
// visible button.
struct PairRule {
    std::string part;
    std::string other;
};
// The part lies inside the other: a number on its disc.
const PairRule kInside[] = {{LevelNode::TITLE_NAME, LevelNode::DISC_NAME}};
// The part is not drawn over the other where they meet: the ribbon and the power's icon stay in sight.
const PairRule kNotOver[] = {{LevelNode::TITLE_NAME, LevelNode::RIBBON_NAME},
                             {RageListRenderer::CHAIN_NAME, RageListRenderer::ICON_NAME},
                             {"button", LevelCompletePanel::STRIP_NAME}};

void named(const DisplayObject& object, const std::string& name, const DisplayObject* except,
           std::vector<const DisplayObject*>& found) {
    if (!object.visible() || object.alpha() <= 0) return;
    const char* kind = kindOf(object);
    const bool match = name == "button" ? kind != nullptr && std::string(kind) == "button" : object.name() == name;
    if (match && &object != except) found.push_back(&object);
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object)) {
        for (int i = 0; i < container->numChildren(); ++i) named(*container->getChildAt(i), name, except, found);
    }
}

std::vector<const DisplayObject*> nearest(const DisplayObject& part, const std::string& name) {
    std::vector<const DisplayObject*> found;
    for (const DisplayObject* above = part.parent(); above != nullptr && found.empty(); above = above->parent())
        named(*above, name, &part, found);
    return found;
}

// The child indices from the stage down: a later path is drawn over an earlier one.
std::vector<int> drawPath(const DisplayObject& object) {
    std::vector<int> path;
    for (const DisplayObject* at = &object; at->parent() != nullptr; at = at->parent())
        path.insert(path.begin(), at->parent()->getChildIndex(at));
    return path;
}

class ScreenLayout : public testing::PlayThrough, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
        // The connectivity probe asks a loopback server, which answers only once goOnline() is called.
        ::setenv("QUORVALE_PROBE_URL", probe.url("/probe").c_str(), 1);
        // The desktop's billing stand-in describes the coin packs, so the coin store shows them.
        ::setenv("QUORVALE_DESKTOP_BILLING_STAND_IN", "1", 1);
        platform::Settings::reload();
    }
    void TearDown() override {
        PlayThrough::TearDown();
        KivNetConnection::instance().destroy();
        ::unsetenv("QUORVALE_PROBE_URL");
        ::unsetenv("QUORVALE_DESKTOP_BILLING_STAND_IN");
        platform::Settings::reload();
    }

    // The probe finds the device online: the coin store stays up rather than giving way to the
    // no-connection screen.
    void goOnline() {
        probe.set("/probe", {.body = "up"});
        KivUrlMonitor* monitor = KivNetConnection::instance().monitor();
        ASSERT_NE(monitor, nullptr) << "the game probes the connection";
        monitor->checkInternetStatus();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        framesUntil(1'000'000, [&] { return monitor->available() || std::chrono::steady_clock::now() > end; });
        ASSERT_TRUE(monitor->available()) << "the loopback probe answered";
    }

    // The story from the level select's button: its first page, then its last, with the Play button.
    void checkStory(GameScreens& screens) {
        auto* panels = CommonManager::instance().panelManager();
        auto below = panels->getTopPanel();
        auto story = std::dynamic_pointer_cast<CutscenesPanel>(screens.makeCutscenesPanel(true, true));
        ASSERT_NE(story, nullptr);
        panels->addPopUp(story, true, false);
        settle(150);
        ASSERT_NE(story->strip(), nullptr) << "the story shows its pages";
        check("story-first", *story, nullptr, {}, false, {middlePage(*story->strip(), *stage)});
        for (std::size_t i = 0; i < story->screens().size() && !story->playButton(); ++i) {
            click(windowWidth / 2, windowHeight / 2);
        }
        ASSERT_NE(story->playButton(), nullptr) << "the last page brings the Play button";
        settle(60);
        check("story-last", *story, nullptr, {}, false, {middlePage(*story->strip(), *stage)});
        while (panels->getTopPanel() && panels->getTopPanel() != below)
            panels->removePopUp(panels->getTopPanel(), true);
        settle(30);
    }

    // The share of pixels in a box of the last screenshot that are dark (luminance below half).
    double darkShare(int x, int y, int w, int h) const {
        int dark = 0, all = 0;
        for (int j = std::max(0, y); j < std::min(windowHeight, y + h); ++j) {
            for (int i = std::max(0, x); i < std::min(windowWidth, x + w); ++i, ++all) {
                const std::uint32_t p = platform::testing::pixelAt(frame, i, j);
                const double lum = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
                if (lum < 128) ++dark;
            }
        }
        return all > 0 ? static_cast<double>(dark) / all : 0.0;
    }

    test::ReplyServer probe;

    // Lets the screen come in without drawing the frames between.
    void settle(int n) {
        framesUntil(n, [] { return false; });
    }

    // Checks the parts under the object against the stage and the board (none: the stage alone), and
    // draws the screen to its file. Parts the screen places against the stage's edges rather than on
    // its board are named in offBoard.
    // A screen whose text rolls through the stage (the credits) is checked on what is on the stage.
    // Pictures are checked like the parts (a screen with nothing to read or tap names its pictures).
    void check(const std::string& name, const DisplayObject& screen, const DisplayObject* board,
               const std::vector<const DisplayObject*>& offBoard = {}, bool rolling = false,
               const std::vector<const DisplayObject*>& pictures = {}) {
        SCOPED_TRACE(name + " at " + GetParam().name);
        const std::string file =
            std::string(QUORVALE_BUILD_FOLDER) + "/screens-" + name + "-" + GetParam().name + ".png";
        std::string error;
        EXPECT_TRUE(window->saveScreenshot(file, &error)) << error;
        ASSERT_EQ(stage->stageWidth(), windowWidth) << "the stage takes the window's size";
        ASSERT_EQ(CommonConstants::STAGE_WIDTH, windowWidth);
        ASSERT_EQ(CommonConstants::STAGE_HEIGHT, windowHeight);
        const Rectangle stageArea{0, 0, double(windowWidth), double(windowHeight)};
        const Rectangle boardArea = board ? board->getBounds(stage.get()) : stageArea;
        std::vector<Part> parts;
        collect(screen, *stage, std::nullopt, parts);
        for (const DisplayObject* picture : pictures) {
            ASSERT_NE(picture, nullptr) << "a picture of " << name;
            if (const auto area = drawnArea(*picture, *stage)) parts.push_back({picture, "picture", *area});
        }
        if (rolling) {
            std::erase_if(parts, [&](const Part& part) { return !inside(part.bounds, stageArea); });
        }
        EXPECT_FALSE(parts.empty()) << "nothing to check on " << name;
        for (const Part& part : parts) {
            EXPECT_TRUE(inside(part.bounds, stageArea)) << describe(part) << " leaves the stage";
            const bool free = std::find(offBoard.begin(), offBoard.end(), part.object) != offBoard.end();
            EXPECT_TRUE(free || inside(part.bounds, boardArea))
                << describe(part) << " leaves the board at " << boardArea.x << "," << boardArea.y << " "
                << boardArea.width << "x" << boardArea.height;
        }
        checkPairs(screen);
        for (const Part& part : parts) {
            if (const auto* text = dynamic_cast<const platform::TextField*>(part.object)) {
                EXPECT_TRUE(showsWholeText(*text)) << describe(part) << " is cut off by its box";
            }
            const bool free = std::find(offBoard.begin(), offBoard.end(), part.object) != offBoard.end();
            if (part.kind == "button" || part.kind == "picture" || free) continue;
            const Rectangle drawn = drawnBounds(part, *stage);
            if (const DisplayObject* plate = plateOf(*part.object, drawn, screen, *stage)) {
                const Rectangle under = plate->getBounds(stage.get());
                EXPECT_TRUE(inside(drawn, under))
                    << describe(part) << " runs off the " << className(*plate) << " it is written on at " << under.x
                    << "," << under.y << " " << under.width << "x" << under.height;
            }
            if (const DisplayObject* tile = tileOf(*part.object)) {
                for (const DisplayObject* other : neighboursOf(*tile)) {
                    const Rectangle both = intersection(drawn, tileArea(*other, *stage));
                    EXPECT_FALSE(both.width > 1 && both.height > 1)
                        << describe(part) << " lies over a neighbouring tile";
                }
            }
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                if (parts[i].kind != "button" || parts[j].kind != "button") continue;
                const Rectangle both = intersection(parts[i].bounds, parts[j].bounds);
                EXPECT_FALSE(both.width > 1 && both.height > 1)
                    << describe(parts[i]) << " overlaps " << describe(parts[j]);
            }
        }
    }

    void checkPairs(const DisplayObject& screen) {
        auto describeNamed = [&](const DisplayObject& object) {
            return describe(
                {&object, object.name().empty() ? className(object) : object.name(), object.getBounds(stage.get())});
        };
        for (const PairRule& rule : kInside) {
            std::vector<const DisplayObject*> parts;
            named(screen, rule.part, nullptr, parts);
            for (const DisplayObject* part : parts) {
                const Rectangle bounds = part->getBounds(stage.get());
                for (const DisplayObject* other : nearest(*part, rule.other)) {
                    const Rectangle outer = other->getBounds(stage.get());
                    EXPECT_TRUE(inside(bounds, outer)) << describeNamed(*part) << " leaves " << describeNamed(*other);
                }
            }
        }
        for (const PairRule& rule : kNotOver) {
            std::vector<const DisplayObject*> parts;
            named(screen, rule.part, nullptr, parts);
            for (const DisplayObject* part : parts) {
                for (const DisplayObject* other : nearest(*part, rule.other)) {
                    const Rectangle both = intersection(part->getBounds(stage.get()), other->getBounds(stage.get()));
                    const bool meet = both.width > 1 && both.height > 1;
                    EXPECT_FALSE(meet && drawPath(*part) > drawPath(*other))
                        << describeNamed(*part) << " is drawn over " << describeNamed(*other);
                }
            }
        }
    }

    // Pushes the screen as the game does, lets it open, checks it and takes it off again.
    // Controls a screen places against the stage's edges, or hanging over its board's edge, besides
    // its close button.
    using EdgeControls = std::function<std::vector<const DisplayObject*>(KivPanel&)>;

    // What the player does on an opened screen before it is checked (selects a tile, ...).
    using Prepare = std::function<void(KivPanel&)>;

    void checkPanel(const std::string& name, std::shared_ptr<KivPanel> panel, int openFrames, bool rolling,
                    const EdgeControls& edges, const EdgeControls& pictures = {}, const DisplayObject* under = nullptr,
                    const Prepare& prepare = {}) {
        auto* panels = CommonManager::instance().panelManager();
        auto below = panels->getTopPanel();
        panels->addPopUp(panel, true, false);
        settle(openFrames);
        if (prepare) {
            prepare(*panel);
            settle(10);
        }
        ASSERT_TRUE(panel->isConstructed()) << name << " did not build";
        EXPECT_EQ(panels->getTopPanel(), panel) << name << " is not on top";
        std::vector<const DisplayObject*> offBoard{panel->closeButton().get()};
        if (edges)
            for (const DisplayObject* control : edges(*panel)) offBoard.push_back(control);
        check(name, *panel, board(*panel), offBoard, rolling,
              pictures ? pictures(*panel) : std::vector<const DisplayObject*>{});
        if (under != nullptr) checkClearOf(name, *panel, *under);
        while (panels->getTopPanel() && panels->getTopPanel() != below)
            panels->removePopUp(panels->getTopPanel(), true);
        settle(30);
    }
    // No visible button of the screen lies over a visible button of what stands under it (the HUD).
    void checkClearOf(const std::string& name, const DisplayObject& screen, const DisplayObject& under) {
        SCOPED_TRACE(name + " over the HUD at " + GetParam().name);
        std::vector<Part> mine, theirs;
        collect(screen, *stage, std::nullopt, mine);
        collect(under, *stage, std::nullopt, theirs);
        for (const Part& a : mine) {
            if (a.kind != "button") continue;
            for (const Part& b : theirs) {
                if (b.kind != "button") continue;
                const Rectangle both = intersection(a.bounds, b.bounds);
                EXPECT_FALSE(both.width > 1 && both.height > 1) << describe(a) << " lies over " << describe(b);
            }
        }
    }
    static const DisplayObject* board(const KivPanel& panel) {
        const auto& back = panel.background();
        return back && back->visible() && back->stage() ? back.get() : nullptr;
    }
    MainClip* root() { return dynamic_cast<MainClip*>(CommonManager::instance().panelManager()->root().get()); }
};

// The start-up screens, the story and the level select, then each screen the level select can open
// over itself, the rage screen, and in a level the HUD and the screens over a paused level.
TEST_P(ScreenLayout, EveryScreenFitsTheStage) {
    boot({});
    // Not checked: the logo and the loading screen, which have gone by the end of boot(), and the story,
    // whose movie has nothing to read or tap and whose bounds take in frames off the stage.
    ASSERT_EQ(topName(), "PanelNames.cutscenes");
    for (int i = 0; i < 300 && !storyIntroShown(); ++i) frames(1);
    ASSERT_TRUE(storyIntroShown());
    frames(10);
    check("story-intro", *topPanel(), nullptr, {}, false,
          {dynamic_cast<CutscenesPanel*>(topPanel())->introMovie().get()});
    passStory();
    ASSERT_EQ(topName(), "PanelNames.level_select");
    settle(60);
    auto* select = dynamic_cast<LevelSelectPanel*>(topPanel());
    ASSERT_NE(select, nullptr);
    check("level-select", *select, nullptr);
    ASSERT_NE(select->currencyBalance(), nullptr);

    // One row a screen opened over the level select: its name, its maker and whether its text rolls.
    // Not in the table: the coin store, which closes itself at once offline (the no-connection screen
    // it gives way to is a row).
    GameScreens screens;
    auto* rewards = dynamic_cast<DailyRewardsManager*>(CommonManager::instance().dailyRewards());
    ASSERT_NE(rewards, nullptr);
    struct Row {
        std::string name;
        std::function<std::shared_ptr<KivPanel>()> make;
        bool rolling = false;
        EdgeControls edges = {};
        // Pictures checked like the parts (a ribbon, a logo): none by default.
        EdgeControls pictures = {};
        // Whether the screen's buttons must keep clear of the HUD's buttons under it.
        bool clearOfHud = false;
        Prepare prepare = {};
    };
    const std::vector<Row> overSelect = {
        {"credits", [&] { return screens.makeCreditsPanel(); }, true},
        {"message", [&] { return screens.makeMessagePanel("This level opens with the next floor."); }},
        {"rating-prompt", [] { return std::make_shared<RateThisGamePanel>("Desktop"); }, false,
         [](KivPanel& p) {
             return std::vector<const DisplayObject*>{dynamic_cast<RateThisGamePanel&>(p).confirmButton().get()};
         }},
        {"daily-reward", [&] { return std::make_shared<daily::DailyRewardsPanel>(2, rewards->days()); }, false,
         // The logo stands above the board's top edge, inside the stage.
         [](KivPanel& p) {
             return std::vector<const DisplayObject*>{dynamic_cast<daily::DailyRewardsPanel&>(p).logo().get()};
         },
         [](KivPanel& p) {
             auto& reward = dynamic_cast<daily::DailyRewardsPanel&>(p);
             return std::vector<const DisplayObject*>{reward.logo().get(), reward.row().get()};
         }},
        {"purchase-complete", [] { return std::make_shared<PurchaseCompletePanel>(); }},
        {"store-message", [] { return std::make_shared<StoreMessagePanel>(MessageData::STORE_NOT_SUPPORTED); }},
        {"no-connection", [] { return std::make_shared<NetConnectionPanel>(); }},
        {"purchase-complete-coins", [] { return std::make_shared<PurchaseCompletePanel>(1200); }},
        {"coin-store",
         [&] {
             goOnline();
             return std::make_shared<InAppStorePanel>(InAppStorePanelData{});
         }},
    };
    for (const Row& row : overSelect) checkPanel(row.name, row.make(), 150, row.rolling, row.edges, row.pictures);
    checkStory(screens);

    openLevel("001");
    ASSERT_EQ(topName(), "PanelNames.rage");
    auto rage = std::dynamic_pointer_cast<RagePanel>(CommonManager::instance().panelManager()->getTopPanel());
    for (int i = 0; i < 600 && !rage->openingDone(); ++i) frames(1);
    settle(60);
    check("rage", *rage, nullptr);
    rage.reset();
    pressPlay();
    for (int i = 0; i < 200 && !(root()->game() && root()->game()->state() == VevadGame::State::Playing); ++i)
        frames(1);
    ASSERT_NE(root()->game(), nullptr);
    ASSERT_NE(root()->game()->hud(), nullptr);
    settle(60);
    EXPECT_EQ(root()->game()->state(), VevadGame::State::Playing) << "the level plays at this shape";
    check("hud", *root()->game()->hud(), nullptr);

    click(*root()->game()->hud()->pauseButton());
    ASSERT_EQ(topName(), "PanelNames.options");
    settle(60);
    check("pause", *topPanel(), nullptr);

    const auto level = root()->game()->levelConfig();
    auto finished = std::make_shared<LevelStatisticCollector>(level);
    finished->collectGem();
    finished->summarize();
    InGameStorePanelData weapons(level);
    const std::vector<Row> overLevel = {
        {"help", [&] { return screens.makeHelpPanel(); }, false, {}, {}, true},
        {"quit", [&] { return screens.makeAreYouSureQuitPanel(); }},
        {"weapon-store", [&] { return screens.makeInGameStorePanel(weapons); }},
        {"level-complete", [&] { return screens.makeLevelCompletePanel(LevelCompletePanelData(finished)); }, false,
         [](KivPanel& p) {
             auto& complete = dynamic_cast<LevelCompletePanel&>(p);
             return std::vector<const DisplayObject*>{complete.replayButton().get(),
                                                      complete.achievementsButton().get()};
         }},
        {"level-failed",
         [&] {
             return screens.makeLevelFailPanel({0, "time_is_over", ""});
         }},
    };
    // The left-hand tile chosen: its confirm and cancel stand beside it, on the board.
    const std::vector<Row> chosenOverLevel = {
        {"weapon-store-chosen",
         [&] { return screens.makeInGameStorePanel(weapons); },
         false,
         {},
         {},
         false,
         [&](KivPanel& p) {
             const auto& tiles = dynamic_cast<InGameStorePanel&>(p).grid()->tiles();
             ASSERT_FALSE(tiles.empty());
             auto* tile = dynamic_cast<StoreItemRenderer*>(tiles.front().get());
             ASSERT_NE(tile, nullptr);
             click(*tile->back());
             EXPECT_TRUE(tile->selected());
             EXPECT_TRUE(tile->highlight() && tile->highlight()->visible()) << "the chosen tile stands out";
         }},
    };
    for (const Row& row : overLevel) {
        checkPanel(row.name, row.make(), 300, row.rolling, row.edges, row.pictures,
                   row.clearOfHud ? root()->game()->hud() : nullptr);
    }
    for (const Row& row : chosenOverLevel) {
        checkPanel(row.name, row.make(), 300, row.rolling, row.edges, row.pictures,
                   row.clearOfHud ? root()->game()->hud() : nullptr, row.prepare);
    }
}

// The boot held at the logo, then at the loading screen: each shows whole on the stage.
TEST_P(ScreenLayout, StartUpScreensFitTheStage) {
    bootFrames = 0;
    boot({});
    KivLogo* logo = nullptr;
    auto findLogo = [&] {
        logo = findOnStage<KivLogo>(*stage);
        return logo != nullptr && logo->logo() != nullptr;
    };
    ASSERT_TRUE(framesUntil(400, findLogo)) << "the logo plays";
    // The logo's lettering has come in and holds still.
    framesUntil(static_cast<int>(logo->logo()->numFrames()) * 3 / 4 * 60 / 24, [] { return false; });
    frames(1);
    check("logo", *logo, nullptr, {}, false, {logo->logo().get()});
    // The lettering (the movie's fifth layer) reads on the white behind it: much of its box is dark.
    ASSERT_GE(logo->logo()->numChildren(), 5);
    const auto word = drawnArea(*logo->logo()->getChildAt(4), *stage);
    ASSERT_TRUE(word.has_value()) << "the lettering shows";
    screenshot("logo-" + std::string(GetParam().name));
    const double dark = darkShare(static_cast<int>(word->x), static_cast<int>(word->y), static_cast<int>(word->width),
                                  static_cast<int>(word->height));
    std::cout << "dark share of the lettering: " << dark << "\n";
    EXPECT_GT(dark, kLegibleDarkShare) << "the logo's lettering is pale on its white background";
    // Here the loading ends while the logo plays, so the loading screen is held by a start without the
    // logo, where it shows as soon as the root exists.
    shutDown();
    Utils::CHEAT_SHOW_LOGO = false;
    boot({});
    const bool shown = framesUntil(600, [&] { return main->preloader() != nullptr; });
    Utils::CHEAT_SHOW_LOGO = true;
    ASSERT_TRUE(shown) << "the loading screen shows";
    frames(1);
    check("loading", *main->preloader(), nullptr, {}, false, {main->preloader()});
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string("_") + info.param.name;
                         });

}  // namespace
}  // namespace quorvale
