#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class DialogueManager;
class Projectile;
class ZovaVuvavaruvGryphon;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// The armoured king fought at the end of the king campaign's first world (entity type 286).
/// He sits on his throne without armour, talks, summons his armour, which iron knights carry in,
/// jumps into it and closes the arena door. Armoured, he walks and stamps, throws his two maces,
/// swings his staff, shoulder-bashes into the walls, jumps three times ending in a ground-pound,
/// covers his head when a hero keeps bouncing on it, and at 40 % health leaps aside and summons
/// a fire gryphon. Beaten, his armour bursts, his crown flies off, and he escapes on a gryphon
/// while player 0 rides a second one. At the boss round table he is beaten without dying.
class ZovaVuvavaruvBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 286;
    static constexpr int32 kJousterTypeKey = 358;
    static constexpr const char* kThroneBundle = "NPCs/zovaZVK.anb";
    static constexpr const char* kArmourBundle = "enemies/zovaVuvavaruv.anb";
    static constexpr const char* kPiecesBundle = "enemies/armorPieces.anb";
    static constexpr const char* kMaceBundle = "enemies/ironRuzezeMace.anb";
    static constexpr const char* kIntroKey = "KP_BossIntro_01";
    static constexpr const char* kOutroKey = "KP_BossOutro_01";
    static constexpr const char* kGuestKey = "RoundTableNPC_ZVK";
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr f32 kRageFraction = 0.4f;
    static constexpr f32 kDoorDrop = -6.4f;
    static constexpr f32 kSkipIntroDrop = 1.6f;
    static constexpr int32 kPieceCount = 7;
    static constexpr int32 kMaceCount = 2;
    static constexpr uint32 kFirstThrowOdds = 7;
    static constexpr f32 kStaffFirstWait = 7.5f, kStaffCooldown = 12.0f, kStaffReach = 13.6f;
    static constexpr f32 kStompWindow = 3.0f;
    static constexpr f32 kEscapeTime = 8.0f;

    static const AttackDef kTouchAttack;
    static const AttackDef kStaffAttack;

    enum State : int32 {
        kState_Idle = 1,
        kState_Killed = 4,
        kState_TableStart = 6,
        kState_TableReturn = 7,
        kState_TableFling = 8,
        kState_TableGuest = 9,
        kState_Throne = 16,
        kState_Summon = 17,
        kState_JumpIntoArmour = 18,
        kState_FirstWave = 19,
        kState_SecondWave = 20,
        kState_ArmourStand = 21,
        kState_Drop = 22,
        kState_TableJumpIn = 23,
        kState_TableFall = 24,
        kState_FightStart = 25,
        kState_BashWindUp = 26,
        kState_ShoulderBash = 27,
        kState_WallHit = 28,
        kState_CoverHead = 29,
        kState_MaceThrow = 30,
        kState_Staff = 31,
        kState_Rage = 32,
        kState_GryphonSummon = 33,
        kState_JumpWindUp = 34,
        kState_Walk = 35,
        kState_Jump = 36,
        kState_Fall = 37,
        kState_BigJump = 38,
        kState_Hang = 39,
        kState_SlamFall = 40,
        kState_Land = 41,
        kState_Defeated = 42,
        kState_AfterDeath = 43,
        kState_TableFlung = 44,
        kState_TableFallToPose = 45,
        kState_DeathFall = 46,
        kState_OutroTalk = 47,
        kState_Escape = 48,
        kState_LevelEnd = 49,
        kState_End = 50,
    };

    /// One carried piece of the armour summon: an armour part or an iron knight with its hand.
    struct ArmorPiece {
        tbAnimComponent* anim = nullptr;
        tbAnimComponent* hand = nullptr;
        tbTween tween;
        tbVector3 start, end;
    };

    // --- Rules, as tests read them -------------------------------------------------------------
    /// The throw roll at a footstep: true when it throws; otherwise the odds shrink by one.
    static bool RollsThrow(uint32 roll, uint32* odds);
    /// Where the beaten king goes once the celebrations are over: the level ends in a challenge,
    /// on a replay and in the demo, the round table keeps him hanging, else he talks and escapes.
    static int32 AfterDeathState(bool challenge, bool replay, bool roundTable, bool demo);
    /// The longest walk before the bash (1 s after three throws, else 4 s).
    static f32 WalkLimit(uint32 throwCount);
    /// The rage leap is due at this health fraction.
    static bool IsRageDue(f32 healthFraction, bool gryphonSummoned);
    /// The armour's answer to a hit on box `slot` by an attacker of `attackerKey`.
    static uint32 ArmourHitFlags(uint8 slot, int32 attackerKey, bool ignoreFlag, uint32 enemyFlags);

    ZovaVuvavaruvBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ZovaVuvavaruvBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What tests read.
    bool SkipsIntro() const { return m_skipIntro; }
    bool IsDead() const { return m_dead; }
    bool IsGryphonSummoned() const { return m_gryphonSummoned; }
    bool IsRaging() const { return m_rage; }
    bool WillThrowFast() const { return m_throwFast; }
    uint32 GetThrowOdds() const { return m_throwOdds; }
    uint32 GetThrowCount() const { return m_throwCount; }
    uint32 GetWalkCount() const { return m_walkCount; }
    uint32 GetJumpCount() const { return m_jumpCount; }
    uint32 GetStompHits() const { return m_stompHits; }
    f32 GetStompWindow() const { return m_stompWindow; }
    f32 GetStaffCooldown() const { return m_staffCooldown; }
    f32 GetThroneLayerValue() const { return m_throneLayerValue; }
    f32 GetAnimLayerValue() const { return m_animLayerValue; }
    const tbVector3& GetDoorOffset() const { return m_doorOffset; }
    const ArmorPiece* GetPiece(int32 i) const;
    Projectile* GetMace(int32 i) const;
    ZovaVuvavaruvGryphon* GetGryphon() const;
    bool IsKingMounted() const { return m_zovaMounted; }
    bool IsPlayerMounted() const { return m_playerMounted; }
    f32 HealthFraction() const;

    // Moves as the fight's decisions make them; tests call them to stage a case.
    bool TryCoverHead();
    bool CanStaffAttack();
    void ChooseNextMove(int32 kind);
    void SpawnMaces();
    void ThrowMaces();

