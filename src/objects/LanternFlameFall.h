#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The burning flame a broken lantern drops: it falls, bursts where it lands and, landing
/// within reach of the level's fire-lighting NPC, lights it; then the lantern stays broken.
class LanternFlameFall : public tbActor, public CombatListener {
public:
    static constexpr const char* kBundle = "objects/infiniteSlashLanternCracked.anb";
    static constexpr f32 kLightReach = 2.24f;
    static constexpr int32 kNpcType = 90;
    static constexpr int32 kNpcSearch = 15;
    static constexpr f32 kGravity = -96.0f;
    static constexpr f32 kLaunch = 24.0f;
    static constexpr int32 kImpactLoops = 4;

    enum Phase : int32 { kPhase_Falling = 0, kPhase_Intro, kPhase_Impact, kPhase_Outro };

    /// The palette by the save slot's progress bits 20, 19, 18 and 17.
    static int32 PaletteFor(uint64 progressFlags);

    /// `spawnPoint` is the lantern's, which remembers a lit flame.
    LanternFlameFall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    int32 GetPhase() const { return m_phase; }
    bool HasLit() const { return m_lit != 0; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }

private:
    void StartImpact();
    void TryLight();

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    int32 m_phase = kPhase_Falling;
    uint8 m_killed = 0;
    uint8 m_lit = 0;
    uint8 m_tried = 0;
};
