#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"

class KnockbackComponent;
class NPCComponent;
class PlayerHUD;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// What one campaign's fight of a boss starts from: its health alone and in co-op, the palette
/// of its sprite (EnemyEntity::kNoPalette for the sprite's own) and which of its variants it
/// plays (0 the main campaigns' boss, 1 the reaper's and king's).
struct BossDef {
    f32 health, coopHealth;
    uint16 palette;
    uint8 variant;
};

/// The base of the bosses on the enemy base. It picks its campaign's definition row as it is
/// made (the palette goes on at once, the health is the leaf's to hand its combat core) and owns
/// the HUD's health meter: a boss binds the meter to itself while it reveals itself and sets
/// the meter's rate again as its fight starts.
class BossEntity : public EnemyEntity {
public:
    /// A boss has a row per campaign, indexed by the save slot's hero type.
    static constexpr uint32 kCampaignCount = 4;
    using DefTable = BossDef[kCampaignCount];
    /// The rate argument that leaves the meter's rate as it is.
    static constexpr f32 kKeepMeterRate = -1.0f;

    /// The row of `campaign`; a hero type outside the table plays the first campaign's row.
    static const BossDef& DefFor(const DefTable& defs, uint32 campaign);

    /// The save slot's hero type when the boss was made.
    uint32 GetCampaign() const { return m_campaign; }
    const BossDef& GetBossDef() const { return m_def; }
    /// The reaper's and king's variant of the fight.
    bool IsAltCampaign() const { return m_def.variant != 0; }
    /// The row's health for the session as it stands (alone or in co-op).
    f32 GetBossHealth() const;
    /// The HUD whose health meter bosses bind: player one's; null on a screen without it.
    PlayerHUD* GetMeterHud() const;

protected:
    BossEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const DefTable& defs);

    /// Points the meter at this boss (`rate` set with it unless kKeepMeterRate).
    void BindHealthMeter(f32 rate = kKeepMeterRate);
    /// Points the meter at nothing.
    void ReleaseHealthMeter();
    /// Seated as a guest: an NPC part on `anim` that talks with `key`, to a hero within
    /// `interactX` when that is positive (else the NPC's own reach); null when it cannot be made.
    NPCComponent* AddGuestTalk(tbAnimComponent* anim, const char* key, f32 interactX = -1.0f);
    /// Seated as a guest after its round: `eating` (its seat figure, when it has one) stands up
    /// at the table's depth, the boss stops, and it talks as AddGuestTalk sets it up (on its
    /// main sprite without a seat figure).
    NPCComponent* StandAsGuest(tbAnimComponent* eating, const char* key, f32 interactX = -1.0f);
    /// A knockback on the boss's own body, owned by the boss; null when it cannot be made.
    KnockbackComponent* AddBodyKnockback(tbEnv* env);
    void SetHealthMeterRate(f32 rate);
    /// One frame of the wait after a defeat: while the boss celebrates its defeat the heroes are
    /// asked to celebrate every frame (one still in the air or hurt takes it up once it can);
    /// true once `wait` seconds of the state have passed and every celebration is over (or the
    /// boss has none).
    bool CelebrateDefeat(f32 wait);
    /// One frame of a reveal state: the meter binds on the frame `at` seconds of the state pass.
    void RevealHealthMeter(f32 at, f32 rate = kKeepMeterRate);

private:
    void PointMeterAt(tbActor* target, f32 rate);

    uint32 m_campaign = 0;
    BossDef m_def;
};
