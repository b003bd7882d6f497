// An event made once and sent again: a send from inside the delivery under way (a kill during a kill, a
// shadow left while another is entered) must not change what the outer delivery's listeners read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ReusedEvent.hpp"

namespace {

using quorvale::engine::ReusedEvent;
using quorvale::platform::Event;
using quorvale::platform::EventDispatcher;

struct Named {
    std::string name;
};

struct Sender : EventDispatcher {};

TEST(ReusedEvent, ANestedSendLeavesTheOuterDeliveryItsPayloadAndTarget) {
    ReusedEvent event("test.named", Named{});
    Sender first;
    Sender second;
    std::vector<std::string> seen;
    const auto record = [&](const char* who) {
        return [&seen, who](Event& e) {
            seen.push_back(std::string(who) + ":" + e.dataAs<Named>()->name + ":" +
                           (e.target() == nullptr ? "none" : "set"));
        };
    };
    first.addEventListener("test.named", &seen, [&](Event& e) {
        const EventDispatcher* target = e.target();
        event.send<Named>(second, [](Named& data) { data.name = "inner"; });
        EXPECT_EQ(e.target(), target) << "the outer event still comes from its own sender";
    });
    first.addEventListener("test.named", &first, record("first"));
    second.addEventListener("test.named", &second, record("second"));

    event.send<Named>(first, [](Named& data) { data.name = "outer"; });
    EXPECT_EQ(seen, (std::vector<std::string>{"second:inner:set", "first:outer:set"}));

    seen.clear();
    event.send<Named>(second, [](Named& data) { data.name = "again"; });
    EXPECT_EQ(seen, std::vector<std::string>{"second:again:set"}) << "the made event is sent again";
}

}  // namespace
