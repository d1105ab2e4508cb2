#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/BGFlash.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class Projectile;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A meteor the rival knight calls down: it falls diagonally from above the room onto its
/// landing place, lands with a shake and a background flash, and either bursts at once into four
/// flying chunks or stays as a glowing meteorite. A bouncing blow (attack type 4 carrying hit
/// flag 0x1000) breaks a meteorite: it trembles, flings six chunks sideways and explodes. The
/// knight can shatter a meteor at any time. Type key 155.
class MeteorProjectile final : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 155;
    enum State : int32 {
        kState_Fall = 0,
        kState_ImpactStay = 1,
        kState_ImpactBurst = 2,
        kState_Meteorite = 3,
        kState_Destroyed = 4,
    };
    static constexpr int32 kChunkCount = 6;
    static constexpr int32 kPaletteCount = 4;
    static const int32 kMeteoritePalettes[kPaletteCount];
    static constexpr f32 kPaletteStep = 1.0f / 6.0f;
    static constexpr f32 kSpeed = 38.0f, kStartBehind = 18.0f, kStartAbove = 1.2f;
    /// It meets nothing for its first moments, so it passes the ceiling and the room's edge.
    static constexpr f32 kGhostTime = 0.4f;
    static const AttackDef kMeteorAttack;

    /// `position` is where it lands (x and z); a negative `facing` x sends it from the right,
    /// flying left. With `stay` it stays as a meteorite.
    MeteorProjectile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing,
                     bool stay);
    ~MeteorProjectile() override;

    /// Bursts it wherever it is into four flying chunks.
    void Shatter();

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateMeteorite(const f32 dt);
    void UpdateDestroyed(const f32 t);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pPhysics; }
    bool StaysOnGround() const { return m_stayOnGround; }
    int32 GetPaletteStep() const { return m_paletteStep; }
    /// The chunk held in slot `i`, or null.
    Projectile* GetChunk(int32 i) const;
    const BGFlash& GetFlash() const { return m_bgFlash; }

private:
    void SpawnChunks(bool launch);
    void Land();
    void Shake(f32 magnitude, f32 seconds);
    void Sound(int32 event);

    BGFlash m_bgFlash;
    bool m_flashAdded = false;
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_pPhysics = nullptr;
    tbStateComponent m_state;
    f32 m_paletteTimer = 0.0f;
    uint8 m_paletteStep = 0;
    bool m_stayOnGround;
    // Watched: a chunk's own lifetime may end it while the meteor still holds it.
    tbActorRef m_chunks[kChunkCount];
};
