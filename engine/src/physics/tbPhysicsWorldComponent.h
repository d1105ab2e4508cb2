#pragma once

#include <vector>

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterManager.h"
#include "physics/tbRayCastResult.h"
#include "scene/tbComponent.h"

class b2Body;
class b2World;
class tbContactFilter;
class tbContactListener;
class tbShape;
class tbShapeQuery;
class tbPhysicsComponentBox2D;
struct tbPhysicsBodyDef;

/// The physics world of one environment: the rigid-body world, the engine's contact rules
/// and the characters it moves itself before every rigid-body step.
class tbPhysicsWorldComponent : public tbComponent {
    TB_COMPONENT_TYPE(tbPhysicsWorldComponent)

public:
    typedef void (*PreStepHook)(void* user);

    static constexpr int32 kVelocityIterations = 10;
    static constexpr int32 kPositionIterations = 3;
    /// Margin a standing test allows between a box and what it stands on.
    static constexpr f32 kQuerySkin = 0.104f;

    /// A world with gravity in units per second squared (x, y; z ignored) and the engine's contact rules.
    explicit tbPhysicsWorldComponent(const tbVector3& gravity);
    /// Destroys the world with every body left in it and their filter records.
    ~tbPhysicsWorldComponent() override;

    /// One step of dt seconds: the pre-step hook, the characters' moves, then the rigid-body step.
    /// Nothing while disabled.
    void Update(float dt) override;

    /// Null while the world is inside its step.
    b2Body* CreateBody(const tbPhysicsBodyDef& def);
    /// Destroys a body and the filter records of its fixtures.
    void DestroyBody(b2Body* body);

    /// The Box2D world and its contact listener, both owned by the component and deleted with it.
    b2World* GetWorld() const { return m_world; }
    tbPhysicsCharacterManager& GetCharacterManager() { return m_characterManager; }
    tbContactListener* GetContactListener() const { return m_contactListener; }
    /// Off freezes the whole world (no moves, no contacts).
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    /// Called at the start of every enabled update, before the characters move.
    void SetPreStepHook(PreStepHook hook, void* user) {
        m_preStepHook = hook;
        m_preStepUser = user;
    }

    // Queries.
    /// Whether RayCast finds anything.
    bool RayCastHit(const tbVector3& from, const tbVector3& to, uint32 mask);
    /// The closest crossing of segment from-to by a fixture in the mask categories and of group, that
    /// filter accepts; no hit for a segment shorter than a float epsilon.
    tbRayCastResult RayCast(const tbVector3& from, const tbVector3& to, uint32 mask, int32 group = 0,
                            tbRayCastResult::FilterFn filter = nullptr);
    /// Whether a fixture of the include and not the exclude categories overlaps the box (shrunk by
    /// kQuerySkin with shrink). With standOn, when every hit is of those categories, only a hit the
    /// box stands on (its bottom at or above the hit's top) counts.
    bool QueryShape(const tbShape& box, uint32 include, uint32 exclude, bool shrink, uint32 standOn);
    /// Collects into query what overlaps the box (the first hit only, unless collectAll).
    void QueryShapeInto(tbShapeQuery& query, const tbShape& box, uint32 include, bool collectAll, bool shrink,
                        uint32 exclude);

    /// Bodies whose integration runs at another rate register here while their scale is not 1.
    void RegisterTimeScaled(tbPhysicsComponentBox2D* component);
    /// Leaves the list again (scale back at 1, or the body going).
    void UnregisterTimeScaled(tbPhysicsComponentBox2D* component);

private:
    void StepWorld(float dt);

    uint8 m_enabled = 1;
    b2World* m_world = nullptr;
    tbContactListener* m_contactListener = nullptr;
    tbContactFilter* m_contactFilter = nullptr;
    tbPhysicsCharacterManager m_characterManager;
    PreStepHook m_preStepHook = nullptr;
    void* m_preStepUser = nullptr;
    tbList m_timeScaled;
    struct SavedScale {
        b2Body* body;
        f32 gravity;
        f32 linearDamping;
        f32 angularDamping;
    };
    std::vector<SavedScale> m_savedScales;
};
