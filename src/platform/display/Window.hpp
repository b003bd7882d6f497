#pragma once

#include <SDL_events.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"

namespace quorvale::platform {

class Runtime;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Quorvale";
    bool resizable = true;
    bool vsync = false;
    // SDL render drivers to try, in order. OpenGL runs everywhere here, on Mesa's CPU driver when
    // there is no GPU or no display (SDL_VIDEODRIVER=offscreen); the software renderer is the last
    // resort and much slower.
    std::vector<std::string> renderDrivers = {"opengl", "software"};
};

// The application window: an SDL window, its SDL renderer and the Renderer that draws a stage into
// it. attach() hooks it into the runtime: every frame renders the stage and presents; window
// resizes reach the stage; a lost device makes textures upload again.
//
//   auto stage = std::make_shared<Stage>(1280, 720);
//   auto window = Window::create(stage);   // nullptr + message when no renderer works
//   window->attach(runtime);               // frames, resizes and touch input from now on
//   stage->addChild(std::make_shared<Image>(Texture::fromFile(path)));
//   runtime.run();
class Window {
public:
    // nullptr, with the reason in *error, when no window or renderer can be made.
    static std::unique_ptr<Window> create(std::shared_ptr<Stage> stage, const WindowOptions& options = {},
                                          std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
    Renderer& renderer() { return *renderer_; }
    // The SDL render driver in use ("opengl", "software", ...).
    const std::string& rendererName() const { return rendererName_; }
    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }

    // Render hook (render, then present), window events and the stage's touch input.
    void attach(Runtime& runtime);
    void detach();
    void handleSdlEvent(const SDL_Event& event);

    // Draws the stage into the back buffer without presenting.
    void renderFrame();
    // Shows the back buffer. Without a display (the offscreen video driver) presenting never makes the
    // GL driver run what was drawn: it would keep every frame's commands and upload buffers until the
    // window is destroyed, growing without bound and doing all the drawing then. There each present is
    // followed by glFinish, so the frame's GPU work is done (and its memory freed) before it returns.
    void present();
    // Whether present() waits for the GPU work of the frame (offscreen OpenGL).
    bool finishesFrames() const { return glFinish_ != nullptr; }
    // Draws the stage and reads the result back: an RGBA32 surface of the whole output (the caller
    // frees it with SDL_FreeSurface), or nullptr.
    SDL_Surface* capture();
    // Draws the stage and writes it as a PNG file. False, with the reason in *error, on failure.
    bool saveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string rendererName_;
    void (*glFinish_)() = nullptr;
    std::shared_ptr<Stage> stage_;
    Runtime* runtime_ = nullptr;
    bool videoInitialised_ = false;
};

}  // namespace quorvale::platform
