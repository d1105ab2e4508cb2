#pragma once

#include <vector>

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsWorldComponent;
class tbTexture;

/// The diving-suit fighter's anchor: it flies out from his gun in a straight line (forward, up
/// or down), sticks where it meets the level (or after a moment of flight), can drag its owner
/// to it and is reeled back along the same line. A chain of links is drawn between the gun and
/// the anchor. It strikes as an attack of its own, and the battle AI reads its position,
/// velocity and time to impact as a threat.
class btRirozudoAnchor final : public tbActor, public CombatListener, public tbStateListener {
public:
    enum State : int32 { kState_Out = 0, kState_Stuck = 1, kState_Pulling = 2, kState_Reeling = 3, kState_Done = 4 };
    static constexpr const char* kBattleBundle = "battle/btRirozudoRuzeze.anb";
    static constexpr const char* kBundle = "enemies/rirozudoRuzeze.anb";
    static const AttackDef kAttack;
    static constexpr f32 kDefaultSpeed = 34.0f;
    /// A throw from a screen-wrap edge starts this much above the given origin.
    static constexpr f32 kOverrideRaise = 0.95f;
    /// It sticks after this long in flight even when it met nothing.
    static constexpr f32 kStickTime = 1.0f / 6.0f;
    /// How far before the chain origin the reel counts as back, and where links hide.
    static constexpr f32 kOriginMargin = -0.2f, kLinkMargin = -2.4f;

    /// How an anchor leaves the gun.
    struct Def {
        tbVector3 originOffset;  ///< the gun point relative to the owner
        tbVector3 direction;     ///< the unit throw direction
        int32 linkCount = 0;
        const tbTexture* palette = nullptr;
        /// A non-zero absolute chain origin, used in place of the owner's position.
        tbVector3 overrideOrigin;
    };

    /// `owner` is the fighter that fired it (read only while it lives).
    btRirozudoAnchor(tbEnv* env, tbActor* owner, const Def& def);
    ~btRirozudoAnchor() override;

    void Update(float dt) override;
    /// The screen wrap moved everything: the links move with the anchor.
    void OffsetStoredPositions(const tbVector3& offset) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// Reels the anchor in (at `speed` when above 0, else at the kept reel speed).
    void Retract(f32 speed);
    /// While on, the knock-back follows the flight; turning it on starts a fresh attack.
    void SetAttackActive(bool on);
    bool IsReeling() const;
    bool IsStuck() const { return m_state.GetState() == kState_Stuck; }
    /// Done; with `strict` also while done is pending, and when a reel is back past the origin.
    bool IsFinished(bool strict) const;
    bool IsBroken() const { return m_core.GetHealth() <= 0.0f; }
    bool HasOverrideOrigin() const;
    void StartPull() { m_state.SetState(kState_Pulling, true); }

    // The battle AI's threat: an offset from the anchor (always none), its velocity and its time.
    tbVector3 GetThreatOffset() const { return tbVector3(); }
    tbVector3 GetThreatVelocity() const;
    f32 GetThreatTime() const;

    /// Whether `point` lies beyond the chain origin by `margin` along the throw.
    bool IsPastOrigin(const tbVector3& point, f32 margin) const;
    tbVector3 GetChainOrigin() const;

    void SetOutSpeed(f32 speed) { m_outSpeed = speed; }
    void SetReelSpeed(f32 speed) { m_reelSpeed = speed; }
    f32 GetReelSpeed() const { return m_reelSpeed; }
    void SetShakeOnStick(bool on) { m_shakeOnStick = on; }
    void SetReelRequest(bool on) { m_reelRequest = on; }
    void SetOverrideOrigin(const tbVector3& origin) { m_overrideOrigin = origin; }
    const tbVector3& GetOverrideOrigin() const { return m_overrideOrigin; }
    const tbVector3& GetOriginOffset() const { return m_originOffset; }
    const tbVector3& GetDirection() const { return m_direction; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    int32 GetLinkCount() const { return int32(m_links.size()); }
    tbAnimComponent* GetLink(int32 i) const { return (i >= 0 && i < GetLinkCount()) ? m_links[i] : nullptr; }
    bool IsFrozen() const { return m_frozen; }

private:
    bool IsVertical() const { return m_direction.x == 0.0f; }
    tbVector3 OwnerPosition() const;
    /// Where a throw across starting at `start` begins: short of the first wall between the
    /// thrower's middle and there.
    tbVector3 StartShortOfWall(tbPhysicsWorldComponent* world, const tbVector3& start) const;
    void UpdateChain();
    void UpdateOut();
    void SetBodyVelocity(const tbVector3& v);
    void StopCollision();

    f32 m_outSpeed = kDefaultSpeed;
    tbStateComponent m_state;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    CombatCore m_core;
    tbSoundComponent m_sound;
    tbActorRef m_owner;
    tbVector3 m_originOffset;
    tbVector3 m_overrideOrigin;
    std::vector<tbAnimComponent*> m_links;
    tbVector3 m_direction;
    tbVector3 m_keptAnimOffset;
    bool m_shakeOnStick = true;
    bool m_attackActive = false;
    bool m_frozen = false;
    bool m_reelRequest = false;
    f32 m_reelSpeed = kDefaultSpeed;
    LightningFlashComponent m_flash;
    f32 m_frameTime = 0.0f;
};
