#pragma once

#include <functional>
#include <string>
#include <vector>

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class AttackData;
class CombatCore;
class tbAnimComponent;
class tbEnv;

/// A test entity with a combat core: it answers the hit flags it is given, writes every listener
/// call into a shared log as "name:Operation" (with the flags where the call has them) and runs
/// the reactions a test hands it. Boxes are set by hand unless it is built with an animation.
class CombatFighter : public tbActor, public CombatListener {
public:
    /// The core is owned by the actor, initialised with the screen and, when given, the
    /// animation (added to the actor first, so it updates before the core).
    CombatFighter(tbEnv* env, std::string name, std::vector<std::string>* log, f32 health, uint32 defenseMask,
                  uint32 attackMask, tbAnimComponent* anim = nullptr);

    CombatCore& Core() const { return *m_core; }
    tbAnimComponent* Anim() const { return m_anim; }
    /// Axis-aligned boxes set by hand (half depth 1).
    void SetAttackBox(const tbVector3& centre, f32 hx, f32 hy, int32 slot = 0);
    void SetDefenseBox(const tbVector3& centre, f32 hx, f32 hy, int32 slot = 0);

    uint32 hitFlags = 1;
    /// When set, answers in place of hitFlags.
    std::function<uint32(const AttackData&)> answer;
    f32 extraTimeout = 0.0f;
    bool canBeHit = true;
    std::function<void(AttackData&)> onPrepare;
    std::function<void(const AttackData&)> onDamaged, onKilled;
    std::function<void(CombatCore*, uint32)> onLanded;
    /// The attacks the owner last saw in each call.
    f32 lastDamageDealt = -1.0f;
    int32 damagedCount = 0;
    int32 killedCount = 0;
    int32 landedCount = 0;
    CombatCore* lastLandedTarget = nullptr;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32 flags, const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnSpecialHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnAttackRegistered(CombatCore* other, uint32 flags) override;
    bool CanBeHit(const AttackData& attack) override;
    void OnInvulnerableStart() override;
    void OnInvulnerableEnd() override;

private:
    void Log(const std::string& what);

    std::string m_name;
    std::vector<std::string>* m_log;
    tbAnimComponent* m_anim;
    CombatCore* m_core;
};
