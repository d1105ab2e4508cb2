#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class CombatCore;
class GoalMarkerSwitch;
class gkEnvPlayer;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The finish of a challenge stage: a goal post with one flame per hero. A hero who reaches
/// it, or strikes it from above, lights a flame and drops out of play at the goal; once as many
/// flames burn as the screen has players the challenge is cleared. In co-op walking past
/// lights nothing: each of two heroes holds down one of the two buttons the goal places beside
/// itself, and a flame burns only while its button is held.
class GoalMarker : public tbActor, public CombatListener {
public:
    static constexpr int32 kMaxLit = 4;
    static constexpr int32 kFlameCount = 2;
    static constexpr const char* kBundle = "objects/challengeGoal.anb";
    static constexpr const char* kCoopBundle = "objects/challengeGoalCoop.anb";
    static constexpr f32 kBaseDepth = 3.0f, kFlameDepth = 3.1f;
    static constexpr f32 kSecondFlameX = 2.2f;
    static constexpr f32 kSwitchSpacing = 3.2f, kSwitchBelow = 2.4f;
    /// Who reaches the goal: a box around a point right of and above it.
    static constexpr f32 kReachX = 0.7f, kReachY = 2.0f;
    static constexpr f32 kReachHalfX = 0.8f, kReachHalfY = 6.0f, kReachHalfZ = 1.0f;
    static constexpr f32 kHealth = 100.0f;
    static constexpr uint32 kDefenseMask = 4;
    /// Downward strikes light the goal; other attacks pass through it.
    static constexpr uint32 kStrikeAnswer = 0x21;

    GoalMarker(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~GoalMarker() override;

    void Update(float dt) override;

    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32 flags, const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    /// Lights the flame of a player index. With a hero, the hero drops out of play at the goal.
    /// Flames show only on a challenge screen, and only for indices that have one.
    void Ignite(int32 playerIndex, gkEnvPlayer* hero);

    bool IsDone() const { return m_done != 0; }
    bool IsCoop() const { return m_coop != 0; }
    bool IsLit(int32 playerIndex) const { return playerIndex >= 0 && playerIndex < kMaxLit && m_lit[playerIndex]; }
    int32 CountLit() const;
    tbAnimComponent* GetBase() const { return m_pBase; }
    /// Null for an index without a flame.
    tbAnimComponent* GetFlame(int32 index) const;
    GoalMarkerSwitch* GetSwitch(int32 index) const;

private:
    bool IsFlameIdleDue(const tbAnimComponent* flame) const;

    tbActorRef m_switches[kFlameCount];
    uint8 m_done = 0;
    uint8 m_coop = 0;
    uint8 m_lit[kMaxLit] = {};
    tbAnimComponent* m_pBase = nullptr;
    tbAnimComponent* m_pFlames[kFlameCount] = {};
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
};
