/*
 * Opens the gate and runs the exit sequence. Reaching the gate stops the timed weapon and the
 * ninja's motion, starts a wait on the view, sends the events and puts a horizontal walk on the
 * level clock. The view's answer then ends the wait and reports the exit. The walk keeps a
 * reference to the ninja, so the seams must already hold one when these rules are built.
 */
#include "engine/rules/GateRules.hpp"

#include <algorithm>

#include "engine/engine/IWorldView.hpp"
#include "engine/rules/IEngineRules.hpp"
#include "engine/rules/WeaponRules.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Juggler.hpp"

namespace quorvale::engine {

// The walk into the gate: the ninja's x eases out toward the gate (y is left to the movements).
class ExitWalk final : public platform::IAnimatable {
public:
    explicit ExitWalk(Vevad& vevad) : vevad_(vevad) {}
    void start(double toX, double seconds) {
        fromX_ = vevad_.position().x;
        toX_ = toX;
        seconds_ = seconds;
        elapsed_ = 0;
        done_ = false;
    }
    void advanceTime(double seconds) override {
        if (done_) return;
        elapsed_ = std::min(seconds_, elapsed_ + seconds);
        // Halfway, t is 0.5 and eased is 0.75, so a walk from x 100 to 120 has reached 115; at t =
        // 1 eased is 1 and x lands on the target.
        const double t = elapsed_ / seconds_;
        const double eased = -t * (t - 2);  // quadratic ease-out
        vevad_.setPosition({fromX_ + (toX_ - fromX_) * eased, vevad_.position().y});
        if (elapsed_ >= seconds_) done_ = true;
    }
    bool isFinished() const override { return done_; }
    void cancel() { done_ = true; }

private:
    Vevad& vevad_;
    double fromX_ = 0;
    double toX_ = 0;
    double seconds_ = 1;
    double elapsed_ = 0;
    bool done_ = true;
};

GateRules::GateRules(RuleSeams& seams, WeaponRules& weapons)
    : seams_(seams), weapons_(weapons), exitWalk_(std::make_shared<ExitWalk>(*seams.vevad)) {}

GateRules::~GateRules() {
    exitWalk_->cancel();
    seams_.context.clock->remove(exitWalk_.get());
}

void GateRules::openGates() {
    seams_.model->setGateIsOpened(true);
    openGateEvent_.send(*seams_.vevad);
}

void GateRules::vevadReachedExit(double gateX, double gateY) {
    (void)gateY;
    Vevad& vevad = *seams_.vevad;
    weapons_.stopTimedChannel();
    seams_.commands.stopMotion();
    vevad.reachedExit = true;
    seams_.playSound("reachedDoor");
    seams_.waits.waitForView(ViewAnswer::GoToGate);
    goToGateEvent_.send(vevad);
    startedExitEvent_.send(seams_.events);
    exitWalk_->start(gateX + 20 * seams_.assetScale(), 0.8);
    platform::Juggler& clock = *seams_.context.clock;
    // One walk object serves each start, so a repeated call rewinds it without putting it on the
    // clock twice.
    if (!clock.contains(exitWalk_.get())) clock.add(exitWalk_);
    seams_.view->gameComplete();
}

void GateRules::onGoToGateCompleted() {
    seams_.waits.stopWaiting(ViewAnswer::GoToGate);
    reachedExitEvent_.send(seams_.events);
}

}  // namespace quorvale::engine
