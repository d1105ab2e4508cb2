#pragma once

#include <vector>

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;

/// One row of the explosion table: the bundle and the sequence an explosion type plays.
struct ExplosionRow {
    const char* bundle;
    const char* sequence;
};

/// The settings of a pattern of explosions (a plus, an ellipse, a series, a cross); each pattern
/// reads those it names.
struct ExplosionPatternDef {
    ExplosionPatternDef(tbEnv* screen, const tbVector3& at, int32 kind) : env(screen), centre(at), type(kind) {}
    tbEnv* env;
    tbVector3 centre;
    int32 type;
    bool hasAttack = true;
    bool hitsEnemies = true;
    bool hitsObjects = true;  ///< series
    bool hitsHeroes = false;  ///< series
    f32 knockbackX = 0.0f;    ///< series
    f32 zOffset = 0.0f;
    f32 depthBias = 0.0f;
    uint32 hitFlags = 0;  ///< plus: attack flags its explosions add
    int32 playerIndex = -1;
    int32 maskOverride = -1;        ///< the attack mask of every explosion; -1 keeps their own
    int32 attackId = 0;             ///< ellipse: the attack id its explosions share
    bool ignoreTimeScale = false;   ///< ellipse: runs on the screen's real time
    bool setOrigin = false;         ///< series
    int32 tiers = 1;                ///< series: how many rings, 0 to 3
    int32 armLength = 0;            ///< cross: explosions on each arm
    bool weak = false;              ///< staggered: the lighter attack
    bool isThreat = false;          ///< staggered: the computer brains keep clear of it
    bool usePlayerPalette = false;  ///< pillar: in the striking player's colours
    bool symmetric = false;         ///< pillar: one above and one below the centre, not a column
    int32 renderPass = -1;          ///< cluster: a render pass of its own; -1 keeps the default
};

/// One explosion: its type at a point, whether it strikes (`weak`: with the lighter attack), how
/// long it waits hidden and harmless first, and the player it strikes for (-1: nobody's). The
/// setters name what differs from a plain striking blast in one expression:
/// `ExplosionDef(at, type).Attack(false).Delay(0.1f)`.
struct ExplosionDef {
    ExplosionDef(const tbVector3& at, int32 kind) : position(at), type(kind) {}
    ExplosionDef& Attack(bool on) {
        hasAttack = on;
        return *this;
    }
    ExplosionDef& Delay(f32 seconds) {
        delay = seconds;
        return *this;
    }
    ExplosionDef& Weak(bool on) {
        weak = on;
        return *this;
    }
    ExplosionDef& Player(int32 index) {
        playerIndex = index;
        return *this;
    }
    tbVector3 position;
    int32 type;
    bool hasAttack = true;
    f32 delay = 0.0f;
    bool weak = false;
    int32 playerIndex = -1;
};

