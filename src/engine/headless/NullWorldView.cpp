#include "engine/headless/NullWorldView.hpp"

#include <algorithm>

#include "engine/core/EventData.hpp"
#include "engine/entities/Monster.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Juggler.hpp"

namespace quorvale::engine {

namespace {

// The event the answers are sent with, one a thread (the solver runs engines on several), made with
// room for the longest answer's type.
platform::Event& answerEvent() {
    thread_local platform::Event answer{std::string(64, ' ')};
    return answer;
}

}  // namespace

NullWorldView::NullWorldView(WorldModel& model, platform::Juggler& clock, Timing timing)
    : model_(model), clock_(clock), timing_(timing) {}

NullWorldView::~NullWorldView() { destroy(); }

WorldViewFactory NullWorldView::factory(platform::Juggler& clock, Timing timing) {
    return [&clock, timing](WorldModel& model, std::shared_ptr<platform::DisplayObjectContainer>) {
        return std::make_unique<NullWorldView>(model, clock, timing);
    };
}

void NullWorldView::runWorld() {
    pending_.reserve(4);  // the ninja's answer and the teleports' under way at once
    answerEvent();
    if (Vevad* vevad = model_.vevad()) {
        vevad->addEventListener(VevadEvent::CHANGE_STATE, this, [this, vevad](platform::Event& event) {
            const auto* data = event.dataAs<StateData>();
            if (data && data->state == Vevad::POSITION_KNOCKED)
                answerLater(*vevad, VevadEvent::ANIM_KNOCKED_COMPLETED, timing_.knocked);
        });
        vevad->addEventListener(VevadEvent::ANIM_DIES, this, [this, vevad](platform::Event&) {
            answerLater(*vevad, VevadEvent::ANIM_DIES_COMPLETED, timing_.dies);
        });
        vevad->addEventListener(VevadEvent::ANIM_GO_TO_GATE, this, [this, vevad](platform::Event&) {
            answerLater(*vevad, VevadEvent::ANIM_GO_TO_GATE_COMPLETED, timing_.goToGate);
        });
    }
    for (Monster* monster : model_.monsters()) {
        if (monster->type() != MonsterType::MONSTER_4) continue;
        monster->addEventListener(MonsterEvent::CHANGE_STATE, this, [this, monster](platform::Event&) {
            answerLater(*monster, MonsterEvent::CHANGE_STATE_END, timing_.teleport);
        });
    }
    // No crate movies to wait for.
    dispatchEventWith(READY);
}

void NullWorldView::answerLater(platform::EventDispatcher& entity, const std::string& type, double seconds) {
    if (!timing_.answers) return;
    std::erase_if(pending_, [](const auto& call) { return call->isFinished(); });
    // The types are the events' own constants: the call holds only two references (small enough to be
    // kept in place) and sends an event kept for answers, so an answer allocates nothing.
    pending_.push_back(clock_.delayCall(
        [&entity, &type] {
            platform::Event& answer = answerEvent();
            answer.reset(type);
            entity.dispatchEvent(answer);
        },
        seconds));
}

void NullWorldView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& call : pending_) {
        call->cancel();
        clock_.remove(call.get());
    }
    pending_.clear();
    if (Vevad* vevad = model_.vevad()) vevad->removeAllListeners(this);
    for (Monster* monster : model_.monsters()) monster->removeAllListeners(this);
    removeEventListeners();
}

}  // namespace quorvale::engine
