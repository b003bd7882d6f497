/*
 * Builds one location from its level XML and keeps it until it is torn down. The build runs in a
 * fixed order: area and grid size first, then the elements in document order, then the gate and
 * the ninja. Each entity the factory returns goes into one owning list, and the typed lists, the
 * single pointers and the grid cells hold plain pointers into it. A fault does not stop the
 * element loop, so one run can report several, but any fault makes the build fail and empties the
 * model.
 */
#include "engine/world/WorldModel.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/LevelIssues.hpp"
#include "engine/core/Numbers.hpp"

namespace quorvale::engine {

// Only a reference is kept, so the context must outlive the model.
WorldModel::WorldModel(const EngineContext& context) : context_(context) {}

WorldModel::~WorldModel() { destroy(); }

// Takes ownership and returns a plain pointer for the typed lists. A null from a maker is not
// stored and comes back as null, so the caller's `if` skips the registration.
template <class T>
T* WorldModel::adopt(std::unique_ptr<T> entity) {
    T* raw = entity.get();
    if (raw) entities_.push_back(std::move(entity));
    return raw;
}

bool WorldModel::initialize(const pugi::xml_node& gridConfig, double scaleFactor, const pugi::xml_node& gameConfig,
                            LevelIssues& issues) {
    destroy();
    // The issues may already hold faults from earlier work, so success is judged by whether the
    // count grew, not by whether it is zero.
    const std::size_t faultsBefore = issues.size();
    factory_ = std::make_unique<EntityFactory>(scaleFactor, gameConfig, context_, issues);
    if (!gridConfig) {
        issues.add("the location has no physics element");
        clear();
        return false;
    }

    // The area and the grid.
    double side[2] = {1000, 1000};
    const char* names[2] = {"width", "height"};
    for (int i = 0; i < 2; ++i) {
        const pugi::xml_attribute attribute = gridConfig.attribute(names[i]);
        if (!attribute) continue;
        // A missing attribute keeps the default of 1000. The negated comparison also refuses a
        // NaN.
        side[i] = toInt(attribute.value());
        if (!(side[i] > 0) || side[i] > kMaxSide) {
            issues.add(std::string(names[i]) + " \"" + attribute.value() + "\" must be a whole number from 1 to " +
                           formatNumber(kMaxSide),
                       gridConfig);
            clear();
            return false;
        }
    }
    area_ = {0, 0, side[0] * scaleFactor, side[1] * scaleFactor};
    // Must come before the first maker call, since the factory bounds positions by this side.
    factory_->setLevelSide(std::max(side[0], side[1]));
    // Cells are whole world units, cut down: a scale of 0.5 gives 15, while 0.03 gives 0.9 and so
    // 0, which is refused below before anything divides by it.
    cellWidth_ = static_cast<int>(30 * scaleFactor);
    cellHeight_ = static_cast<int>(30 * scaleFactor);
    if (cellWidth_ < 1 || cellHeight_ < 1) {
        issues.add("the asset scale " + formatNumber(scaleFactor) + " is too small", gridConfig);
        clear();
        return false;
    }
    // Rounded up so that a partial last cell still covers the edge: a width of 1000 at scale 0.5
    // is 500 units, and 500 / 15 gives 34 columns.
    cols_ = static_cast<int>(std::ceil(area_.width / cellWidth_));
    rows_ = static_cast<int>(std::ceil(area_.height / cellHeight_));
    cells_.assign(static_cast<std::size_t>(cols_) * rows_, {});

    // The entities, in document order; the gate and the ninja last.
    std::vector<Decoration*> layers[4];
    pugi::xml_node gateElement;
    pugi::xml_node vevadElement;
    std::size_t count = 0;
    EntityFactory& f = *factory_;
    for (const pugi::xml_node& element : gridConfig.children()) {
        if (element.type() != pugi::node_element) continue;
        // Elements with unknown names count too, though they are otherwise ignored without an
        // issue. Stopping here still fails the build, because the issue raises the count checked
        // at the end.
        if (++count > kMaxElements) {
            issues.add("the location has more than " + std::to_string(kMaxElements) + " elements", gridConfig);
            break;
        }
        const std::string_view name = element.name();
        if (name == "platform") {
            if (Platform* p = adopt(f.makePlatform(element))) {
                platforms_.push_back(p);
                staticObjects_.push_back(p);
                applyEntityToMatrix(*p);
            }
        } else if (name == "door") {
            // A door joins the platforms and the grid but not the static objects.
            if (SwitcherDoor* d = adopt(f.makeDoor(element))) {
                doors_.push_back(d);
                platforms_.push_back(d);
                applyEntityToMatrix(*d);
            }
        } else if (name == "decoration") {
            // A decoration with an order outside 1 to 4 is still owned by the model but is in no
            // layer.
            if (Decoration* d = adopt(f.makeDecor(element)))
                if (d->order >= 1 && d->order <= 4) layers[d->order - 1].push_back(d);
        } else if (name == "monster") {
            if (Monster* m = adopt(f.makeMonster(element))) monsters_.push_back(m);
        } else if (name == "decoranimation") {
            if (DecorationAnimation* d = adopt(f.makeDecorAnimation(element))) decorAnimations_.push_back(d);
        } else if (name == "shadow") {
            if (Shadow* s = adopt(f.makeShadow(element))) shadows_.push_back(s);
        } else if (name == "lantern") {
            if (Lantern* l = adopt(f.makeLantern(element))) lanterns_.push_back(l);
        } else if (name == "scroll") {
            if (Scroll* s = adopt(f.makeScroll(element))) scrolls_.push_back(s);
        } else if (name == "hourglass") {
            if (Hourglass* h = adopt(f.makeHourglass(element))) hourglasses_.push_back(h);
        } else if (name == "fue") {
            if (FUEEntity* e = adopt(f.makeFUE(element))) fues_.push_back(e);
        } else if (name == "switcher") {
            if (Switcher* s = adopt(f.makeSwitcher(element))) switchers_.push_back(s);
        } else if (name == "fallDeathArea") {
            // The last one in the document wins, unlike the gate and the ninja, where the first
            // element is kept and later ones are never built.
            if (FallDeathArea* a = adopt(f.makeFallDeathArea(element))) fallDeathArea_ = a;
        } else if (name == "gem") {
            if (Gem* g = adopt(f.makeGem(element))) gems_.push_back(g);
        } else if (name == "crate") {
            if (Crate* c = adopt(f.makeCrate(element))) crates_.push_back(c);
        } else if (name == "monk") {
            if (Monk* m = adopt(f.makeMonk(element))) monks_.push_back(m);
        } else if (name == "gate") {
            if (!gateElement) gateElement = element;
        } else if (name == "vevad") {
            if (!vevadElement) vevadElement = element;
        }
    }
    // Joins the layers by rising order, keeping document order within each: orders 3, 1, 3 become
    // 1, 3, 3.
    for (auto& layer : layers) decorations_.insert(decorations_.end(), layer.begin(), layer.end());

    if (gateElement)
        gate_ = adopt(f.makeGate(gateElement));
    else
        issues.add("the location has no gate", gridConfig);
    if (vevadElement)
        vevad_ = adopt(f.makeVevad(vevadElement));
    else
        issues.add("the location has no vevad (the ninja's start)", gridConfig);

    if (issues.size() != faultsBefore || !gate_ || !vevad_) {
        clear();
        return false;
    }
    startPoint_ = vevad_->position();
    return true;
}

// Adds the entity to every cell its box touches, both edges included. With cells of 15, a box from
// x 20 to 50 covers columns 1 to 3.
void WorldModel::applyEntityToMatrix(Platform& entity) {
    const Rect& box = entity.bounds();
    // Cell indices are found and clipped as doubles, and only then turned into ints, so no box can
    // make a conversion overflow (the factory bounds every box; this holds whatever it lets through).
    const auto cellOf = [](double coordinate, int size) { return std::trunc(coordinate / size); };
    double firstCol = cellOf(box.left(), cellWidth_);
    double firstRow = cellOf(box.top(), cellHeight_);
    double lastCol = cellOf(box.right(), cellWidth_);
    double lastRow = cellOf(box.bottom(), cellHeight_);
    for (double index : {firstCol, firstRow, lastCol, lastRow})
        if (!std::isfinite(index)) return;
    // Drops a box wholly outside the grid. Past this test the clipped indices lie inside it, so
    // they fit an int and index valid cells.
    if (firstCol >= cols_ || firstRow >= rows_ || lastCol < 0 || lastRow < 0) return;
    const int col0 = static_cast<int>(std::max(firstCol, 0.0));
    const int row0 = static_cast<int>(std::max(firstRow, 0.0));
    const int col1 = static_cast<int>(std::min(lastCol, cols_ - 1.0));
    const int row1 = static_cast<int>(std::min(lastRow, rows_ - 1.0));
    for (int col = col0; col <= col1; ++col)
        for (int row = row0; row <= row1; ++row)
            cells_[static_cast<std::size_t>(col) * rows_ + static_cast<std::size_t>(row)].push_back(&entity);
}

void WorldModel::putVevadToInitialPosition() {
    if (vevad_) vevad_->move(startPoint_.x, startPoint_.y, true);
}

// The ninja goes first and the gate last. Memory is freed only in clear(), so every entity still
// exists while the others are being destroyed. A second call finds empty lists and does nothing.
void WorldModel::destroy() {
    if (vevad_) vevad_->destroy();
    for (auto& entity : entities_)
        if (entity.get() != gate_) entity->destroy();
    if (gate_) gate_->destroy();
    clear();
}

// Frees the entities without calling their destroy(), which is also how a failed build is dropped.
// The pointers into them go first. The area, start point and cell size keep their old values until
// the next build.
void WorldModel::clear() {
    for (auto* list : {&platforms_, &staticObjects_}) list->clear();
    doors_.clear();
    decorations_.clear();
    decorAnimations_.clear();
    monsters_.clear();
    shadows_.clear();
    lanterns_.clear();
    gems_.clear();
    scrolls_.clear();
    hourglasses_.clear();
    crates_.clear();
    monks_.clear();
    fues_.clear();
    switchers_.clear();
    gate_ = nullptr;
    vevad_ = nullptr;
    fallDeathArea_ = nullptr;
    cells_.clear();
    cols_ = rows_ = 0;
    gateIsOpened_ = false;
    entities_.clear();
    factory_.reset();
}

}  // namespace quorvale::engine
