#pragma once

namespace quorvale {

// One operation kept for later, such as what to do once a sign-in has succeeded.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void execute() = 0;
};

}  // namespace quorvale
