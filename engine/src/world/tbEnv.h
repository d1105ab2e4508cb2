#pragma once

#include <vector>

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "scene/tbComponentContainer.h"

class tbActor;
class tbActorRef;
class tbGameCamera;
class tbLayerManager;
class tbLevel;
class tbParticleSystem;
class tbWorld;

/// A screen: components, a root actor that holds every actor of the screen, a time scale and
/// culling of actors that left the active area.
class tbEnv : public tbComponentContainer {
public:
    /// Makes the root actor, the level and the particle list; the active area starts at the game
    /// resolution's half size plus 8 units.
    tbEnv();
    /// Deletes the level, every actor, the owned components and the particle list, then
    /// leaves its world.
    ~tbEnv() override;

    /// Updates the components, then the actors, particles, culling and deletions, at the screen's own time scale.
    virtual void Update(float dt);
    /// The base has one layer manager whatever the index.
    virtual tbLayerManager* GetLayerManager(int32 index) {
        (void)index;
        return m_layerManager;
    }

    /// The actor every actor of the screen hangs under; owned by the screen.
    tbActor* GetRootActor() const { return m_rootActor; }
    /// The camera culling measures against (not owned; no culling without one).
    tbGameCamera* GetGameCamera() const { return m_gameCamera; }
    void SetGameCamera(tbGameCamera* camera) { m_gameCamera = camera; }
    /// The screen's first layer manager (not owned).
    void SetLayerManager(tbLayerManager* manager) { m_layerManager = manager; }
    /// Off: the actors stand still while components, particles and culling go on.
    void SetUpdateActors(bool update) { m_updateActors = update; }
    bool IsUpdatingActors() const { return m_updateActors; }
    /// True while the screen walks its actors' updates.
    bool IsInActorWalk() const { return m_inActorWalk; }
    /// Whether the time scale applies; an update without it puts the scale back to 1.
    void SetUseTimeScale(bool use) { m_useTimeScale = use; }
    bool IsUsingTimeScale() const { return m_useTimeScale; }
    /// The factor dt is scaled by while the time scale applies.
    void SetTimeScale(float scale) { m_timeScale = scale; }
    /// Runs the screen's time at `scale` from the next update on, 1 ending it. The factor alone
    /// lasts no longer than one update: without the switch, the update puts it back to 1.
    void SetSlowMotion(float scale) {
        m_timeScale = scale;
        m_useTimeScale = scale != 1.0f;
    }
    float GetTimeScale() const { return m_timeScale; }
    /// Off: no actor is culled (the first 0.2 seconds of a screen never cull either).
    void SetCullingEnabled(bool enabled) { m_cullingEnabled = enabled; }
    bool IsCullingEnabled() const { return m_cullingEnabled; }
    /// The active area round the camera's view centre, in world units; actors outside it are culled.
    void SetActiveHalfExtents(float w, float h, float d) {
        m_activeHalfWidth = w;
        m_activeHalfHeight = h;
        m_activeHalfDepth = d;
    }
    float GetActiveHalfWidth() const { return m_activeHalfWidth; }
    float GetActiveHalfHeight() const { return m_activeHalfHeight; }
    /// The screen's area (the room), against which kCull_OutsideArea actors are culled; empty: none.
    tbShape& GetArea() { return m_area; }
    /// Scaled seconds since the screen started.
    float GetEnvTime() const { return m_envTime; }
    /// The last update's dt, unscaled.
    float GetDeltaTime() const { return m_dt; }
    /// Updates since the screen started.
    uint64 GetFrameCounter() const { return m_frameCounter; }
    /// The screen's level and particle system; null for a screen without them.
    tbLevel* GetLevel() const { return m_level; }
    tbParticleSystem* GetParticleSystem() const { return m_particles; }
    /// The link in the world's list of screens.
    tbListNode& GetWorldNode() { return m_worldNode; }

    /// Adds an actor to the screen's root, last or (`front`) first in the update order; returns it.
    tbActor* AddActor(tbActor* actor, bool front = false);
    /// Takes a top-level actor out of the screen without deleting it.
    void RemoveActor(tbActor* actor);
    /// The first `count` top-level actors of type `key`, in update order, into `out`; returns how many.
    uint32 FindActorsByType(uint32 count, tbActor** out, int32 key);
    /// The same for actors of any of the `keyCount` types.
    uint32 FindActorsByTypes(uint32 count, tbActor** out, const int32* keys, uint32 keyCount);
    /// The first top-level actor of type `key`, or null.
    tbActor* FindActorByType(int32 key);
    /// How many top-level actors are of type `key`.
    uint32 CountActorsByType(int32 key);
    /// The top-level actor whose spawn point has this name, or null.
    tbActor* FindActorBySpawnName(const char* name);

    /// Destroys the actors their cull mode lets go outside `area` (deleted at once when `immediate`).
    void CullActors(bool immediate, const tbShape& area);
    /// Deletes at once the actors that cull outside a new area and lie wholly outside `shape`.
    void CullActorsOutside(const tbShape& shape);
    /// Appends the actors that `CullActors(immediate, area)` would take now, and leaves them: a
    /// room slide keeps the room it leaves on screen and lets it go when it ends.
    void FindActorsToCull(bool immediate, const tbShape& area, std::vector<tbActorRef>& out);
    /// Removes at once, as an immediate cull does, each held actor that is still there and
    /// still bound to its area (a cull mode above `tbActor::kCull_OutsideNewArea`).
    void CullHeldActors(std::vector<tbActorRef>& held);

protected:
    /// Runs once a frame after the components (the physics step) and before the actor walk,
    /// only on frames the actors update.
    virtual void BeforeActors() {}
    /// The step the actor walk gives `actor` this frame, or a negative one when it skips it.
    float ActorStep(const tbActor& actor) const;

private:
    /// The boxes one cull pass tests against; false when no cull runs now.
    struct CullBoxes {
        tbShape area;
        bool areaSet = false;
        tbShape view;
        tbShape active;
    };
    bool MakeCullBoxes(const tbShape& area, CullBoxes& out) const;
    static bool IsCulled(const tbActor& actor, bool immediate, const CullBoxes& boxes);
    void UpdateActors(float dt, float scaledDt);
    void UpdateParticles(float dt);
    void Cull(tbActor* actor, bool immediate);
    /// The render device's game resolution (pixels) once it exists; the base screen until then.
    static void GetRenderSize(uint32& width, uint32& height);

    tbListNode m_worldNode;
    tbActor* m_rootActor;
    bool m_updateActors = true;
    float m_walkDt = 0.0f, m_walkScaledDt = 0.0f;
    bool m_inActorWalk = false;
    bool m_useTimeScale = false;
    float m_timeScale = 1.0f;
    float m_dt = 0.0f;
    tbLevel* m_level = nullptr;
    tbGameCamera* m_gameCamera = nullptr;
    float m_activeHalfWidth;
    float m_activeHalfHeight;
    float m_activeHalfDepth = 3.4028235e38f;
    float m_envTime = 0.0f;
    tbParticleSystem* m_particles;
    tbLayerManager* m_layerManager = nullptr;
    bool m_cullingEnabled = true;
    uint64 m_frameCounter = 0;
    tbShape m_area;
};
