#pragma once

#include "fighters/btPlayer.h"
#include "math/tbShape.h"
#include "scene/tbActorRef.h"

class DirtProjectile;

/// The dark digging knight: a dig slash on the ground and in the air, a dark wave ball thrown
/// along the ground (standing, or after a dodging hop backwards that remembers who swung at
/// him), a pogo dive that bounces off what it strikes, and a stone strike that digs a clod out of
/// the floor with a spray of rocks and kicks it at the opponent, up to three digs in a chain and
/// two clods on the field. Walking, jumping, the parry and being hit are the base's.
class btDoderUvedir final : public btPlayer {
public:
    enum : int32 {
        kStateDigSlash = kStateFirstOwn,
        kStateDigSlashAir = 103,
        kStateDarkWave = 104,
        kStateDodge = 106,
        kStateDive = 107,
        kStateDiveLanding = 108,
        kStateStoneStrike = 109,
        kStateFailedDig = 110,
    };
    static constexpr int32 kCharacterId = 5;
    static constexpr const char* kBundle = "battle/btDoderUvedir.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXDoderUvedir.anb";
    /// The arrays of the fighter's object references: its dark wave balls and its clods.
    static constexpr int32 kBallGroup = FighterData::kGroup_FirstShots;
    static constexpr int32 kClodGroup = 19;
    /// Two clods on the field refuse a third dig; a chain kicks at most three.
    static constexpr int32 kMaxClods = 2, kMaxChainKicks = 3;
    static constexpr int32 kAttackRowCount = 5;
    static constexpr int32 kDigSlashRow = 0;
    static constexpr int32 kStoneStrikeRow = 2;
    static constexpr int32 kDarkWaveRow = 3;
    static constexpr int32 kDodgeRow = 4;
    static constexpr int32 kRockCount = 4;
    static constexpr f32 kBallSpeed = 22.0f, kBallLifetime = 1.5f;
    static constexpr f32 kClodLaunchY = 33.0f, kClodLifetime = 1.5666667f;
    static constexpr f32 kKickSpeed = 4.3f, kKickSpeedToward = 6.4f, kKickSpeedAway = 2.0f;
    /// Only these attack types reach him while he dodges.
    static constexpr int32 kDodgePassType1 = 44, kDodgePassType2 = 51;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btDoderUvedir(tbEnv* env, const FighterDef& def);
    ~btDoderUvedir() override;

