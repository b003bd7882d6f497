#pragma once

namespace quorvale {

// The screen stack: push and remove screens, find them by class, the top screen, the device back key.
class IKivPanelManager {
public:
    virtual ~IKivPanelManager() = default;
};

}  // namespace quorvale
