#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// One of the four mounds of dirt the buried sunfel boss raises. The real one (kind 2) hides the
/// boss: a player who breaks it brings the boss out at once and makes the others burst. Decoys
/// (kinds 0 and 1, the second with the boss's reveal art) break for nothing; a pile left alone
/// bursts by itself and throws five dirt clods.
class SunfelRuzezeDigPile final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr const char* kBundle = "enemies/sunfelRuzezeDigPile.anb";
    static constexpr int32 kClods = 5;
    enum Kind : int32 { kKind_Decoy = 0, kKind_RevealDecoy = 1, kKind_Real = 2 };
    enum State : int32 { kState_Rise = 0, kState_Rumble = 1, kState_Burst = 2 };

    /// The kind of a decoy from the draw after the real pile's.
    static int32 DecoyKind(uint32 draw) { return draw % 2 == 0 ? kKind_RevealDecoy : kKind_Decoy; }

    SunfelRuzezeDigPile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind);
    ~SunfelRuzezeDigPile() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    f32 GetDelay() const { return m_wait; }

private:
    void Play(const char* name, int32 loops, bool restart = false);
    bool AnimDone() const;

    tbStateComponent m_state;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_anim = nullptr;
    int32 m_kind = kKind_Decoy;
    f32 m_delay = 0.0f;
    f32 m_wait = 0.0f;
    f32 m_pushX = 0.0f;
};
