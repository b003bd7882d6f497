#include "platform/display/Renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureSource.hpp"

namespace quorvale::platform {

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
    vertices_.reserve(4 * 1024);
    indices_.reserve(6 * 1024);
    batches_.reserve(64);
    uploads_.reserve(pruneAt_);
    frameKeys_.reserve(1024);
    lastKeys_.reserve(1024);
    frameQuads_.reserve(1024);
    upsideDown_.reserve(4 * 1024);
    picture_.keys.reserve(1024);
}

Renderer::~Renderer() {
    releasePicture();
    for (auto& w : uploads_) {
        if (auto s = w.lock()) s->forgetRenderer(*this);
    }
}

void Renderer::outputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
}

void Renderer::trackUpload(std::weak_ptr<TextureSource> source) {
    ++texturesMade_;  // a new texture may stand where a freed one was: no batch key can be trusted
    uploads_.push_back(std::move(source));
    if (uploads_.size() >= pruneAt_) {
        std::erase_if(uploads_, [](const auto& w) { return w.expired(); });
        pruneAt_ = std::max<std::size_t>(64, uploads_.size() * 2);
        uploads_.reserve(pruneAt_);  // a texture's first draw in the middle of a level adds no room
    }
}

void Renderer::invalidateTextures() {
    flush();
    releasePicture();
    for (auto& w : uploads_) {
        if (auto s = w.lock()) s->releaseUpload();
    }
    uploads_.clear();
}

void Renderer::render(Stage& stage) {
    // Pictures queued ahead of their first draw go up a band at a time, a few megabytes a frame.
    constexpr std::size_t kUploadBytesPerFrame = 4u << 20;
    TextureSource::uploadQueued(*this, kUploadBytesPerFrame);
    resetStats();
    clips_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    batchOpen_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    appliedClip_.reset();

    int ow = 0, oh = 0;
    outputSize(ow, oh);
    outputRect_ = SDL_Rect{0, 0, ow, oh};
    Rectangle vp = stage.viewPortIn(ow, oh);
    const std::uint32_t c = stage.color();
    const Uint8 r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    const bool fullWindow = std::lround(vp.x) <= 0 && std::lround(vp.y) <= 0 && std::lround(vp.right()) >= ow &&
                            std::lround(vp.bottom()) >= oh;
    if (fullWindow) {
        // Cleared when the frame is sent, in the colour of a plain rectangle over the whole output if one
        // hides everything drawn before it.
        clearColour_ = SDL_Color{r, g, b, 255};
    } else {
        // Bars around the stage, then the stage's own area in its colour.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_FRect area{static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.width),
                       static_cast<float>(vp.height)};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
        SDL_RenderFillRectF(renderer_, &area);
    }
    if (ow <= 0 || oh <= 0 || !stage.hasVisibleArea()) {
        flush();
        return;
    }

    Matrix toOutput = stage.transformationMatrix().then(
        Matrix(vp.width / stage.stageWidth(), 0, 0, vp.height / stage.stageHeight(), vp.x, vp.y));
    // Content that reaches past the stage is cut at the viewport when there are bars.
    if (!fullWindow && !pushClipRect(vp)) return;
    RenderState state{toOutput, stage.alpha(),
                      stage.blendMode() == BlendMode::Auto ? BlendMode::Normal : stage.blendMode()};
    stage.render(*this, state);
    if (!fullWindow) popClipRect();
    flush();
}

void Renderer::renderObject(DisplayObject& object, const Matrix& parentToOutput, double alpha, BlendMode blendMode) {
    if (!object.hasVisibleArea()) return;
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    outputRect_ = SDL_Rect{0, 0, ow, oh};
    RenderState state;
    state.matrix = object.transformationMatrix().then(parentToOutput);
    state.alpha = alpha * object.alpha();
    state.blendMode = object.blendMode() == BlendMode::Auto
                          ? (blendMode == BlendMode::Auto ? BlendMode::Normal : blendMode)
                          : object.blendMode();
    object.render(*this, state);
    flush();
}

