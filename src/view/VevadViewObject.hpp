#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "view/DynamicViewObject.hpp"
#include "view/VevadParticles.hpp"

namespace quorvale {
class IKivAssetManager;
namespace engine {
class Vevad;
}
namespace flump {
class Movie;
}
namespace platform {
class DelayedCall;
class MovieClip;
class Sprite;
class Tween;
}  // namespace platform
}  // namespace quorvale

namespace quorvale::view {

// The player's ninja. One body clip at a time out of fifteen, chosen from the ninja's events and from
// how far he moved since the last tick; over it the held weapon (placed and turned per pose), the eyes
// of the idle and in-shadow poses, speech bubbles ("messageInGame") and a blink while he is
// invulnerable; his particles are a VevadParticles. While he hangs on a lantern the lantern view draws
// him, and this view tells it through the lantern entity when the hanging figure must step aside for an
// attack or a knock-back and come back ("ninjaevent.anim_hit_monster" {state, weaponExists}).
//
// The engine waits for three answers, sent on the ninja entity when their clip ends:
// "ninjaevent.anim_dies_completed", "ninjaevent.anim_knocked_completed" and
// "ninjaevent.anim_go_to_gate_completed". When such a clip (or the attack clip, which ends a lantern
// hand-off) has no textures, the answer comes at the next step of the animation clock instead, so the
// level never waits for a clip that cannot play. Nothing the view scheduled (answers, timers, the blink,
// bubble requests) reaches it after destroy().
//
// The speech bubbles are asked for when the view is built, one movie per message, and shown again and
// again from there; "vevadviewobject.bubbles_ready" is sent once every one of them is answered (with a
// movie or without one), so that the level view can wait for them before the level starts. A bubble
// whose movie has not come shows through a request of its own, as before.
//
// Missing clips and idle-eyes sequences shorter than the idle body are found once, when the view is
// built, and traced naming the asset (loadProblems()); a missing clip leaves the pose as it is.
class VevadViewObject : public DynamicViewObject, public std::enable_shared_from_this<VevadViewObject> {
public:
    static inline const std::string ANIM_RUN = "vevad.anim.run";
    static inline const std::string ANIM_ATTACK = "vevad.anim.attack";
    static inline const std::string ANIM_WALL = "vevad.anim.wall";
    static inline const std::string ANIM_GRAB_WEAPON = "vevad.anim.grabWeapon";
    static inline const std::string ANIM_JUMP_UP = "vevad.anim.animJumpUp";
    static inline const std::string ANIM_JUMP_DOWN = "vevad.anim.animJumpDown";
    static inline const std::string ANIM_IDLE = "vevad.anim.idle";
    static inline const std::string ANIM_IDLE_EYES_LEFT = "vevad.anim.idleEyesLeft";
    static inline const std::string ANIM_IDLE_EYES_RIGHT = "vevad.anim.idleEyesRight";
    static inline const std::string ANIM_DIES = "vevad.anim.animDies";
    static inline const std::string ANIM_KNOCKED = "vevad.anim.animKnocked";
    static inline const std::string ANIM_GO_TO_GATE = "vevad.anim.animGoToGate";
    static inline const std::string ANIM_SHADOW = "vevad.anim.animShadow";
    static inline const std::string ANIM_SHADOW_EYES_RIGHT = "vevad.anim.animShadowEyesRight";
    static inline const std::string ANIM_SHADOW_EYES_LEFT = "vevad.anim.animShadowEyesLeft";
    static inline const std::string ANIM_SHADOW_EYES = "vevad.anim.animShadowEyes";

    static inline const std::string MESSAGE_LIBRARY = "messageInGame";
    static inline const std::string GATE_MESSAGE = "GateMessage";
    static inline const std::string SWORD_MESSAGE = "SwordMessage";
    static inline const std::string SWORD_BROKEN_MESSAGE = "SwordBrokenMessage";
    static inline const std::string SWORD_RUNNING_OUT_OF_TIME_MESSAGE = "SwordRunningOutOfTimeMessage";
    static inline const std::string BUBBLES_READY = "vevadviewobject.bubbles_ready";

    static constexpr double FPS = 24;
    static constexpr double SWORD_PIVOT = 5;
    static constexpr double SWORD_ROTATION_NORMAL = 3 * 3.14159265358979323846 / 2;
    static constexpr double SWORD_ROTATION_WALL = -3.14159265358979323846 / 4;
    static constexpr double SWORD_IDLE_SHIFT_X = 28, SWORD_IDLE_SHIFT_Y = 29;
    static constexpr double SWORD_WALL_SHIFT_X_LEFT = 22, SWORD_WALL_SHIFT_X_RIGHT = 18, SWORD_WALL_SHIFT_Y = 22;
    static constexpr double SWORD_JUMP_SHIFT_X = 27, SWORD_JUMP_SHIFT_Y = 24;
    static constexpr double SWORD_NORMAL_SHIFT_X = 23.5, SWORD_NORMAL_SHIFT_Y = 24;
    static constexpr double MESSAGE_SHIFT_X = 35, MESSAGE_SHIFT_Y = -10;
    static constexpr double SHADOW_EYES_SECONDS = 2.0;
    static constexpr int TIME_WARNING_SECONDS = 3;

    // One body clip: its name, texture prefix, offset at asset scale 1 and how it plays.
    struct ClipSpec {
        const std::string* name;
        const char* prefix;  // nullptr: the entity's texture name
        double x, y;
        bool once;
        bool reversed;
    };
    static const std::vector<ClipSpec>& clipTable();
    // What the baked content lacks for these clips, each naming the asset: a prefix with no textures, an
    // idle-eyes sequence with fewer frames than the idle body. Empty when all is there.
    static std::vector<std::string> checkAssets(const IKivAssetManager& assets, const std::string& runPrefix);

