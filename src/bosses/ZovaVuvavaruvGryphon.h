#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class tbEnv;
class tbSpawnPoint;

/// The fire gryphon of the armoured king's fight. Summoned by the king once his health is low, it
/// crosses the screen again and again, spitting three fireballs per pass and hiding between
/// passes, until the king dies or a bounce attack brings it down. In the king's escape two more
/// fly in low as escorts that never attack nor take hits: one carries the king, the other
/// player 0. Only the king makes gryphons; the entity factory does not.
class ZovaVuvavaruvGryphon final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 368;
    static constexpr const char* kBundle = "enemies/zovaVuvavaruvGryphon.anb";
    static constexpr f32 kHealth = 8.0f;
    static constexpr int32 kFireballKind = 4;
    static constexpr int32 kShotsPerPass = 3;
    static constexpr f32 kPassTime = 2.75f, kHiddenTime = 3.0f;
    static constexpr f32 kFlySpeed = 23.0f;
    /// How far outside the camera's centre a pass or an escort starts.
    static constexpr f32 kEntryDistance = 24.0f;
    /// An escort flies this far below the camera's centre, 2 more for each escort index.
    static constexpr f32 kEscortDrop = 3.2f;

    enum State : int32 {
        kState_Killed = 4,
        kState_Hidden = 20,
        kState_Pass = 21,
        kState_Escort = 22,
        kState_Flee = 23,
    };

    /// A negative `facing` makes it face left; the pass turns it toward the screen centre anyway.
    ZovaVuvavaruvGryphon(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing);
    ~ZovaVuvavaruvGryphon() override;

    /// The king is dead: the gryphon leaves the next time it is hidden.
    void SetBossDefeated(bool defeated) { m_bossDefeated = defeated; }
    /// Makes it an escort of the escape (0 carries the king, 1 player 0) flying in from the left.
    void StartEscort(uint32 index);
    /// The escort flies off with its rider.
    void StartFlee();

    uint32 GetEscortIndex() const { return m_escortIndex; }
    uint32 GetShotCount() const { return m_shotCount; }

    // CombatListener: only the bouncing attacks hurt it.
    uint32 GetHitFlags(const AttackData& attack) override;
    /// The hit flags of an attack of `type` (with or without hit flag 0x400) on a live gryphon.
    static uint32 HitFlagsFor(int32 type, bool ignoreFlag);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

private:
    void EnterEntry(f32 y);
    void SpitFireball();
    void PlaceAt(const tbVector3& p);
    void Play(const char* name, int32 loops);
    void Select(const char* name);

    uint32 m_escortIndex = 0;
    uint32 m_shotCount = 0;
    f32 m_shotTimer = 0.0f;
    bool m_bossDefeated = false;
};