void Renderer::drawTexture(const Texture* texture, const Rectangle& r, const RenderState& state, std::uint32_t rgb) {
    if (state.alpha <= 0.0) return;
    if (recording_ != nullptr) {
        // Recorded whole, painted boxes or not: the recording may be drawn turned.
        if (texture != nullptr && !texture->source()) return;
        RecordedQuad q;
        q.source = texture != nullptr ? texture->source() : nullptr;
        q.opaqueRegion = texture == nullptr || texture->isOpaque();
        q.uv[0] = 0.0f, q.uv[1] = 0.0f, q.uv[2] = 1.0f, q.uv[3] = 1.0f;
        if (texture != nullptr) texture->uv(q.uv[0], q.uv[1], q.uv[2], q.uv[3]);
        const Matrix& m = state.matrix;
        const Point corners[4] = {m.transformPoint(r.x, r.y), m.transformPoint(r.right(), r.y),
                                  m.transformPoint(r.x, r.bottom()), m.transformPoint(r.right(), r.bottom())};
        for (int i = 0; i < 4; ++i) {
            q.xy[2 * i] = static_cast<float>(corners[i].x);
            q.xy[2 * i + 1] = static_cast<float>(corners[i].y);
        }
        q.rgb = rgb;
        q.alpha = static_cast<float>(std::clamp(state.alpha, 0.0, 1.0));
        q.blendMode = state.blendMode == BlendMode::Auto ? BlendMode::Normal : state.blendMode;
        recording_->push_back(std::move(q));
        return;
    }
    // A plain rectangle goes out without a texture: nothing to sample.
    SDL_Texture* t = nullptr;
    float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    if (texture != nullptr) {
        TextureSource* source = texture->source().get();
        if (source == nullptr) return;
        texture->uv(uv[0], uv[1], uv[2], uv[3]);
        t = source->textureFor(*this);
        if (t == nullptr) return;
    }
    const Matrix& m = state.matrix;
    Point p0 = m.transformPoint(r.x, r.y);
    double rx = m.a * r.width, ry = m.b * r.width;    // along the local x axis
    double dx = m.c * r.height, dy = m.d * r.height;  // along the local y axis
    float xy[8] = {static_cast<float>(p0.x),           static_cast<float>(p0.y),          static_cast<float>(p0.x + rx),
                   static_cast<float>(p0.y + ry),      static_cast<float>(p0.x + dx),     static_cast<float>(p0.y + dy),
                   static_cast<float>(p0.x + rx + dx), static_cast<float>(p0.y + ry + dy)};
    double a = std::clamp(state.alpha, 0.0, 1.0);
    SDL_Color color{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                    static_cast<Uint8>(rgb & 0xFF), static_cast<Uint8>(std::lround(a * 255.0))};
    const BlendMode mode = state.blendMode == BlendMode::Auto ? BlendMode::Normal : state.blendMode;
    const bool opaquePixels = texture == nullptr || texture->isOpaque();
    // Of a mostly transparent region, only the boxes that hold what it shows, when it is drawn upright:
    // the boxes then meet on the same pixel edges (no pixel drawn twice or missed between two), and
    // what they leave out samples as fully transparent, which either blending leaves as it was.
    if (texture != nullptr && !texture->paintedParts().empty() && ry == 0.0 && dx == 0.0) {
        for (const Texture::Part& part : texture->paintedParts()) {
            const float left = static_cast<float>(p0.x + part.left * rx);
            const float right = static_cast<float>(p0.x + part.right * rx);
            const float top = static_cast<float>(p0.y + part.top * dy);
            const float bottom = static_cast<float>(p0.y + part.bottom * dy);
            const float partXy[8] = {left, top, right, top, left, bottom, right, bottom};
            const float partUv[4] = {uv[0] + part.left * (uv[2] - uv[0]), uv[1] + part.top * (uv[3] - uv[1]),
                                     uv[0] + part.right * (uv[2] - uv[0]), uv[1] + part.bottom * (uv[3] - uv[1])};
            addQuad(t, partXy, partUv, color, mode, opaquePixels);
        }
        return;
    }
    addQuad(t, xy, uv, color, mode, opaquePixels);
}

