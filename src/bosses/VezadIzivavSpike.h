#pragma once

#include "core/tbTypes.h"
#include "framework/gkPostTransformObject.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class VezadIzivavPillar;
class VezadIzivavProjectile;

/// One cell of the kelbun arena's spike floor: a snow block over a bed of spikes. Covered, its
/// floor box is ground; struck, the block comes off (flung as an ice ball when asked) and the
/// spikes lie open; refilled, an icicle falls from the top of the view and covers it again. A
/// pillar standing on the cell holds it covered. The round table's arena has looks of its own.
class VezadIzivavSpike final : public tbActor,
                               public tbStateListener,
                               public tbCollisionListener,
                               public gkPostTransformObject {
public:
    static constexpr const char* kBundle = "objects/snowFalls.anb";
    static constexpr f32 kCell = 1.6f;
    /// The category an open cell's spike box takes where the spikes are its own contact.
    static constexpr uint32 kSpikeCategory = 128;
    enum State : int32 {
        kState_Covered = 0,
        kState_Open = 1,
        kState_RefillWait = 2,
        kState_IcicleFalling = 3,
        kState_Removed = 4,
        kState_RemovedQuiet = 5,
    };

    struct Def {
        tbVector3 facing;
        bool roundTable = false;
        bool reworked = false;
        bool kingCampaign = false;
    };
    VezadIzivavSpike(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);
    ~VezadIzivavSpike() override;

    void Update(float dt) override;

    bool IsCovered() const { return m_state.GetState() == kState_Covered; }
    /// Knocks the block off a covered cell that no pillar holds, flinging it as an ice ball of
    /// the velocity row `step` when `launch` is set; true when the block came off.
    bool Strike(int32 step, bool facingLeft, bool launch, bool fast);
    /// An open cell waits a moment, then calls its icicle down.
    void Refill();
    void SetCoveredBy(VezadIzivavPillar* pillar);
    void ReleaseFromPillar();
    /// The velocity an ice ball of row `step` (clamped to the table) leaves with.
    static tbVector3 StrikeVelocity(int32 step, bool facingLeft, bool fast, bool kingCampaign);
    /// The cell grid's centre for a point: x to the middle of its 1.6 column, y one cell down.
    static tbVector3 SnapToGrid(const tbVector3& position);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // tbCollisionListener: a cell only reports contacts to the bodies that meet it.
    void OnCollision(const tbCollisionContact&) override {}

    // gkPostTransformObject.
    void PostTransformUpdate(f32 dt) override;

    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    VezadIzivavPillar* GetCoveringPillar() const { return m_pillar; }
    VezadIzivavProjectile* GetIcicle() const;
    tbPhysicsComponentBox2D* GetFloorBox() const { return m_floor; }
    tbPhysicsComponentBox2D* GetSpikeBox() const { return m_spikes; }
    const tbVector3& GetFloorHalf() const { return m_floorHalf; }
    bool HasBossCover() const { return m_bossCover; }
    tbAnimComponent* GetSprite() const { return m_sprite; }

private:
    void SetFloorSize(const tbVector3& half);

    tbStateComponent m_state;
    tbAnimComponent* m_sprite = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsComponentBox2D* m_floor = nullptr;
    tbPhysicsComponentBox2D* m_spikes = nullptr;
    VezadIzivavPillar* m_pillar = nullptr;
    tbActorRef m_icicle;
    tbVector3 m_floorHalf;
    f32 m_refillDelay = 0.0f;
    bool m_visible = false;
    bool m_roundTable = false;
    bool m_reworked = false;
    bool m_king = false;
    bool m_bossCover = true;
};