private:
    // Helpers.
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool Playing(const char* name) const;
    bool FrameHasBool(const char* node) const;
    void Shake(f32 magnitude, f32 seconds);
    void Music(int32 track);
    void StopMusic();
    void PlaceAt(const tbVector3& p);
    void SetAttack(const AttackDef& def);
    void SetAnimLayerValue(f32 value);
    void ApplyDoorOffset();
    void AddMovementX(f32 x);
    f32 ViewHalfWidth() const;
    bool InRoundTable() const { return SuppressesDrops(); }
    void SetAnimDepth(tbAnimComponent* anim, f32 z);

    // Fight.
    void EnterFightStart();
    void EnterFight(int32 state);
    void EnterStaff();
    void EnterWalk(f32 healthFraction);
    void EnterJump(int32 state);
    void EnterLand();
    void UpdateFight(int32 state);
    void UpdateIdle(f32 t, f32 healthFraction);
    void UpdateCoverHead(f32 t, f32 healthFraction);
    void UpdateStaff(bool frameChanged, f32 dt);
    void UpdateGryphonSummon(f32 t);
    void UpdateWalk(f32 dt, f32 healthFraction, bool frameChanged);
    void UpdateLand();
    void ExitFight(int32 state);
    void UpdateBigJump();
    void EnterDeath();
    void EnterDeathFall();
    void UpdateAfterDeath();

    // Scenes.
    static bool IsSceneState(int32 state);
    void EnterScene(int32 state);
    void EnterIntroScene(int32 state);
    void EnterTableScene(int32 state);
    void UpdateScene(int32 state);
    void MakePieces();
    void UpdatePieces(int32 first, int32 last);
    void HidePieces(int32 first, int32 last);
    void WalkPieceOut(int32 i, f32 seconds);
    void SpawnPoofs(int32 state);
    void UpdateEscape();
    void UpdateThrone(f32 t, f32 dt, DialogueManager& dialogue);
    void UpdateSummon(f32 t);
    void UpdateJumpIntoArmour(int32 state);
    void UpdateFirstWave(int32 state, f32 t);
    void UpdateSecondWave(int32 state, f32 dt);
    void UpdateArmourStand(f32 t, f32 dt);
    void ArrangePlayersForOutro();

    bool m_gryphonSummoned = false;
    int32 m_throneLayer = -1;
    tbShape m_roomShape;
    f32 m_throneLayerValue = 0.0f;
    /// The value the sitting king's sprite shares with the throne layer's tiles.
    f32 m_animLayerValue = 0.0f;
    tbTween m_throneFadeTween;
    tbTween m_moveTween;
    tbTween m_riseTween;
    tbVector3 m_jumpStart;
    tbVector3 m_jumpTarget;
    bool m_dead = false;
    uint32 m_jumpCount = 0;
    bool m_longIdle = false;
    BossDeathFlash m_deathFlash;
    bool m_introDialogueShown = false;
    bool m_skipIntro = false;
    LightningFlashComponent m_lightningFlash;
    tbVector3 m_doorOffset;
    f32 m_walkTime = 0.0f;
    uint32 m_walkCount = 0;
    uint32 m_throwOdds = kFirstThrowOdds;
    uint32 m_throwCount = 0;
    f32 m_stompWindow = 0.0f;
    uint32 m_stompHits = 0;
    tbVector3 m_savedAnimOffset;
    f32 m_staffCooldown = 0.0f;
    int32 m_lastMove = kState_Walk;
    bool m_rage = false;
    bool m_throwFast = false;
    /// Watched: a gryphon shot down or removed is never read again.
    tbActorRef m_gryphon;
    /// The seven records; their anims are owned by the component list, not by the records.
    ArmorPiece* m_armorPieces = nullptr;
    bool m_zovaMounted = false;
    bool m_playerMounted = false;
    bool m_escortsMade[2] = {false, false};
    /// Watched maces held for a throw (a slot is cleared when thrown).
    tbActorRef m_maces[kMaceCount];
    tbAnimComponent* m_arenaAnim = nullptr;
};
