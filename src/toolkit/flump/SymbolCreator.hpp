#pragma once

#include <memory>

namespace quorvale::platform {
class DisplayObject;
}

namespace quorvale::flump {

class Library;

// Makes new display objects of one symbol.
class SymbolCreator {
public:
    virtual ~SymbolCreator() = default;
    virtual std::shared_ptr<platform::DisplayObject> create(Library& library) = 0;
};

}  // namespace quorvale::flump
