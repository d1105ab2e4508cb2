#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/RoundTableArena.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class AttackData;
class DialogueManager;
class EnemyEntity;
class tbAnimComponent;
class tbGameCamera;
class tbLayerManager;
class tbSoundComponent;

/// The boss rush at the round table. Eight bosses sit at a long table; one after another each
/// leaves its seat and fights the players, in an order shuffled at construction. From the
/// second round on a platter slides onto the table; the rirozudo boss's round floods the arena
/// and the reaper boss's round blinks a platform layer in. After the eighth round the beaten
/// bosses hang in a chain under a spool, the players escape to the right (each damaging hit on
/// the arena's box drops one body) and the level ends. Entity type 130; an actor, not an enemy.
class BossRoundTable final : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 130;
    static constexpr int32 kSeatCount = 8;
    static constexpr int32 kChainSprites = 4;
    enum State : int32 {
        kState_Waiting = 0,
        kState_Intro = 1,
        kState_HeroDropsIn = 2,
        kState_KnockAway = 3,
        kState_SecondIntro = 4,
        kState_ArenaSetup = 5,
        kState_RoundStart = 6,
        kState_Round = 7,
        kState_RushWon = 8,
        kState_Descent = 9,
        kState_WindUp = 10,
        kState_HangDialogue = 11,
        kState_Escape = 12,
        kState_SecondDescent = 13,
        kState_EscapeDialogue = 14,
        kState_WalkOff = 15,
        kState_LevelEnd = 16,
    };
    /// The states the arena asks of a seat boss.
    enum SeatBossState : int32 { kBoss_Seated = 5, kBoss_RoundStart = 6, kBoss_Hanging = 7, kBoss_Fall = 8 };
    /// The first hero boss's own round-table states and its fight state.
    enum SpecialBossState : int32 {
        kSpecial_Walk = 1,
        kSpecial_Waiting = 10,
        kSpecial_DropIn = 11,
        kSpecial_KnockAway = 12
    };
    static constexpr int32 kSpecialBossType = 194;
    static constexpr int32 kAlchemistSeat = 2;
    static constexpr int32 kWaterSeat = 6, kReaperSeat = 4, kKelbunSeat = 7;
    static constexpr uint32 kSpecialLight = 0xfffcc038u;

    struct SeatRow {
        int32 type;
        f32 offsetX;
        uint32 light;
    };
    /// The platter that a round's start brings.
    struct PlatterChoice {
        int32 kind;
        bool coop;
    };

    BossRoundTable(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BossRoundTable() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateIntro(const f32 dt, DialogueManager& dialogue);
    void UpdateHeroDropsIn(DialogueManager& dialogue);
    void UpdateRoundStart(const f32 dt);
    void UpdateRound(const f32 dt);
    void UpdateDescent(const f32 dt, const int32 state);
    void UpdateWindUp(const f32 dt);
    void UpdateWalkOff();
    void OnExitState() override {}

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;

    /// Ends a boss's part after its round: its lightning flash, main sprite and combat core go;
    /// it is shown by its seat sprite alone.
    void RetireBoss(EnemyEntity* boss);
    /// Turns the players toward the seated boss whose voice speaks the current line.
    void FaceSpeaker();
    /// Places every body still on the chain; `withAlchemist` hangs the alchemist hero in the
    /// first hero boss's place.
    void UpdateChain(bool withAlchemist);

    // Pure rules, shared with the tests.
    static const SeatRow& GetSeatRow(int32 seat);
    /// The seat that holds the first hero boss: the alchemist's seat in the alchemist campaign.
    static int32 GetSpecialSeat(int32 campaign);
    /// The entity type the seat builds (the special seat builds the first hero boss).
    static int32 GetSeatType(int32 seat, int32 specialSeat);
    static uint32 GetSeatLight(int32 seat, int32 specialSeat);
    /// The shuffled fight order drawn from the engine's random stream.
    static void ShuffleFightOrder(int32 order[kSeatCount], int32 specialSeat);
    static PlatterChoice GetPlatter(int32 campaign, uint32 gameComplete, int32 round, bool coop);
    /// The seat whose boss speaks with `speaker`'s voice; -1 for none (or a campaign that turns
    /// no one).
    static int32 GetSpeakerSeat(int32 speaker, int32 campaign, int32 specialSeat);
    /// The water's height after a frame: rising for the water seat's round, else draining.
    static f32 StepWater(f32 y, bool rising, f32 dt);
    static bool IsWaterSettled(f32 y, bool rising);
    static constexpr f32 kWaterTop = 20.8f, kWaterRise = 10.0f, kWaterDrain = 14.0f;
    static constexpr f32 kBlinkInterval = 0.1f, kBlinkSettle = 0.8f;
    static constexpr f32 kRoundEndDelay = 2.0f;
    static constexpr f32 kDropStep = 2.4f, kDropRecovery = 15.0f;

    // What tests read.
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    int32 GetRound() const { return m_round; }
    const int32* GetFightOrder() const { return m_fightOrder; }
    EnemyEntity* GetBoss(int32 seat) const;
    bool IsBeaten(int32 seat) const { return seat >= 0 && seat < kSeatCount && m_beaten[seat] != 0; }
    int32 GetSpecialSeatIndex() const { return m_specialSeat; }
    bool IsIntroSeen() const { return m_introSeen != 0; }
    tbActor* GetPlatter() const { return m_platter.Get(); }
    int32 GetDroppedCount() const { return m_droppedCount; }
    f32 GetDropOffset() const { return m_dropOffset; }
    f32 GetChainTopOffset() const { return m_chainTopOffset; }
    bool IsEscapeOpen() const { return m_escape != 0; }
    const tbShape& GetArena() const { return m_arena; }
    tbAnimComponent* GetSpool() const { return m_spool; }
    tbAnimComponent* GetChainSprite(int32 k) const { return (k >= 0 && k < kChainSprites) ? m_chain[k] : nullptr; }
    f32 GetWaterOffset() const { return m_waterOffset.y; }
    bool IsReaperLayerShown() const { return m_reaperShown != 0; }
    const tbVector3& GetWobbleOffset(int32 seat) const { return m_wobbleOffset[seat]; }
    bool AreArenaWallsUp() const { return m_wallsUp; }

private:
    /// What the arena asks of the screen each frame while the players must not be hit.
    void ProtectPlayers();
    void UpdateEscape(f32 dt);
    void UpdateReactions(f32 dt);
    void UpdateWobble(f32 dt);
    void UpdatePlatter(f32 dt);
    void FollowPlatformLayer();
    void UpdateCameraMove(f32 dt);
    /// Blinks the reaper layer toward `wanted`; true once it has settled there.
    bool UpdateReaperBlink(bool wanted, f32 dt);
    void ApplyReaperLayer();
    void SetWaterOffset();
    void SetBodiesFilter(int32 layer, uint32 category, uint32 mask);
    void MoveBodies(int32 layer, f32 dy);
    void SpawnPlatter();
    void StartDescent(bool second);
    void EnterKnockAway();
    void EnterArenaSetup();
    void EnterRoundStart();
    void EnterRushWon();
    void EnterWindUp();
    void EnterHangDialogue();
    void MakeLowerChain();
    tbLayerManager* Layers() const;
    tbGameCamera* Camera() const;
    // The construction's steps, in order.
    void FindArenaLayers(tbEnv* env);
    void SwitchOffArena();
    void SeatBoss(tbEnv* env, int32 i, const tbShape& room, const tbVector3& position);
    void SetupArenaBox(tbEnv* env, const tbVector3& position);
    void MakeSpool(const tbShape& room);
    tbAnimComponent* MakeSpoolSprite(const char* sequence, const tbVector3& at);
    void PlaySound(int32 event);
    bool IsAlchemist() const;
    int32 CurrentSeat() const { return m_round < kSeatCount ? m_fightOrder[m_round] : -1; }
    EnemyEntity* CurrentBoss() const;
    EnemyEntity* SpecialBoss() const;
    tbShape RoomBounds() const;

    tbAnimComponent* m_spool = nullptr;
    tbAnimComponent* m_chain[kChainSprites] = {};
    uint8 m_escape = 0;
    tbActorRef m_specialBoss;
    tbActorRef m_platter;
    tbVector3 m_waterOffset;
    int32 m_waterLayer = -1;
    int32 m_platformLayer = -1;
    int32 m_waterBodies = -1;
    int32 m_upperPlatforms = -1;
    int32 m_lowerPlatforms = -1;
    int32 m_reaperLayer = -1;
    int32 m_round = 0;
    tbActorRef m_bosses[kSeatCount];
    uint8 m_beaten[kSeatCount] = {};
    int32 m_fightOrder[kSeatCount] = {};
    tbStateComponent m_state;
    tbVector3 m_home;
    int32 m_specialSeat = -1;
    int32 m_campaign = 0;
    int32 m_chainSegments = 0;
    f32 m_reaperBlinkTimer = 0.0f;
    uint8 m_reaperShown = 0;
    uint8 m_reaperOn = 0;
    uint8 m_introDialogueStarted = 0;
    uint8 m_introSeen = 0;
    uint8 m_reactionStarted = 0;
    f32 m_roundEndTimer = 0.0f;
    tbVector3 m_platterVelocity;
    tbVector3 m_platterAcceleration;
    tbShape m_arena;
    tbTween m_cameraTween;
    tbVector3 m_cameraFrom;
    tbVector3 m_cameraTo;
    CombatCore m_combat;
    int32 m_droppedCount = 0;
    f32 m_chainTopOffset = -1.6f;
    f32 m_dropOffset = 0.0f;
    tbSoundComponent* m_sound = nullptr;
    uint8 m_sinkDone = 0;
    tbVector3 m_seatSpriteOffset[kSeatCount];
    tbVector3 m_wobbleOffset[kSeatCount];
    tbCameraShakeRandom m_wobbleShake[kSeatCount];
    f32 m_wobbleTimer[kSeatCount] = {};
    uint8 m_wobbleFlag[kSeatCount] = {};
    f32 m_reactionTimer[kSeatCount] = {};
    f32 m_dialogueRunTime = 0.0f;
    /// Set from the rush won until the escape: the players take no hits.
    bool m_protectPlayers = false;
    bool m_wallsUp = false;
};
