// Frame cost of the display list against raw SDL_RenderGeometry: 2,000 alpha-blended 48×48 images
// on a 1280×720 stage, headless (offscreen video, OpenGL through Mesa). Both sides draw the same
// uploaded texture, so with the same (linear) filtering and blend mode, and each frame is drawn,
// synced with a one-pixel read-back (so the GPU work is counted, not just queued) and presented
// through the window. Each benchmark runs several times, the two interleaved; min, median and max
// are reported.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"

using namespace quorvale::platform;

namespace {

constexpr int kImages = 2000;
constexpr int kSize = 48;

// A soft disc: opaque centre, transparent corners, so blending matters.
std::shared_ptr<Texture> discTexture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double d = std::hypot(x - kSize / 2.0 + 0.5, y - kSize / 2.0 + 0.5) / (kSize / 2.0);
            auto* p = px + y * s->pitch + x * 4;
            p[0] = 255;
            p[1] = static_cast<std::uint8_t>(128 + 127 * (1 - std::min(d, 1.0)));
            p[2] = 64;
            p[3] = static_cast<std::uint8_t>(255 * std::clamp(1.2 - d, 0.0, 1.0));
        }
    }
    return Texture::fromSurface(s);
}

struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1280, 720, 0x202030);
    std::unique_ptr<Window> window;
    std::shared_ptr<Texture> texture = discTexture();
    std::vector<SDL_FPoint> positions;

    Scene() {
        std::string error;
        window = Window::create(stage, {}, &error);
        if (!window) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            std::exit(1);
        }
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / static_cast<float>(1u << 24);
        };
        auto layer = stage->addChild(std::make_shared<Sprite>());
        for (int i = 0; i < kImages; ++i) {
            SDL_FPoint p{next() * (1280 - kSize), next() * (720 - kSize)};
            positions.push_back(p);
            auto img = layer->addChild(std::make_shared<Image>(texture));
            img->setPosition(p.x, p.y);
            img->setAlpha(0.8);
        }
    }

    void sync() {
        Uint32 pixel = 0;
        SDL_Rect r{0, 0, 1, 1};
        SDL_RenderReadPixels(window->sdlRenderer(), &r, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_DisplayList(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.window->renderFrame();
        s.sync();
        s.window->present();
    }
    state.counters["drawCalls"] = s.window->renderer().stats().drawCalls;
    state.counters["quads"] = s.window->renderer().stats().quads;
    state.SetLabel(s.window->rendererName());
}

void BM_RawRenderGeometry(benchmark::State& state) {
    Scene& s = scene();
    SDL_Renderer* r = s.window->sdlRenderer();
    // The display list's own upload of the picture: the same pixels, filtering and blend mode.
    SDL_Texture* tex = s.texture->source()->textureFor(s.window->renderer());
    if (tex == nullptr) {
        state.SkipWithError("the texture did not upload");
        return;
    }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const SDL_Color c{255, 255, 255, 204};
    for (const auto& p : s.positions) {
        int base = static_cast<int>(vertices.size());
        vertices.push_back({{p.x, p.y}, c, {0, 0}});
        vertices.push_back({{p.x + kSize, p.y}, c, {1, 0}});
        vertices.push_back({{p.x, p.y + kSize}, c, {0, 1}});
        vertices.push_back({{p.x + kSize, p.y + kSize}, c, {1, 1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0x20, 0x20, 0x30, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        s.sync();
        s.window->present();
    }
    state.SetLabel(s.window->rendererName());
}

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0)
        ->Repetitions(5)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest)
        ->DisplayAggregatesOnly(true);
}

BENCHMARK(BM_DisplayList)->Apply(configure);
BENCHMARK(BM_RawRenderGeometry)->Apply(configure);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The repetitions of the two sides run interleaved in random order, so that a change in the
    // machine's load while the program runs falls on both alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
        }))
        args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
