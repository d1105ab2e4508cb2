#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class PaletteFlashComponent;
class tbSpawnPoint;

/// A small shadow child. A level places one standing idle (the sepia ones run from a hero who
/// comes close) or running to and fro as scenery; breaking blocks and the reaper campaign's
/// scenes throw them into the air, from where they land and run, leap through the scenery at
/// the first ledge or wall and go once they are below the view. A kid given a destination runs
/// and leaps there and vanishes in a sparkle. From its first run it hurts on contact.
class ShadowKid final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 248;
    static constexpr const char* kBundle = "NPCs/shadowKid.anb";
    static constexpr f32 kGravity = -64.0f;
    static constexpr uint32 kMask = 33479;
    /// The sideways part of a launch toward a destination stays within this.
    static constexpr f32 kMaxLaunchX = 30.0f;
    /// A falling kid this close to its destination (squared distance) vanishes; a running one
    /// at the larger distance.
    static constexpr f32 kArriveDistanceSq = 6.4f;
    static constexpr f32 kRunArriveDistanceSq = 25.6f;
    /// A kid without destination goes this far below the view.
    static constexpr f32 kBelowViewMargin = 3.0f;
    /// A sepia kid runs from a hero this close across and not this far below it.
    static constexpr f32 kSpookX = 6.4f, kSpookY = 4.0f;
    enum State : int32 {
        kState_Jump = 15,
        kState_Fall = 16,
        kState_Idle = 17,
        kState_Run = 18,
        kState_Hop = 19,
        kState_RunAround = 20,
    };

    /// `spawnPoint` may be null; a positive x of `direction` turns the kid left.
    ShadowKid(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction);
    ~ShadowKid() override;
    ShadowKid(const ShadowKid&) = delete;
    ShadowKid& operator=(const ShadowKid&) = delete;

    /// Throws the kid up by (8 + 4u) x `scale` and up to 8 sideways toward its facing.
    void Hop(f32 scale);
    /// Where the kid runs and leaps to; it turns toward its x.
    void SetDestination(const tbVector3& destination);
    bool HasDestination() const { return m_destination != tbVector3(); }
    const tbVector3& GetDestination() const { return m_destination; }
    bool IsSepia() const { return m_sepia != 0; }
    PaletteFlashComponent* GetFlash() const { return m_flash; }
    void RequestState(int32 state, bool force = false) { m_state.SetState(state, force); }

    // tbStateListener: the kid's own states; the rest are the enemy base's.
    void OnEnterState() override;
    void UpdateState() override;

    /// Factor on its run speed and on the jump speed without destination.
    f32 m_speedScale = 1.0f;
    /// Where it runs to; the zero point means nowhere.
    tbVector3 m_destination;

private:
    f32 Gravity() const;
    void Launch();
    void Vanish();
    f32 DistanceSqToDestination() const;
    bool IsBelowView() const;

    PaletteFlashComponent* m_flash = nullptr;
    uint8 m_sepia = 0;
};
