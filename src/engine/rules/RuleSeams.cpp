/*
 * Helpers shared by the rules; sound and telemetry may be absent and are then skipped, while later
 * needs a clock.
 */
#include "engine/rules/RuleSeams.hpp"

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "platform/Juggler.hpp"

namespace quorvale::engine {

void RuleSeams::playSound(const std::string& name) const {
    if (context.sound) context.sound->playSound(name);
}

void RuleSeams::trackFueStep(int step, const std::string& name) const {
    if (context.telemetry) context.telemetry->trackFueEvent({step, name, "FUE"}, true);
}

std::shared_ptr<platform::DelayedCall> RuleSeams::later(double seconds, std::function<void()> call) const {
    return context.clock->delayCall(std::move(call), seconds);
}

// The caller's handle is emptied as well, so cancelling the same handle twice does nothing the
// second time.
void RuleSeams::cancel(std::shared_ptr<platform::DelayedCall>& call, platform::Juggler* clock) {
    if (!call) return;
    call->cancel();
    if (clock) clock->remove(call.get());
    call.reset();
}

}  // namespace quorvale::engine