/// The short-lived blast behind every bomb, potion and boss death: one sequence of the
/// explosion table played once at a point, with an optional attack while it shows, an optional
/// start delay (hidden and harmless), blinking and one sound when the delay runs out. The
/// static spawn operations place groups of them in fixed patterns with staggered delays.
class Explosion : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 225;
    static constexpr int32 kTypeCount = 35;

    /// Attack mask bits: heroes, enemies, objects, a further bit and dig piles.
    enum MaskBit : uint32 {
        kMask_Heroes = 1,
        kMask_Enemies = 2,
        kMask_Objects = 4,
        kMask_Extra = 8,
        kMask_Buried = 16,
    };
    /// `m_flags`: the explosion wears its player's palette and draws no versus outline.
    static constexpr uint32 kFlag_NoOutline = 2;

    static const AttackDef kExplosionAttack;
    static const AttackDef kExplosionAttackWeak;
    static const AttackDef kExplosionAttackBurst;
    static const AttackDef kExplosionAttackChain;

    /// The row of a type, null outside the table.
    static const ExplosionRow* GetRow(int32 type);
    /// The attack mask the constructor gives a type.
    static uint32 GetBaseMask(int32 type);
    static bool IsHeroBomb(int32 type) { return type >= 8 && type <= 15; }
    /// The screen is the gameplay screen of a versus battle.
    static bool IsBattleScreen(tbEnv* env);
    /// The one-pixel outline in its player's second colour that a versus blast wears.
    static void ApplyVersusOutline(tbEnv* env, tbAnimComponent* anim, const CombatCore& core, uint32 flags);
    /// Plays a sound event once and lets its handle go; nothing without a sound scene.
    static void PlayEvent(tbSoundComponent& sound, int32 event);

    Explosion(tbEnv* env, const ExplosionDef& def);
    ~Explosion() override;

    void Update(float dt) override;
    void OnBattleOver() override;

    void SetDepthBias(f32 value);
    f32 GetDepthBias() const;
    void SetVisible(bool visible);
    void SetPlayerIndex(int32 index);
    void SetKnockbackX(f32 x);
    /// Hero bombs never strike a hero: bit 1 off, enemies and dig piles on, attack type 20.
    void SetHeroBombAttack();
    /// Seconds until the explosion has played out.
    f32 GetThreatTime() const;
    void AddZOffset(f32 z);
    void SetZOffset(f32 z);
    f32 GetZOffset() const;
    void SetAnimScale(f32 scale);

    int32 GetType() const { return m_type; }
    bool HasAttack() const { return m_hasAttack; }
    bool IsWeak() const { return m_weak; }
    f32 GetDelay() const { return m_delay; }
    int32 GetPlayerIndex() const;
    void SetThreat(bool on) { m_isThreat = on; }
    bool IsThreat() const { return m_isThreat; }
    void SetBlinking(bool on) { m_blinkTime = on ? kBlinkPeriod : -1.0f; }
    bool IsBlinking() const { return m_blinkTime > 0.0f; }
    void SetSoundEvent(int32 event) { m_soundEvent = event; }
    int32 GetSoundEvent() const { return m_soundEvent; }
    /// The sound event played when the delay ran out, -1 before.
    int32 GetPlayedSound() const { return m_playedSound; }
    uint32 GetExplosionFlags() const { return m_flags; }
    void SetExplosionFlags(uint32 flags) { m_flags = flags; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() { return m_combat; }
    const CombatCore& GetCombat() const { return m_combat; }

    static constexpr f32 kBlinkPeriod = 1.0f / 60.0f;

    // The spawn operations: each adds its explosions to the screen.
    static void SpawnStaggered(const ExplosionPatternDef& def);
    /// Returns the attack id the ring and its centre share.
    static int32 SpawnRing(tbEnv* env, const tbVector3& centre, int32 type, const tbVector3& origin, int32 playerIndex,
                           int32 attackId);
    static void SpawnBigBurst(tbEnv* env, const tbVector3& centre, int32 type, const tbVector3& origin);
    static void SpawnPlus(const ExplosionPatternDef& def);
    static void SpawnColumn(const ExplosionPatternDef& def);
    static void SpawnPillar(const ExplosionPatternDef& def);
    static void SpawnCluster(const ExplosionPatternDef& def);
    static void SpawnEllipse(const ExplosionPatternDef& def);
    static void SpawnSeries(const ExplosionPatternDef& def);
    static void SpawnMapBurst(tbEnv* env, const tbVector3& centre);
    static void SpawnMapPoofs(tbEnv* env, const tbVector3& centre);
    static void SpawnMapBombs(tbEnv* env, const tbVector3& centre);
    static void SpawnCross(const ExplosionPatternDef& def);
    static void SpawnCardGrid(tbEnv* env, const tbVector3& centre, f32 halfWidth, f32 halfHeight);
    static void SpawnCardRow(tbEnv* env, const tbVector3& centre, f32 halfWidth, f32 halfHeight);
    static void SpawnSquare(tbEnv* env, const tbVector3& centre, int32 type, f32 zOffset, f32 depthBias);

    /// The cluster's ring and radius; game state 327 has four and no centre.
    static constexpr int32 kClusterRing = 6;
    static constexpr int32 kClusterRingShort = 4;
    static constexpr f32 kClusterRadius = 2.56f;
    static constexpr int32 kShortClusterState = 327;

    // --- The alchemist's own patterns and adjustments -----------------------------------------
    // His bombs still place their blasts with these and adjust each blast through a request
    // that is folded into the real attack when the blast goes off.

    /// What a creator asked of an explosion, as it stood when the explosion went off.
    struct Request {
        int32 type = 0;
        tbVector3 position;
        f32 delay = 0.0f;
        int32 playerIndex = -1;
        f32 damage = 1.0f;
        f32 damageTimeout = 0.0f;
        f32 force = 0.0f;
        f32 invulnerableTime = 0.0f;
        tbVector3 knockback;
        uint64 hitFlags = 0;
        uint32 attackMaskAdd = 0, defenseMaskAdd = 0;
        uint32 attackMaskRemove = 0;
        int32 attackId = 0;
        f32 scale = 1.0f;
        f32 rotation = 0.0f;
        f32 depthOffset = 0.0f;
        tbVector3 drift;
        bool piece = false;
        bool strikesPlayers = false;
        bool unscaledTime = false;
        int32 typeKey = 0;
    };
    /// The request, filled from the attack as it stands now; changes to it reach the attack
    /// when the explosion goes off.
    Request& GetRequest();
    /// The requests of the latest explosions to go off, oldest first.
    static const std::vector<Request>& GetRecent() { return s_recent; }
    static void ClearRecent() { s_recent.clear(); }
    static constexpr size_t kRecentCount = 256;
    /// How many explosions were ever made.
    static uint32 GetCreatedCount() { return s_createdCount; }

    /// Made and added to the screen with an attack; null without a screen.
    static Explosion* AddToScreen(tbEnv* env, const tbVector3& position, int32 type, f32 delay, int32 playerIndex);
    /// Up to three explosions in a row from `start` along `direction`, 2.4 apart, 4/60 s apart.
    static void SpawnSeries(tbEnv* env, const tbVector3& start, int32 type, f32 direction, int32 playerIndex);
    /// Four explosions around `centre` at `radius`, started 2/60 s after one another.
    static void SpawnRing(tbEnv* env, const tbVector3& centre, int32 type, f32 radius, int32 playerIndex);
    /// The centre and four arms of `armLength` explosions 2 apart, the k-th (2k + 2)/60 s late.
    static void SpawnCross(tbEnv* env, const tbVector3& centre, int32 type, int32 armLength, int32 playerIndex);
    /// A rising column of four, 1.6 apart and 4/60 s after one another.
    static void SpawnColumn(tbEnv* env, const tbVector3& base, int32 type, int32 playerIndex);
    /// The smoke bomb's blast that drifts along `drift`.
    static Explosion* SpawnSmoke(tbEnv* env, const tbVector3& position, const tbVector3& drift, int32 playerIndex);
    /// A cluster with no offsets, bias or render pass of its own.
    static void SpawnCluster(tbEnv* env, const tbVector3& centre, int32 type, bool hasAttack, bool hitsEnemies,
                             int32 playerIndex) {
        ExplosionPatternDef def(env, centre, type);
        def.hasAttack = hasAttack;
        def.hitsEnemies = hitsEnemies;
        def.playerIndex = playerIndex;
        SpawnCluster(def);
    }

    static constexpr int32 kSeriesCount = 3;
    static constexpr f32 kSeriesSpacing = 2.4f;
    static constexpr int32 kRingCount = 4;
    static constexpr f32 kCrossSpacing = 2.0f;
    static constexpr int32 kColumnCount = 4;
    static constexpr f32 kColumnSpacing = 1.6f;
    static constexpr int32 kSmokeType = 4;

private:
    void GoOff();
    void ApplyRequest();
    void Record();
    void UpdateOutline();
    bool HasAttackShape(const char* operation) const;
    /// The first explosion's id, taken by the later ones of a group.
    static void ShareId(Explosion* e, int32* groupId);
    static Explosion* Add(tbEnv* env, const ExplosionDef& def);
    static void ScaleByModifiers(Explosion* e);
    static void UsePlayerPalette(Explosion* e, int32 playerIndex);

    bool m_isThreat = false;
    int32 m_type;
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore m_combat;
    f32 m_delay;
    f32 m_blinkTime = -1.0f;
    int32 m_soundEvent = -1;
    tbSoundComponent m_sound;
    uint32 m_flags = 0;

    bool m_hasAttack;
    bool m_weak;
    bool m_wentOff = false;
    bool m_requested = false;
    int32 m_playedSound = -1;
    Request m_request;

    static uint32 s_createdCount;
    static std::vector<Request> s_recent;
};
