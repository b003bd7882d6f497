/*
 * Opens an SDL window with a renderer for a stage, draws and presents its frames, and reads them
 * back as pictures. create() tries the render drivers in the order given and keeps the first that
 * yields both a window and a renderer. attach() then hooks the window to a runtime, whose render
 * hook draws and presents and whose input reaches the window's handler. The destructor takes
 * things down in dependency order: hooks, textures, SDL renderer, window, video.
 */
#include "platform/display/Window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Runtime.hpp"

namespace quorvale::platform {

namespace {

// create() has to catch the -1 itself, since SDL_CreateRenderer would take it as leave to pick any
// suitable driver.
int driverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

}  // namespace

std::unique_ptr<Window> Window::create(std::shared_ptr<Stage> stage, const WindowOptions& options, std::string* error) {
    if (!stage) {
        setError(error, "no stage");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        setError(error, std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Set at once, so that the destructor gives the video subsystem back on any later failure in
    // this function.
    w->videoInitialised_ = true;
    w->stage_ = std::move(stage);

    std::string failures;
    for (const auto& driver : options.renderDrivers) {
        int index = driverIndex(driver);
        if (index < 0) {
            failures += driver + ": not available; ";
            continue;
        }
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (driver == "opengl") flags |= SDL_WINDOW_OPENGL;
        // Each driver tried gets a window of its own, because the flags depend on the driver. It
        // is stored in the object only once its renderer exists, and destroyed here otherwise.
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              options.width, options.height, flags);
        if (window == nullptr) {
            failures += driver + ": window: " + SDL_GetError() + "; ";
            continue;
        }
        Uint32 rflags = driver == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        SDL_Renderer* r = SDL_CreateRenderer(window, index, rflags);
        if (r == nullptr) {
            failures += driver + ": " + SDL_GetError() + "; ";
            SDL_DestroyWindow(window);
            continue;
        }
        w->window_ = window;
        w->sdlRenderer_ = r;
        w->rendererName_ = driver;
        break;
    }
    if (w->sdlRenderer_ == nullptr) {
        setError(error, "no renderer could be created: " + failures);
        return nullptr;
    }
    // Text left over at this point means that an earlier choice failed before this driver worked.
    if (!failures.empty())
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "renderer fallback to %s (%s)", w->rendererName_.c_str(),
                    failures.c_str());
    if (w->rendererName_ == "opengl" && SDL_GetCurrentVideoDriver() != nullptr &&
        std::string(SDL_GetCurrentVideoDriver()) == "offscreen") {
        // Looked up only once the renderer, and with it a GL context, exists. In other setups the
        // pointer is not set here and present() skips the call.
        w->glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    w->renderer_ = std::make_unique<Renderer>(w->sdlRenderer_);
    // The stage starts with the size the window really got, which may differ from the one asked
    // for.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->window_, &ww, &wh);
    w->stage_->windowResized(ww, wh);
    return w;
}

Window::~Window() {
    detach();
    renderer_.reset();  // frees its textures while the SDL renderer still exists
    if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::attach(Runtime& runtime) {
    // Leaves the earlier runtime first. The hooks below capture this, so they must be gone before
    // the window is destroyed.
    detach();
    runtime_ = &runtime;
    runtime.setRenderHook([this] {
        renderFrame();
        present();
    });
    runtime.addInputHandler(this, [this](const SDL_Event& e) { handleSdlEvent(e); });
    stage_->connectInput(runtime);
}

void Window::detach() {
    // The stored pointer is only compared until it proves to be the current runtime. One that is
    // no longer current may have been destroyed, so it is simply forgotten.
    if (runtime_ != nullptr && Runtime::current() == runtime_) {
        runtime_->setRenderHook({});
        runtime_->removeInputHandler(this);
        stage_->disconnectInput();
    }
    runtime_ = nullptr;
}

void Window::handleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.windowID == SDL_GetWindowID(window_) &&
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                stage_->windowResized(event.window.data1, event.window.data2);
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            renderer_->invalidateTextures();
            break;
        default:
            break;
    }
}

void Window::renderFrame() { renderer_->render(*stage_); }

void Window::present() {
    SDL_RenderPresent(sdlRenderer_);
    // The renderer's context is the current one after presenting.
    if (glFinish_ != nullptr) glFinish_();
}

// Draws a new frame and reads it without presenting, since the back buffer's contents cannot be
// relied on after a present. The caller owns the surface and must free it.
SDL_Surface* Window::capture() {
    renderFrame();
    int w = 0, h = 0;
    renderer_->outputSize(w, h);
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Window::saveScreenshot(const std::filesystem::path& path, std::string* error) {
    SDL_Surface* s = capture();
    if (s == nullptr) {
        setError(error, std::string("cannot read the frame: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.string().c_str());
    // Freed before the result is looked at, so that both outcomes release it.
    SDL_FreeSurface(s);
    if (rc != 0) {
        setError(error, "cannot write " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace quorvale::platform