// The axis-aligned bounds of a quad's corners.
Renderer::Box Renderer::boundsOf(const float* xy) {
    return Box{std::min(std::min(xy[0], xy[2]), std::min(xy[4], xy[6])),
               std::min(std::min(xy[1], xy[3]), std::min(xy[5], xy[7])),
               std::max(std::max(xy[0], xy[2]), std::max(xy[4], xy[6])),
               std::max(std::max(xy[1], xy[3]), std::max(xy[5], xy[7]))};
}

Renderer::Box Renderer::boxOf(const SDL_Rect& r) {
    return Box{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
               static_cast<float>(r.y + r.h)};
}

void Renderer::addQuad(SDL_Texture* texture, const float* xy, const float* uv, SDL_Color color, BlendMode mode,
                       bool opaquePixels) {
    const Box box = boundsOf(xy);
    const Box view = boxOf(clips_.empty() ? outputRect_ : clips_.back());
    if (box.right <= view.left || box.left >= view.right || box.bottom <= view.top || box.top >= view.bottom) {
        ++stats_.culled;
        return;
    }
    // Opaque pixels drawn at full alpha replace what is below: no blending, which is most of the cost of
    // a large layer on a CPU rasteriser.
    const bool opaque = opaquePixels && color.a == 255 && mode == BlendMode::Normal;
    const bool aligned = xy[0] == xy[4] && xy[2] == xy[6] && xy[1] == xy[3] && xy[5] == xy[7];
    if (opaque && aligned && box.contains(view)) {
        hideUnder(view);
        // A plain rectangle over the whole output with nothing left below it is the colour the frame is
        // cleared in: filling every pixel through the rasteriser costs several times a clear.
        if (texture == nullptr && clearColour_ && batches_.empty() && view.contains(boxOf(outputRect_))) {
            clearColour_ = SDL_Color{color.r, color.g, color.b, 255};
            ++stats_.cleared;
            return;
        }
    }
    if (!batchOpen_ || texture != batch().texture || mode != batch().blendMode || opaque != batch().opaque) {
        batches_.push_back(Batch{texture, mode, opaque, currentClip(), box, static_cast<int>(vertices_.size()),
                                 static_cast<int>(indices_.size()), 0});
        batchOpen_ = true;
    }
    Batch& b = batch();
    b.bounds = b.bounds.united(box);
    if (opaque) ++stats_.opaqueQuads;
    const int base = static_cast<int>(vertices_.size()) - b.firstVertex;
    vertices_.push_back(SDL_Vertex{{xy[0], xy[1]}, color, {uv[0], uv[1]}});
    vertices_.push_back(SDL_Vertex{{xy[2], xy[3]}, color, {uv[2], uv[1]}});
    vertices_.push_back(SDL_Vertex{{xy[4], xy[5]}, color, {uv[0], uv[3]}});
    vertices_.push_back(SDL_Vertex{{xy[6], xy[7]}, color, {uv[2], uv[3]}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    ++b.quads;
    ++stats_.quads;
}

std::optional<SDL_Rect> Renderer::currentClip() const {
    return clips_.empty() ? std::nullopt : std::optional<SDL_Rect>(clips_.back());
}

// An opaque quad fills the whole view: the batches waiting that lie wholly inside it would not show.
void Renderer::hideUnder(const Box& view) {
    bool allHidden = true;
    for (Batch& b : batches_) {
        if (b.quads == 0) continue;
        // Nothing is drawn outside the output.
        Box shown = b.bounds.intersected(boxOf(outputRect_));
        if (b.clip) shown = shown.intersected(boxOf(*b.clip));
        if (!view.contains(shown)) {
            allHidden = false;
            continue;
        }
        stats_.quads -= b.quads;
        stats_.hidden += b.quads;
        if (b.opaque) stats_.opaqueQuads -= b.quads;
        b.quads = 0;
    }
    batchOpen_ = false;
    if (!allHidden) return;
    batches_.clear();
    vertices_.clear();
    indices_.clear();
}

void Renderer::flush() {
    // The frame's batches go out together at its end, so that what a later opaque layer hides can still
    // be left out.
    if (clearColour_) {
        const SDL_Color clear = *clearColour_;
        clearColour_.reset();
        sendFrame(clear);
    } else {
        for (const Batch& b : batches_) submit(b);
    }
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    batchOpen_ = false;
    if (appliedClip_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        appliedClip_.reset();
    }
}

void Renderer::submit(const Batch& b, int from) {
    if (b.quads <= from) return;
    const bool sameClip = appliedClip_.has_value() == b.clip.has_value() &&
                          (!b.clip || SDL_RectEquals(&*appliedClip_, &*b.clip) == SDL_TRUE);
    if (!sameClip) {
        std::optional<SDL_Rect> clip = b.clip;
        if (clip && mirrored_ != nullptr) clip->y = outputRect_.h - (clip->y + clip->h);
        SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
        appliedClip_ = b.clip;
    }
    const SDL_BlendMode blend = b.opaque                        ? SDL_BLENDMODE_NONE
                                : b.blendMode == BlendMode::Add ? SDL_BLENDMODE_ADD
                                                                : SDL_BLENDMODE_BLEND;
    // Without a texture the draw takes the renderer's blend mode.
    if (b.texture != nullptr) {
        SDL_SetTextureBlendMode(b.texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    // The indices count from the batch's first vertex.
    const SDL_Vertex* vertices = mirrored_ != nullptr ? mirrored_ : vertices_.data();
    if (SDL_RenderGeometry(renderer_, b.texture, vertices + b.firstVertex, 4 * b.quads,
                           indices_.data() + b.firstIndex + 6 * from, 6 * (b.quads - from)) == 0) {
        ++stats_.drawCalls;
    }
}

namespace {

// FNV-1a over the bytes.
std::uint64_t mixBytes(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}
constexpr std::uint64_t kHashStart = 14695981039346656037ull;

// Frames a picture is kept without being copied before its memory goes.
constexpr int kIdlePictureFrames = 30;

}  // namespace

void Renderer::setKeepsPictures(bool keep) {
    keepsPictures_ = keep;
    releasePicture();
    sharedCount_ = 0;  // steadiness is learnt afresh
}

void Renderer::releasePicture() {
    if (picture_.texture != nullptr) SDL_DestroyTexture(picture_.texture);
    picture_.texture = nullptr;
    picture_.width = picture_.height = 0;
    picture_.keys.clear();  // its room stays for the next
    picture_.idleFrames = 0;
}

void Renderer::sendFrame(SDL_Color clear) {
    const std::size_t kept = keptStart(clear);  // keys the picture stands in for
    if (kept == 0) {
        if (picture_.texture != nullptr && ++picture_.idleFrames > kIdlePictureFrames) releasePicture();
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer_);
        for (const Batch& b : batches_) submit(b);
        return;
    }
    picture_.idleFrames = 0;
    SDL_RenderCopyEx(renderer_, picture_.texture, nullptr, nullptr, 0.0, nullptr, SDL_FLIP_VERTICAL);
    ++stats_.drawCalls;
    for (std::size_t k = 1; k < kept; ++k) {
        --stats_.quads;
        ++stats_.pictured;
        if (batches_[frameQuads_[k - 1].batch].opaque) --stats_.opaqueQuads;
    }
    if (kept == frameKeys_.size()) return;
    const QuadAt first = frameQuads_[kept - 1];
    submit(batches_[first.batch], first.quad);
    for (std::size_t i = first.batch + 1; i < batches_.size(); ++i) submit(batches_[i]);
}

std::size_t Renderer::keptStart(SDL_Color clear) {
    frameKeys_.clear();
    frameQuads_.clear();
    const std::uint64_t start[] = {(std::uint64_t{clear.r} << 16) | (std::uint64_t{clear.g} << 8) | clear.b,
                                   static_cast<std::uint64_t>(outputRect_.w), static_cast<std::uint64_t>(outputRect_.h),
                                   texturesMade_};
    frameKeys_.push_back(mixBytes(kHashStart, start, sizeof start));
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        // A quad's key holds how its batch draws: its texture, blending and clip.
        std::uint64_t drawn = mixBytes(kHashStart, &b.texture, sizeof b.texture);
        const int mode = static_cast<int>(b.blendMode) * 2 + (b.opaque ? 1 : 0);
        drawn = mixBytes(drawn, &mode, sizeof mode);
        const SDL_Rect clip = b.clip.value_or(SDL_Rect{-1, -1, -1, -1});
        drawn = mixBytes(drawn, &clip, sizeof clip);
        for (int q = 0; q < b.quads; ++q) {
            const std::uint64_t key = mixBytes(drawn, vertices_.data() + b.firstVertex + 4 * q, 4 * sizeof(SDL_Vertex));
            frameKeys_.push_back(mixBytes(key, indices_.data() + b.firstIndex + 6 * q, 6 * sizeof(int)));
            frameQuads_.push_back(QuadAt{i, q});
        }
    }
    // How long a start this frame shares with the last one; the shortest of the last few is the start
    // that has held through them (an animation that changes every other frame cuts it at its quad).
    const std::size_t shared = static_cast<std::size_t>(
        std::mismatch(frameKeys_.begin(), frameKeys_.end(), lastKeys_.begin(), lastKeys_.end()).first -
        frameKeys_.begin());
    lastKeys_.assign(frameKeys_.begin(), frameKeys_.end());
    sharedStarts_[sharedCount_++ % kSteadyFrames] = shared;
    const std::size_t steady =
        sharedCount_ < kSteadyFrames ? 0 : *std::min_element(std::begin(sharedStarts_), std::end(sharedStarts_));
    if (!keepsPictures_) return 0;
    const auto& held = picture_.keys;
    const bool holds = picture_.texture != nullptr && held.size() <= frameKeys_.size() &&
                       std::equal(held.begin(), held.end(), frameKeys_.begin());
    const std::size_t kept = holds ? held.size() : 0;
    // A longer start that has held is painted instead.
    if (steady > kept && worthAPicture(steady) && paintPicture(clear, steady)) return steady;
    return kept;
}

// A kept start costs a copy of the whole output every frame, unfiltered and unblended: about half what
// filtered pictures blended over the same pixels cost. It is worth it when its quads cover at least
// half the output.
bool Renderer::worthAPicture(std::size_t keys) const {
    double area = 0.0;
    for (std::size_t k = 1; k < keys && k <= frameQuads_.size(); ++k) {
        const QuadAt at = frameQuads_[k - 1];
        const SDL_Vertex* v = vertices_.data() + batches_[at.batch].firstVertex + 4 * at.quad;
        float xy[8];
        for (int i = 0; i < 4; ++i) {
            xy[2 * i] = v[i].position.x;
            xy[2 * i + 1] = v[i].position.y;
        }
        const Box box = boundsOf(xy).intersected(boxOf(outputRect_));
        if (box.right > box.left && box.bottom > box.top)
            area += static_cast<double>(box.right - box.left) * static_cast<double>(box.bottom - box.top);
    }
    return 2.0 * area >= static_cast<double>(outputRect_.w) * static_cast<double>(outputRect_.h);
}

bool Renderer::paintPicture(SDL_Color clear, std::size_t keys) {
    const int w = outputRect_.w, h = outputRect_.h;
    if (picture_.texture == nullptr || picture_.width != w || picture_.height != h) {
        releasePicture();
        picture_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (picture_.texture == nullptr) {
            keepsPictures_ = false;  // this renderer cannot draw into a texture
            return false;
        }
        picture_.width = w;
        picture_.height = h;
        // Copied pixel for pixel, over everything: no filtering, no blending.
        SDL_SetTextureScaleMode(picture_.texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(picture_.texture, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, picture_.texture) != 0) {
        releasePicture();
        keepsPictures_ = false;
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    appliedClip_.reset();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    // A texture target's rows run the other way up from the output's: drawn upside down into it, every
    // edge falls on the very pixels it does on the output (a tie on a pixel centre too), and the copy
    // turns it back.
    upsideDown_.assign(vertices_.begin(), vertices_.end());
    for (SDL_Vertex& v : upsideDown_) v.position.y = static_cast<float>(h) - v.position.y;
    mirrored_ = upsideDown_.data();
    // The batches before the first quad left out, and that one's batch up to it.
    const QuadAt end = keys < frameKeys_.size() ? frameQuads_[keys - 1] : QuadAt{batches_.size(), 0};
    for (std::size_t i = 0; i < end.batch; ++i) submit(batches_[i]);
    if (end.batch < batches_.size() && end.quad > 0) {
        Batch head = batches_[end.batch];
        head.quads = end.quad;
        submit(head);
    }
    mirrored_ = nullptr;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    appliedClip_.reset();
    picture_.keys.assign(frameKeys_.begin(), frameKeys_.begin() + static_cast<std::ptrdiff_t>(keys));
    return true;
}

void Renderer::beginRecording(std::vector<RecordedQuad>& out) {
    outerRecordings_.push_back(recording_);
    recording_ = &out;
}

void Renderer::endRecording() {
    if (outerRecordings_.empty()) return;
    recording_ = outerRecordings_.back();
    outerRecordings_.pop_back();
}

void Renderer::drawRecorded(const std::vector<RecordedQuad>& quads, const RenderState& state) {
    if (state.alpha <= 0.0) return;
    const Matrix& m = state.matrix;
    const double alpha = std::clamp(state.alpha, 0.0, 1.0);
    for (const RecordedQuad& q : quads) {
        SDL_Texture* t = nullptr;
        if (q.source) {
            t = q.source->textureFor(*this);
            if (t == nullptr) continue;
        }
        float xy[8];
        for (int i = 0; i < 4; ++i) {
            Point p = m.transformPoint(q.xy[2 * i], q.xy[2 * i + 1]);
            xy[2 * i] = static_cast<float>(p.x);
            xy[2 * i + 1] = static_cast<float>(p.y);
        }
        SDL_Color color{static_cast<Uint8>((q.rgb >> 16) & 0xFF), static_cast<Uint8>((q.rgb >> 8) & 0xFF),
                        static_cast<Uint8>(q.rgb & 0xFF), static_cast<Uint8>(std::lround(q.alpha * alpha * 255.0))};
        BlendMode mode =
            state.blendMode == BlendMode::Normal || state.blendMode == BlendMode::Auto ? q.blendMode : state.blendMode;
        addQuad(t, xy, q.uv, color, mode, q.opaqueRegion || (q.source && q.source->isOpaque()));
    }
}

bool Renderer::pushClipRect(const Rectangle& outputRect) {
    if (recording_ != nullptr) return true;
    long l = std::lround(outputRect.left()), t = std::lround(outputRect.top());
    long r = std::lround(outputRect.right()), b = std::lround(outputRect.bottom());
    if (!clips_.empty()) {
        const SDL_Rect& top = clips_.back();
        l = std::max<long>(l, top.x);
        t = std::max<long>(t, top.y);
        r = std::min<long>(r, top.x + top.w);
        b = std::min<long>(b, top.y + top.h);
    }
    if (r <= l || b <= t) return false;
    batchOpen_ = false;
    clips_.push_back(
        SDL_Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t)});
    return true;
}

void Renderer::popClipRect() {
    if (recording_ != nullptr) return;
    if (clips_.empty()) return;
    batchOpen_ = false;
    clips_.pop_back();
}

}  // namespace quorvale::platform
