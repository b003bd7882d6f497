#pragma once

// Draws the display list with an SDL_Renderer. Every object becomes triangles fed to
// SDL_RenderGeometry; consecutive quads that share a texture, a blend mode and a clip rectangle go
// out in one call. Vertices are transformed on the CPU, so skew, rotation and scale of any depth
// cost the same. Quads without a texture go out untextured (on a CPU rasteriser a filtered sample of
// even a 1×1 texture costs as much as the rest of the pixel), so they batch with each other.
// A quad wholly outside the output (or the clip rectangle) is left out; one of opaque pixels (a plain
// rectangle, a region its atlas marks opaque, or a picture with no transparent pixel) at full alpha
// is drawn without blending, and when it covers the whole view (the output, or the clip rectangle it
// is drawn in) nothing drawn before it in the frame that lies inside that view is sent; a plain
// rectangle that so covers the whole output becomes the colour the frame is cleared in. So the
// batches of a frame are kept and sent together at its end, after the clear. A mostly transparent
// atlas region drawn upright goes out as the boxes its atlas lists as holding its paint (a transparent
// pixel costs the rasteriser as much as a painted one), the same pixels either way.
//
// A frame that starts the way the frames before it did (the same quads after the clear, for a few
// frames running: a screen standing still under its animations) keeps that start as a picture of the
// whole output, drawn once and then copied pixel for pixel in place of those quads; what follows them
// is drawn over it as usual. Any new texture, another clear or output size, or a change in a quad of
// the start (or in how it is drawn) ends the picture. The pixels are the same either way.

#include <SDL_render.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/RenderState.hpp"

namespace quorvale::platform {

class DisplayObject;
class Stage;
class Texture;
class TextureSource;

class Renderer {
public:
    // One quad as recorded for a static batch: its corners in the recording's space (top left, top
    // right, bottom left, bottom right), its texture region and its colour. No texture source: a plain
    // rectangle.
    struct RecordedQuad {
        std::shared_ptr<TextureSource> source;
        float xy[8];
        float uv[4];
        std::uint32_t rgb;
        float alpha;
        BlendMode blendMode;
        bool opaqueRegion;  // a plain rectangle, or a region whose atlas marks it wholly opaque
    };

    struct Stats {
        int drawCalls = 0;
        int quads = 0;        // sent to the GPU
        int opaqueQuads = 0;  // of those, drawn without blending
        int culled = 0;       // left out: wholly outside the output or the clip rectangle
        int hidden = 0;       // left out: under a later opaque quad over the whole view
        int cleared = 0;      // plain rectangles over the whole output drawn as the frame's clear colour
        int pictured = 0;     // left out: copied from the picture kept of the frame's start
    };

    // Does not own the SDL renderer; must be destroyed before it.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The size of the render target in pixels.
    void outputSize(int& width, int& height) const;

    // One frame: clears the target, fills the stage's viewport with the stage colour and draws the
    // stage into it. Does not present. Resets the statistics.
    void render(Stage& stage);
    // Draws one object (and its children) with its parent's space mapped to output pixels by
    // parentToOutput, on top of what is there.
    void renderObject(DisplayObject& object, const Matrix& parentToOutput, double alpha = 1.0,
                      BlendMode blendMode = BlendMode::Normal);

    // --- Used by display objects while they draw ---
    // The texture's region stretched over localRect (texture null: a plain rectangle), tinted by
    // rgb (0xRRGGBB) and state.alpha.
    void drawTexture(const Texture* texture, const Rectangle& localRect, const RenderState& state,
                     std::uint32_t rgb = 0xFFFFFF);
    // Cuts drawing to a rectangle in output pixels, intersected with the current one. False (and
    // nothing pushed) when the result is empty: skip the content then.
    bool pushClipRect(const Rectangle& outputRect);
    void popClipRect();
    // Sends what is waiting to be drawn (render() and renderObject() do at their end).
    void flush();

