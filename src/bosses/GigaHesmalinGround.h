#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// One stone pillar of the row of nine the giant hesmalin's fight is fought on. A pillar rises
/// out of the pit to its height, stands, sinks back into the pit when stomped or struck by a
/// knock-down blow and comes up again 50 s later; the row can be set to a staggered profile
/// (odd pillars a step lower) and a pillar can shatter for good.
class GigaHesmalinGround final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 171;
    static constexpr int32 kCount = 9;
    static constexpr f32 kSpacing = 4.8f;
    /// Half a pillar's width: the row's tops meet with no gap between them.
    static constexpr f32 kHalfWidth = kSpacing * 0.5f;
    static constexpr f32 kStep = 1.6f;
    static constexpr const char* kBundle = "enemies/giga_pillar.anb";
    enum State : int32 { kState_Rise = 0, kState_Standing = 1, kState_Sink = 2, kState_Down = 3, kState_Shatter = 4 };

    GigaHesmalinGround(tbEnv* env, const tbVector3& position);
    ~GigaHesmalinGround() override;

    /// The row of nine along the bottom of the game camera's view (pillar i at view left
    /// + 4.8 i, view bottom + 2.4; odd pillars 1.6 higher with `oddHigh`), added to the world's
    /// gameplay screen. With `rise` the pillars stand at once; otherwise they rise out of the pit
    /// with the odd ones a step lower. Returns the number made.
    static int32 CreateRow(bool rise, bool oddHigh);
    /// The same row on `env`, from its camera.
    static int32 CreateRowOn(tbEnv* env, bool rise, bool oddHigh);

    /// True: odd pillars a step below the even ones; false: all level. Either way the pillar
    /// moves there from where it stands.
    void SetStaggered(bool staggered);
    /// Sinks into the pit unless it is already sinking or down.
    void Stomp();
    bool IsStanding() const { return m_state.GetState() == kState_Standing; }
    /// The middle of the pillar's top edge.
    void GetTopPoint(tbVector3* out) const;
    tbVector3 GetTop() const;
    /// A scene's (or a test's) direct change of state: entered at once.
    void SetPieceState(int32 state);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetPieceState() const { return m_state.GetState(); }
    int32 GetIndex() const { return m_index; }
    f32 GetOffset() const { return m_offset; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetHalfExtents() const { return m_half; }
    tbAnimComponent* GetSprite() const { return m_anim; }

private:
    void StartMove(const tbVector3& to, uint32 curve, f32 seconds);
    void FollowMove(f32 dt, int32 next);
    void MoveTo(const tbVector3& p, f32 dt);
    void Shatter();

    f32 m_offset = 0.0f;
    int32 m_index = 0;
    tbCameraShakeRandom m_tremble;
    tbVector3 m_moveStart, m_moveTarget, m_spriteBase;
    tbTween m_move;
    CombatCore m_combat;
    tbStateComponent m_state;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbVector3 m_home;
    tbVector3 m_half;
    LightningFlashComponent m_lightning;
};
