// A hidden window over the fixture's stage, for tests that check screens by their pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/core/CommonConstants.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"

namespace quorvale::testing {

// Sizes the stage (and the stage constants) and opens the window; nullptr, with a test failure, when
// no window can be made.
inline std::unique_ptr<platform::Window> screenshotWindow(const std::shared_ptr<platform::Stage>& stage, int width,
                                                          int height) {
    stage->setStageSize(width, height);
    CommonConstants::STAGE_WIDTH = width;
    CommonConstants::STAGE_HEIGHT = height;
    platform::WindowOptions options;
    options.width = width;
    options.height = height;
    std::string error;
    auto window = platform::Window::create(stage, options, &error);
    EXPECT_NE(window, nullptr) << error;
    platform::testing::pinGraphicsDriver();
    return window;
}

}  // namespace quorvale::testing