    using DynamicViewObject::DynamicViewObject;
    ~VevadViewObject() override;

    void updateView() override;
    // Makes the clip and reads the trail of each weapon (key, texture) the ninja may pick up, so that the
    // first pick-up of each in the middle of the level makes nothing. A weapon without textures is left
    // to its pick-up, which traces it as before.
    void prepareWeapons(const std::vector<std::pair<std::string, std::string>>& weapons);
    void pause(bool state) override;
    void destroy() override;

    // What the tests look at.
    const std::string& currentAnimation() const { return currentName_; }
    const std::string& lastRequested() const { return lastName_; }
    bool waiting() const { return waiting_; }
    bool weaponShown() const { return weaponShown_; }
    std::shared_ptr<platform::MovieClip> bodyClip(const std::string& name) const;
    const std::shared_ptr<platform::MovieClip>& currentClip() const { return current_; }
    const std::shared_ptr<platform::MovieClip>& weaponClip() const { return weapon_; }
    const std::shared_ptr<platform::MovieClip>& idleEyes() const { return idleEyes_; }
    const std::shared_ptr<platform::MovieClip>& shadowEyes() const { return shadowEyes_; }
    bool shadowEyesShown() const { return shadowEyesShown_; }
    const std::shared_ptr<flump::Movie>& bubble() const { return bubble_; }
    const std::string& bubbleId() const { return bubbleId_; }
    // The bubble movies asked for when the view was built that have not been answered yet.
    int bubblesWaiting() const { return bubblesWaiting_; }
    // The bubble movie kept for the message, or nullptr (not answered yet, or the library lacks it).
    std::shared_ptr<flump::Movie> keptBubble(const std::string& id) const;
    int lastTimeLeft() const { return lastTimeLeft_; }
    VevadParticles& particles() { return particles_; }
    const std::vector<std::string>& loadProblems() const { return loadProblems_; }
    const std::shared_ptr<platform::Sprite>& container() const { return container_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    engine::Vevad* vevad() const;
    // The base update (position and rotation), then the container to the middle of his box.
    void followEntity();
    // From the entity's position to the middle of his box: the figure turns about the container's
    // x, so it stays on the box whichever way he faces.
    double boxMiddleShift() const;
    bool holdsWeapon() const;
    bool weaponExists() const;
    void listen();
    void onHitMonster();
    void onChangeState(const std::string& state);
    void onWeaponBroke();

    // Requests a body clip (how it plays, once or looping, is the clip table's); returns whether the
    // named clip is current afterwards.
    bool setAnimation(const std::string& name, bool firstRequest = false);
    void removeCurrentAnimation();
    void leaveClip();
    void onAnimationCompleted(const std::string& name);
    void answerWithoutClip(const std::string& name);
    void hideAnimation();
    void processWallAnimation();

    void addRemoveSword(bool show);
    void placeWeapon();
    void processIdleEyes();
    void swapIdleEyes();
    void removeIdleEyes();
    void showShadowEyes();
    void swapShadowEyes();
    void removeShadowEyes();
    void startBlink(double alpha);
    void stopBlink();
    void requestBubbles();
    bool isKept(const flump::Movie* movie) const;
    void setMessage(const std::string& id);
    void onMessage(std::shared_ptr<flump::Movie> movie);
    void removeMessage();
    void tellLantern(bool state);
    void cancelCall(std::shared_ptr<platform::DelayedCall>& call);
    // The eyes' timers: made on their first use and armed again at each swap, the step calling this view
    // directly (they are stopped when it is destroyed), so that a swap every few seconds makes nothing.
    void armTimer(std::shared_ptr<platform::DelayedCall>& timer, double seconds, std::function<void()> step);
    void stopTimer(const std::shared_ptr<platform::DelayedCall>& timer);
    // A call on the animation clock (through the pause rule) that never reaches a destroyed view.
    std::shared_ptr<platform::DelayedCall> callLater(double seconds, std::function<void(VevadViewObject&)> step);
    double asf() const { return context_.assetScale(); }

    std::shared_ptr<platform::Sprite> container_;
    std::map<std::string, std::shared_ptr<platform::MovieClip>> clips_;
    std::shared_ptr<platform::MovieClip> current_;
    std::string currentName_;
    std::string lastName_;
    bool waiting_ = false;
    bool weaponShown_ = false;
    std::shared_ptr<platform::MovieClip> weapon_;
    std::map<std::string, std::shared_ptr<platform::MovieClip>> weaponClips_;
    std::shared_ptr<platform::MovieClip> idleEyes_;
    std::shared_ptr<platform::DelayedCall> idleEyesTimer_;
    std::shared_ptr<platform::MovieClip> shadowEyes_;
    bool shadowEyesShown_ = false;
    std::shared_ptr<platform::DelayedCall> shadowEyesTimer_;
    std::shared_ptr<platform::Tween> blink_;
    std::shared_ptr<flump::Movie> bubble_;
    std::string bubbleId_;
    // One movie per message, shown again at each bubble; the owner of their requests is &bubbles_.
    std::map<std::string, std::shared_ptr<flump::Movie>> bubbles_;
    int bubblesWaiting_ = 0;
    int lastTimeLeft_ = -1;
    VevadParticles particles_;
    std::map<std::string, std::shared_ptr<platform::DelayedCall>> answers_;
    std::vector<std::string> loadProblems_;
};

}  // namespace quorvale::view
