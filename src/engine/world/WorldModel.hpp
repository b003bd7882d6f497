#pragma once

#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "engine/core/EngineContext.hpp"
#include "engine/world/EntityFactory.hpp"

namespace quorvale::engine {

class LevelIssues;

// One playable location as the simulation sees it: every entity in typed lists, the world area, the
// ninja's start point and a static collision grid of the platforms and doors.
//
// The model owns every entity it built, in one list, for its whole life. The typed lists point into
// it; taking an entity out of play removes it from its list and marks it dead, and the entity stays
// alive until the model is destroyed, since the level view keeps reading it until its picture is gone.
class WorldModel {
public:
    // Bounds on what one location may ask for (level units, and elements of `physics`).
    static constexpr double kMaxSide = 20000;
    static constexpr std::size_t kMaxElements = 20000;

    explicit WorldModel(const EngineContext& context);
    ~WorldModel();
    WorldModel(const WorldModel&) = delete;
    WorldModel& operator=(const WorldModel&) = delete;

    // Builds the area, the grid and every entity from a location's `physics` element. Returns false,
    // with the faults in issues, when the location cannot be played (an unknown catalogue id, no gate
    // or ninja, a missing path, a size out of bounds, ...); nothing of a failed build is kept.
    bool initialize(const pugi::xml_node& gridConfig, double scaleFactor, const pugi::xml_node& gameConfig,
                    LevelIssues& issues);
    bool initialized() const { return vevad_ != nullptr; }

    // Back to the start point, without recording a step (the revive).
    void putVevadToInitialPosition();
    // Destroys every entity once (the ninja first, the gate last) and drops the lists.
    void destroy();

    std::vector<Platform*>& platforms() { return platforms_; }
    std::vector<Platform*>& staticObjects() { return staticObjects_; }
    std::vector<SwitcherDoor*>& doors() { return doors_; }
    std::vector<Decoration*>& decorations() { return decorations_; }
    std::vector<DecorationAnimation*>& decorAnimations() { return decorAnimations_; }
    std::vector<Monster*>& monsters() { return monsters_; }
    std::vector<Shadow*>& shadows() { return shadows_; }
    std::vector<Lantern*>& lanterns() { return lanterns_; }
    std::vector<Gem*>& gems() { return gems_; }
    std::vector<Scroll*>& scrolls() { return scrolls_; }
    std::vector<Hourglass*>& hourglasses() { return hourglasses_; }
    std::vector<Crate*>& crates() { return crates_; }
    std::vector<Monk*>& monks() { return monks_; }
    std::vector<FUEEntity*>& fues() { return fues_; }
    std::vector<Switcher*>& switchers() { return switchers_; }
    Gate* gate() const { return gate_; }
    Vevad* vevad() const { return vevad_; }
    FallDeathArea* fallDeathArea() const { return fallDeathArea_; }
    // Every entity the model built, in the order it built them.
    const std::vector<std::unique_ptr<WorldEntity>>& entities() const { return entities_; }

    const Rect& area() const { return area_; }
    bool gateIsOpened() const { return gateIsOpened_; }
    void setGateIsOpened(bool value) { gateIsOpened_ = value; }
    const Vec2& startPoint() const { return startPoint_; }

    // The collision grid, [column][row] from the top left; only platforms and doors are in it and it
    // never changes after the build.
    int collisionsMatrixCols() const { return cols_; }
    int collisionsMatrixRows() const { return rows_; }
    int MATRIX_CELL_WIDTH() const { return cellWidth_; }
    int MATRIX_CELL_HEIGHT() const { return cellHeight_; }
    const std::vector<Platform*>& collisionsMatrix(int col, int row) const {
        return cells_[static_cast<std::size_t>(col) * rows_ + row];
    }

private:
    template <class T>
    T* adopt(std::unique_ptr<T> entity);
    void applyEntityToMatrix(Platform& entity);
    void clear();

    const EngineContext& context_;
    std::unique_ptr<EntityFactory> factory_;
    std::vector<std::unique_ptr<WorldEntity>> entities_;
    std::vector<Platform*> platforms_;
    std::vector<Platform*> staticObjects_;
    std::vector<SwitcherDoor*> doors_;
    std::vector<Decoration*> decorations_;
    std::vector<DecorationAnimation*> decorAnimations_;
    std::vector<Monster*> monsters_;
    std::vector<Shadow*> shadows_;
    std::vector<Lantern*> lanterns_;
    std::vector<Gem*> gems_;
    std::vector<Scroll*> scrolls_;
    std::vector<Hourglass*> hourglasses_;
    std::vector<Crate*> crates_;
    std::vector<Monk*> monks_;
    std::vector<FUEEntity*> fues_;
    std::vector<Switcher*> switchers_;
    Gate* gate_ = nullptr;
    Vevad* vevad_ = nullptr;
    FallDeathArea* fallDeathArea_ = nullptr;
    Rect area_;
    bool gateIsOpened_ = false;
    Vec2 startPoint_;
    int cols_ = 0;
    int rows_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    std::vector<std::vector<Platform*>> cells_;
};

}  // namespace quorvale::engine
