#pragma once

#include <vector>

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/DepenetrationListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// An ice pillar the reworked kelbun boss drops into its arena: it falls from high above,
/// crushes what is under it, lands on two spike cells and holds them covered, and stands as a
/// wall until the boss charges or falls into it, or a new pillar takes its slot. A special
/// pillar carries a dire wolf on top.
class VezadIzivavPillar final : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 283;
    static constexpr const char* kBundle = "enemies/vezadIzivavPillar.anb";
    static constexpr f32 kSegmentStep = 1.592f;
    enum State : int32 { kState_Falling = 0, kState_Landed = 1, kState_Standing = 2, kState_Shattered = 3 };
    static const AttackDef kPillarAttack;

    VezadIzivavPillar(tbEnv* env, const tbVector3& at, int32 height, int32 column, bool special);
    ~VezadIzivavPillar() override;

    /// The body's half height for a pillar of `height` middle segments.
    static f32 HalfHeightFor(int32 height) { return (f32(height) + 3.0f) * 0.8f; }
    void GetBounds(tbShape& out) const;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetColumn() const { return m_column; }
    int32 GetSegmentCount() const { return int32(m_segments.size()); }
    tbAnimComponent* GetSegment(int32 i) const { return m_segments[size_t(i)]; }
    const tbVector3& GetHalfExtents() const { return m_half; }
    tbActor* GetWolf() const { return m_wolf.Get(); }
    CombatCore& GetCombat() { return m_combat; }
    const DepenetrationListener& GetDepenetration() const { return m_depenetration; }

private:
    void PlaceParts();

    tbStateComponent m_state;
    CombatCore m_combat;
    /// While it falls, characters in its way are pushed out of it instead of ending up inside.
    DepenetrationListener m_depenetration;
    tbCameraShakeRandom m_tremble;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbSoundComponent* m_sound = nullptr;
    std::vector<tbAnimComponent*> m_segments;
    tbVector3 m_half;
    tbVector3 m_offset;
    tbActorRef m_wolf;
    int32 m_column = 0;
};
