/*
 * Registers a panel manager with the shared registry, sets its root container, and gives tests
 * shortcuts for pushing a panel and sending a back key.
 */
#include "PanelTestSupport.hpp"

namespace quorvale::testing {

PanelFixture::PanelFixture() {
    CommonManager::instance().setPanelManager(&panels);
    panels.setRoot(root);
}

std::shared_ptr<TestPanel> PanelFixture::push(int* closed, bool transitions) {
    auto panel = std::make_shared<TestPanel>(nullptr, transitions);
    if (closed != nullptr) {
        // The listener keeps this raw pointer, so the counter must outlive the panel's events.
        panel->addEventListener(KivPanelEvent::CLOSED, closed, [closed](platform::Event&) { ++*closed; });
    }
    panels.addPopUp(panel);
    return panel;
}

bool PanelFixture::backKey() {
    platform::Event key(platform::Runtime::KEY_DOWN, false, platform::KeyboardData{platform::Runtime::kBackKeyCode});
    runtime.dispatchEvent(key);
    return key.isDefaultPrevented();
}

}  // namespace quorvale::testing