    void PostUpdate(f32 dt) override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    uint32 ComputeHitFlags(const AttackData& hit) override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const override;
    void OnDamaged(const AttackData& hit) override;
    void OnKilled(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    /// The computer's stick is let go, in the dig slash begun in the air (drifting, or landed and
    /// running on), of the way it would slide him over an end whose fall is lost
    /// (`KeepAIDigSlashOffLostSlide`); and his parry, where it would hang him over one
    /// (`ReleaseAIParryOverOwnLostFall`).
    void UpdateControl(f32 dt) override;
    /// On landing the dig slash slides on with the drift it came down with, under its friction
    /// alone (about 1.2 from a full drift of 9.7 a second): this far, with the landing's step.
    static constexpr f32 kAIDigSlashSlide = 1.6f;
    /// The ground slash's and the stone strike's friction: a run slides out over its speed
    /// squared over twice this.
    static constexpr f32 kSlideFriction = 39.0f;
    void OnExitState() override;
    /// Besides the taunts: his up-taunt loops after its intro, and an idle held long enough
    /// with a full charge shows the charge pose until the charge is gone.
    void UpdateIdlePose() override;
    /// How long the idle plays before the charge pose can take over.
    static constexpr f32 kChargePoseAfter = 0.9f;

    /// The rocks' flight for rock `i` of a dig after `kicks` kicks of its chain, facing `facing`
    /// (+1 right): their offset from the aim point and their velocity.
    static tbVector3 RockOffset(int32 i, f32 facing);
    static tbVector3 RockVelocity(int32 i, int32 kicks, f32 facing);
    /// The clod's sideways kick by the held directions, facing `facing` (+1 right).
    static f32 KickSpeed(f32 facing, bool leftHeld, bool rightHeld);

    /// Off the arena the brain starts no row, from the flight's first frame on: a dig slash or a
    /// dark wave out there spends the fall that his dive back needs.
    bool AIQuery138(const BattleAIOpportunity& opportunity) const override;
    /// His lunge answered into another's lunge stream meets its twin in the middle, neither
    /// struck: its misses send him elsewhere, as his own rows' do.
    bool IsAIStreamMissCounted() const override { return true; }
    /// The dig slash and the stone strike, begun on the ground, slide him on with the speed he
    /// runs at: lost where that slide passes over an end whose fall is lost. Any of them, begun
    /// on the ground, is lost where a body walking into him would push him off an end that kills.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// His recovery move digs, and only into ground: off the arena the brain drifts instead.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override;
    /// Off the arena, the dive pressed under the ledge: its wind-up hop lifts him over the lip
    /// and its drop lands him on the arena.
    bool UpdateAICustomAttack(f32 dt) override;

    int32 CountClods() const;
    int32 CountBalls() const;
    int32 GetChainKicks() const { return m_chainKicks; }
    tbActor* GetRock(int32 i) const { return (i >= 0 && i < kRockCount) ? m_rocks[i].Get() : nullptr; }
    bool AreRocksThrown() const { return m_rocksThrown; }
    f32 GetDigTimer() const { return m_digTimer; }
    /// Whoever swung at him while he dodged, and whom he tagged, by player index (null outside
    /// 0 to 7).
    const tbActor* GetDodgeAttacker(int32 index) const;
    const tbActor* GetTaggedVictim(int32 index) const;
    const tbShape& GetDodgeBox() const { return m_dodgeBox; }
    /// Records an attacker's player index while he dodges; other indices are ignored.
    void RecordDodgeAttacker(int32 index);

private:
    void KeepAIDigSlashOffLostSlide();
    /// Whether the slash, pressed now in the air, breaks a route's jump or drop across the void
    /// (the one being flown, or the one the navigator takes up once he is off the ground).
    bool IsAISlashFlightLost() const;
    /// Whether a body walking at him on the ground would push him, held by a strike, off an end
    /// that kills behind him.
    bool IsAIStrikePushedOff() const;
    /// Whether `x`, on the ground he stands on with his feet at `feet`, is past an end whose
    /// side drops into a fall that is lost.
    bool IsAIPastLostEnd(const BattleAINavigator& navigator, f32 x, f32 feet) const;
    /// The computer's stick is let go, in the dive's hop (`hopLeft` seconds before its drop), of
    /// the way whose drift and drop come down in a fall that is lost.
    void KeepAIDiveOffLostDrop(f32 hopLeft);
    /// Whether the dive's hop, drifting toward `side` (0 for the stick let go) for `hopLeft`
    /// seconds, and its drop, the stick still held that way, end in a fall that is lost (slips
    /// off corners counted).
    bool IsAIDiveDriftLost(int32 side, f32 hopLeft) const;
    void UpdateDigSlash(f32 t, f32 dt);
    void UpdateDarkWave(f32 t, f32 dt);
    void UpdateDodge(f32 t, f32 dt);
    void UpdateDive(f32 t, f32 dt);
    void UpdateStoneStrike(f32 t, f32 dt);
    void EnterStoneStrike();
    void FireBall();
    void QueryDodge();
    void ThrowRocks(f32 life);
    void ReleaseRocks();
    void KickClod();
    void ClearDodgeRecords();
    void ShowParryEffect();
    bool WallAhead(f32 margin) const;
    /// Whether, in the air and on no route's flight, his fall from where he is goes past every
    /// surface: off the arena before the brain's steering has said so.
    bool IsAIFallLost(const BattleAIBrain& brain) const;
    /// Attack of sub-kind 2, or his own during the dodge: the hits that tag a victim.
    bool IsTaggingHit(const AttackData* hit) const;

    tbActorRef m_tagged[8];
    tbActorRef m_dodgeAttackers[8];
    tbActorRef m_rocks[kRockCount];
    tbActorRef m_parryEffect;
    tbShape m_dodgeBox;
    f32 m_digTimer = 0.0f;
    int32 m_chainKicks = 0;
    int32 m_ballsFired = 0;
    bool m_rocksThrown = false;
    bool m_diveCancel = false;
    bool m_parryEffectShown = false;
    /// The dive back has been pressed this flight.
    bool m_aiDiveBackUsed = false;
    /// Where he was the frame before, off the arena: his drift across.
    f32 m_aiLastX = 0.0f;
    bool m_aiHasLastX = false;
};
