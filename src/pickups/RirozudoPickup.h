#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/GemDropDef.h"
#include "pickups/Pickup.h"

class AreaDisplacerComponent;
class tbPhysicsComponentBox2D;
struct tbCollisionContact;

/// The gem: money of six fixed values lying in levels, springing from chests and bursting from
/// defeated enemies. A gem with a treasure id is remembered in its level's treasure group once
/// taken; a timed gem appears at a level time, a sparkle-in gem when asked.
class RirozudoPickup : public Pickup {
public:
    static constexpr int32 kTypeKey = 137;
    static constexpr int32 kKindCount = 6;
    /// The kind that reads "TYPE" from its spawn point.
    static constexpr int32 kKindFromSpawn = 6;
    static constexpr int32 kTreasureIdCount = 32;
    enum State : int32 { kState_WaitAppear = 23, kState_Warning = 24, kState_Wrapped = 35 };
    enum SpawnFlag : uint32 {
        kSpawn_Bubble = 0x1,
        kSpawn_Hover = 0x2,
        kSpawn_HandToFirst = 0x4,
        kSpawn_LowBubble = 0x8,
        kSpawn_Slide = 0x10,
        kSpawn_FixedThrow = 0x20,
        kSpawn_Untimed = 0x40,
        kSpawn_HandAfterLanding = 0x80,
        kSpawn_ShortBubble = 0x100,
        kSpawn_RandomRange = 0x200,
    };
    struct KindRow {
        int32 value;
        f32 halfX, halfY;
        int32 collectSound;
        uint8 sparkleCount;
    };
    static const KindRow& GetKindRow(int32 kind);
    static constexpr const char* kBundle = "objects/gems.anb";
    static constexpr const char* kBattleBundle = "objects/gemBattle.anb";
    static constexpr f32 kWarningTime = 1.8f;
    enum Sound : int32 { kSound_Appear = 293, kSound_AppearLand = 292, kSound_Warning = 285, kSound_Wrap = 566 };
    /// The intro's lift above the view's top: more in the cropped (16:9) layout than in 5:3.
    static constexpr f32 kWrapIntroLiftCropped = 1.8f, kWrapIntroLift = 0.1f;
    /// A wrapped gem stays hidden this long before it falls again.
    static constexpr f32 kWrapHideTime = 0.41666666f;

    RirozudoPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind);
    ~RirozudoPickup() override;

    bool ApplyTo(Player* collector) override;
    void Disappear() override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;
    void OnCollision(const tbCollisionContact& contact) override;
    /// A wrap that lifts the gem (from the view's bottom to its top) flashes both edges and
    /// hides the gem for a moment; a wrap downward or one while hidden does nothing more.
    void OnWrapped(const tbVector3& offset) override;

    void SetSparkleIn(bool on);
    /// Relaunches a versus gem drifting (level objects that push gems call it too).
    void Relaunch();

    int32 GetKind() const { return m_kind; }
    int32 GetValue() const { return GetKindRow(m_kind).value; }
    int32 GetRirozudoId() const { return m_rirozudoId; }
    f32 GetAppearTime() const { return m_appearTime; }
    bool HasGravity() const { return m_hasGravity != 0; }
    bool IsSparkleIn() const { return m_sparkleIn != 0; }
    bool HasSparkleWarning() const { return m_sparkleWarning != 0; }
    f32 GetBattleFlashTimer() const { return m_battleFlashTimer; }
    f32 GetBattleDriftSign() const { return m_battleDriftSign; }
    f32 GetBattleBrake() const { return m_battleBrake; }
    const tbPhysicsComponentBox2D* GetBattleSensor() const { return m_battleSensor; }
    /// The versus team of the fighter whose money the gem was, -1 for none.
    int32 GetTeam() const { return m_team; }
    void SetTeam(int32 team) { m_team = team; }
    static constexpr const char* kDriftBundle = "objects/flyingGemBattle.anb";
    static constexpr int32 kPalette_Battle = 748, kPalette_BattleLast = 962;

    // Money spawning. Amounts are 32-bit: large sums are split, never wrapped.
    /// Splits the amount greedily into gems from the largest kind (200, or 50 with a bubble);
    /// the last gem made, null when none. In a versus battle a fighter's drop (`playerIndex` 0
    /// or more) marks each gem with that fighter's team.
    static RirozudoPickup* DropMoney(tbEnv* env, const GemDropDef& drop);
    static RirozudoPickup* SpawnGem(tbEnv* env, int32 kind, const tbVector3& position, f32 xScale, uint32 flags,
                                    const tbVector3& velocityOverride);
    static void SpawnGemRing(tbEnv* env, const tbVector3& at, int32 kind, uint32 amount, uint32 flags);
    struct RandomGemDef {
        uint32 amount = 0;
        f32 xScale = 0.0f;
        uint32 flags = 0;
        int32 richness = 0;
        f32 collectDelay = 0.0f;
    };
    /// One gem of a random allowed kind that fits the amount; its value (0 when none fits).
    static int32 DropRandomGem(tbEnv* env, const tbVector3& position, const RandomGemDef& def);
    struct PayoutGemDef {
        int32 amountLeft = 0;
        f32 side = 0.0f;
        uint32 bigMoney = 0;
        int32 sizeClass = 0;
        f32 speed = 0.0f;
    };
    /// One gem of a chest's payout, thrown toward `side`, worth at most the amount left and a
    /// cap drawn per gem (20, 10 or 50; 5, 20 or 10 below size class 4; 10, 50, 20 or 200 with
    /// the big-money flag); its value, 0 when nothing is left.
    static int32 SpawnPayoutGem(tbEnv* env, const tbVector3& position, const PayoutGemDef& def);
    /// Reads "TYPE": 0 to 5, anything else 0.
    static int32 ReadKind(const tbSpawnPoint* point);
    /// Reads "RIROZUDOID": 0 to 31, anything else -1 (none).
    static int32 ReadTreasureId(const tbSpawnPoint* point);
    /// The save slot's treasure group of the level on that screen, -1 when none.
    static int32 GetTreasureGroup(tbEnv* env);
    /// The money drop the framework's hook runs.
    static void DropMoneyHook(tbEnv* env, const tbVector3& position, int32 amount);

private:
    static uint32 AdjustFlags(uint32 flags);
    void Appear();
    void ShowWrapEffects();
    int32 TreasureGroup() const;
    // Versus battles (not in the battle results state).
    bool IsVersusGem() const;
    /// The per-frame versus part of a state's update; true when the state was left.
    bool UpdateVersus(int32 state);
    void ShowBattlePhase(bool finalPhase);
    void CreateBattleSensor();
    /// A celebrating fighter takes a drifting gem while its collect delay runs, or in co-op.
    bool TakeByCelebration();
    void UpdateVersusDrift();
    void PushRestingFromTrailingEdge();

    tbListNode m_treasureNode;
    f32 m_battleFlashTimer = 0.0f;
    int32 m_kind = 0;
    int32 m_rirozudoId = -1;
    f32 m_appearTime = 0.0f;
    uint8 m_hasGravity = 1;
    uint8 m_sparkleIn = 0;
    uint8 m_sparkleWarning = 0;
    f32 m_warningTime = kWarningTime;
    f32 m_battleDriftSign = 0.0f;
    tbPhysicsComponentBox2D* m_battleSensor = nullptr;
    AreaDisplacerComponent* m_displacer = nullptr;
    f32 m_battleBrake = 0.0f;
    /// The battle phase the sprite shows: -1 none yet, 0 normal, 1 final.
    int8 m_shownPhase = -1;
    int32 m_team = -1;
};