    // --- Static batches (a flattened Sprite) ---
    // Between these two calls drawing goes into out instead of the target (recordings nest); clip
    // rectangles are not applied.
    void beginRecording(std::vector<RecordedQuad>& out);
    void endRecording();
    // Draws recorded quads with their recording space mapped to output pixels by state.
    void drawRecorded(const std::vector<RecordedQuad>& quads, const RenderState& state);

    // The device lost its textures: every upload is dropped and redone on next use.
    void invalidateTextures();
    // Called by TextureSource when it uploads to this renderer.
    void trackUpload(std::weak_ptr<TextureSource> source);

    // Whether steady frame starts are kept as a picture (on by default; off where the target cannot
    // be drawn into).
    void setKeepsPictures(bool keep);
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

private:
    void addQuad(SDL_Texture* texture, const float* xy, const float* uv, SDL_Color color, BlendMode mode,
                 bool opaquePixels);
    // An axis-aligned box in output pixels.
    struct Box {
        float left, top, right, bottom;
        bool contains(const Box& o) const {
            return left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom;
        }
        Box united(const Box& o) const {
            return Box{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                       std::max(bottom, o.bottom)};
        }
        Box intersected(const Box& o) const {
            return Box{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                       std::min(bottom, o.bottom)};
        }
    };
    // A run of quads that go out in one call: one texture, blend and clip rectangle.
    struct Batch {
        SDL_Texture* texture;  // none: plain rectangles
        BlendMode blendMode;
        bool opaque;
        std::optional<SDL_Rect> clip;
        Box bounds;  // of its quads
        int firstVertex;
        int firstIndex;
        int quads;
    };

    static Box boundsOf(const float* xy);
    static Box boxOf(const SDL_Rect& rect);
    std::optional<SDL_Rect> currentClip() const;
    void hideUnder(const Box& view);
    // Sends the batch's quads from `from` on (all of them by default).
    void submit(const Batch& batch, int from = 0);
    // The frame's batches after its clear, the kept picture copied in place of the start it holds.
    void sendFrame(SDL_Color clear);
    // The keys of the frame's start the kept picture stands in for (key 0 is the clear, key k the k-th
    // quad), painting it first when a longer start has held; 0: none.
    std::size_t keptStart(SDL_Color clear);
    bool worthAPicture(std::size_t keys) const;
    // Draws the frame's first `keys` keys into the picture; false if it cannot.
    bool paintPicture(SDL_Color clear, std::size_t keys);
    void releasePicture();
    Batch& batch() { return batches_.back(); }

    SDL_Renderer* renderer_;
    std::vector<std::weak_ptr<TextureSource>> uploads_;
    std::size_t pruneAt_ = 64;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;  // this frame's, in drawing order
    bool batchOpen_ = false;      // the last batch takes more quads
    std::optional<SDL_Rect> appliedClip_;
    std::optional<SDL_Color> clearColour_;  // the frame's clear, until its batches are sent
    SDL_Rect outputRect_{0, 0, 0, 0};
    std::vector<SDL_Rect> clips_;
    // The kept picture of a steady frame start, and what tells a steady start: the keys of each
    // frame's clear (with the output size and the textures made so far) and of its batches.
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::vector<std::uint64_t> keys;  // of the frame start it holds
        int idleFrames = 0;               // frames since it was last copied
    };
    Picture picture_;
    bool keepsPictures_ = true;
    std::uint64_t texturesMade_ = 0;
    std::vector<std::uint64_t> frameKeys_, lastKeys_;
    struct QuadAt {
        std::size_t batch;
        int quad;
    };
    std::vector<QuadAt> frameQuads_;        // the quad of each key after the first
    std::vector<SDL_Vertex> upsideDown_;    // the frame's vertices as drawn into the picture
    const SDL_Vertex* mirrored_ = nullptr;  // while drawing into it
    // The keys each of the last frames shared with the one before it.
    static constexpr std::size_t kSteadyFrames = 3;
    std::size_t sharedStarts_[kSteadyFrames] = {};
    std::size_t sharedCount_ = 0;
    std::vector<RecordedQuad>* recording_ = nullptr;
    std::vector<std::vector<RecordedQuad>*> outerRecordings_;
    Stats stats_;
};

}  // namespace quorvale::platform
