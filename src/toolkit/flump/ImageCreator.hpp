#pragma once

#include <memory>
#include <string>

#include "platform/display/Point.hpp"
#include "toolkit/flump/SymbolCreator.hpp"

namespace quorvale::platform {
class Texture;
}

namespace quorvale::flump {

// An image symbol: its texture region, with the pivot at its origin and named after the symbol.
class ImageCreator : public SymbolCreator {
public:
    ImageCreator(std::shared_ptr<platform::Texture> texture, platform::Point origin, std::string symbol);
    std::shared_ptr<platform::DisplayObject> create(Library& library) override;

    const std::shared_ptr<platform::Texture>& texture() const { return texture_; }
    const platform::Point& origin() const { return origin_; }
    const std::string& symbol() const { return symbol_; }

private:
    std::shared_ptr<platform::Texture> texture_;
    platform::Point origin_;
    std::string symbol_;
};

}  // namespace quorvale::flump
