#pragma once

namespace quorvale {

// An object that can release its listeners, references and display resources before it goes.
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace quorvale
