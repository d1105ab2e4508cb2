#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class LightningFlashComponent;
class PaletteFlashComponent;
class tbAnimComponent;
class tbAnimInstanced;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbShape;
class tbSpawnPoint;

/// Every square block of the levels that heroes dig, strike, pop, burn or stand on. Its kind
/// (0 to 23) picks its bundle, its answers to attacks and what its states do; its variant is
/// big (0) or small (1). Levels place them through the entity factory; bosses and enemies make
/// them at run time, some as falling physics characters (dynamic mode) and some drawn through
/// a shared instanced renderer. A broken block is gone for the visit, or forms again in place
/// after its respawn time.
class BlockObject : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    enum Kind : int32 {
        kKind_Dirt = 0,
        kKind_Bomb = 1,
        kKind_Obsidian = 2,
        kKind_DoubleDig = 3,
        kKind_Puyo = 4,
        kKind_Sand = 5,
        kKind_WizardDirt = 6,
        kKind_Bubble = 7,
        kKind_Devove = 8,
        kKind_DevoveDark = 9,
        /// A devove block only attacks without a player strike.
        kKind_DevoveGuarded = 10,
        kKind_Hesmalin = 11,
        kKind_HesmalinEX = 12,
        kKind_Tower = 13,
        kKind_OneWay = 14,
        kKind_Devedid = 15,
        kKind_Slash = 16,
        kKind_Goo = 17,
        kKind_HawfelGoo = 18,
        kKind_TowerBoss = 19,
        kKind_TowerNoClimb = 20,
        kKind_Leaf = 21,
        kKind_Hot = 22,
        kKind_Mud = 23,
        kKindCount = 24,
    };
    enum Variant : int32 { kVariant_Big = 0, kVariant_Small = 1 };
    enum State : int32 {
        kState_Solid = 0,
        kState_GooSplash = 1,
        kState_Cracked = 2,
        kState_Break = 3,
        kState_Tremble = 4,
        kState_Fall = 5,
        kState_FallAway = 6,
        kState_Form = 7,
        kState_Ignite = 8,
        kState_Burning = 9,
        kState_FireOut = 10,
        kState_Reform = 11,
        kState_Gone = 12,
    };
    enum DynamicMode : uint32 {
        kDynamic_FastFall = 0x1,
        kDynamic_Armed = 0x2,
        kDynamic_Launched = 0x4,
        kDynamic_LandingSound = 0x8,
    };
    /// The one-way block's "DIR".
    enum Direction : int32 { kDir_Default = 0, kDir_Up = 1, kDir_Left = 3, kDir_Right = 4 };
    enum BreakCause : int32 { kBreak_None = 0, kBreak_Hit = 1, kBreak_DevoveBlast = 2 };
    enum CustomFlag : uint32 { kCustom_BurstBox = 0x2 };

    // Type keys other than the creating entity type.
    static constexpr int32 kTypeKey_Hesmalin = 313;
    static constexpr int32 kTypeKey_Goo = 262;
    static constexpr int32 kTypeKey_Hot = 342;

    // Physics categories.
    static constexpr uint32 kCategory_Block = kPhysCategory_Block;
    static constexpr uint32 kCategory_Goo = kPhysCategory_Goo;
    static constexpr uint32 kCategory_Hot = kPhysCategory_Hot;
    static constexpr uint32 kCategory_NoClimb = kPhysCategory_NoClimb;
    static constexpr uint32 kCategory_Mud = kPhysCategory_Mud;
    static constexpr uint32 kCategory_Dynamic = kPhysCategory_MovingLayer | kPhysCategory_Block;
    static constexpr uint32 kMask_Dynamic = kPhysMask_Solid;
    /// What keeps a block waiting to re-form while it overlaps its place.
    static constexpr uint32 kCategory_Occupant = kPhysCategory_Platform | kPhysCategory_Player | kPhysCategory_Enemy;

    // Sound events.
    static constexpr int32 kSound_Crack = 114;
    static constexpr int32 kSound_Land = 115;
    static constexpr int32 kSound_PuyoLoop = 118;
    static constexpr int32 kSound_PuyoLoopEnd = 119;
    static constexpr int32 kSound_MoneyPoof = 112;
    static constexpr int32 kSound_DevoveBurst = 295;
    static constexpr int32 kSound_DevoveBurst2 = 172;
    static constexpr int32 kSound_Reform = 581;

    /// The attack definitions the blocks use.
    static const AttackDef kPuyoBurstAttack;
    static const AttackDef kHotAttack;
    static const AttackDef kDynamicAttack;
    static const AttackDef kDevoveAttack;

    struct Def {
        int32 kind = 0;
        int32 variant = 0;
        uint32 dynamicMode = 0;
        tbAnimInstanced* instanced = nullptr;
    };
    /// `instanced` (not owned) draws the block as one of its instances; null for its own sprite.
    BlockObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);
    ~BlockObject() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    /// State 3 unless already breaking; with `onlyFromIdle` only from states 0 and 1.
    void RequestBreak(bool onlyFromIdle);
    /// Only while armed for a launch: the body takes the velocity and the block is launched.
    void Launch(f32 vx, f32 vy, f32 vz);
    bool HasAgedOneSecond() const { return GetClock() > 1.0f; }
    bool IsBreaking() const { return m_state.GetState() == kState_Break; }
    bool IsBreakPending() const { return m_state.IsStatePending() && m_state.GetPendingState() == kState_Break; }
    bool IsForming() const { return m_state.GetState() == kState_Form; }
    bool IsBurning() const;
    void Form() { m_state.SetState(kState_Form); }
    void FinishFormFalling();
    void FinishFormBreaking();
    void Extinguish();
    /// True deletes the body; false makes the static box again when it is missing.
    void SetIntangible(bool intangible);
    void MoveBy(f32 dx, f32 dy, f32 dz);
    f32 GetTopY() const;

    void ConvertToGoo();
    void ConvertToHot();
    /// Every hot block in state 0 that overlaps this one turns into goo.
    void SpreadGoo();

    static bool IsBlockType(int32 typeKey);
    static const char* GetAnimPath(int32 kind, int32 variant);
    /// The per-kind break sound, once per kind per frame; the puyo block's loop instead: without
    /// `stop` it raises the loop count (starting the loop), with `stop` it lowers it and ends the
    /// loop at 0. The count never goes below 0.
    static void PlayKindSound(int32 kind, tbSoundComponent* sound, bool stop);
    static int32 GetPuyoLoopCount() { return s_puyoLoopCount; }
    /// For tests and level restarts: no puyo loop share is open.
    static void ResetPuyoLoopCount() { s_puyoLoopCount = 0; }

    int32 GetKind() const { return m_kind; }
    int32 GetVariant() const { return m_variant; }
    int32 GetState() const { return m_state.GetState(); }
    const tbStateComponent& GetStateComponent() const { return m_state; }
    uint32 GetDynamicMode() const { return m_dynamicMode; }
    int32 GetBreakCause() const { return m_breakCause; }
    int32 GetDirection() const { return m_direction; }
    f32 GetRespawnTime() const { return m_respawnTime; }
    uint32 GetCustomFlags() const { return m_customFlags; }
    const tbVector3& GetHitDirection() const { return m_hitDirection; }
    void SetFloorHeight(f32 y) { m_floorHeight = y; }
    f32 GetFloorHeight() const { return m_floorHeight; }
    tbActor* GetRider() const { return m_rider.Get(); }
    bool HasPuyoShare() const { return m_puyoShare; }
    bool IsCooled() const { return m_cooled; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbAnimComponent* GetFireAnim() const { return m_pFireAnim; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    tbPhysicsComponentBox2D* GetSensor() const { return m_pSensor; }
    CombatCore* GetCombat() const { return m_pCombat; }
    tbAnimInstanced* GetInstanced() const { return m_pInstanced; }
    PaletteFlashComponent* GetPaletteFlash() const { return m_pPaletteFlash; }
    /// Half extents of the variant.
    tbVector3 GetHalfExtents() const;

private:
private:
    /// The hit rules every kind shares, and the few kinds' own that come first; false when the
    /// kind's own rules decide.
    bool AnswersBeforeKind(const AttackData& attack, uint32* answer);
    /// The dug kinds: dirt, sand, the bosses' blocks, goo and leaves.
    uint32 GetDugHitFlags(const AttackData& attack) const;
    uint32 GetOneWayHitFlags(const AttackData& attack) const;
    /// The alchemist's blocks, big and small.
    uint32 GetDevoveHitFlags(const AttackData& attack);
    bool IsDevove() const { return m_kind >= kKind_Devove && m_kind <= kKind_DevoveGuarded; }
    bool IsBigDevove() const { return IsDevove() && m_variant == kVariant_Big; }
    bool IsHesmalin() const { return m_kind >= kKind_Hesmalin && m_kind <= kKind_Tower; }
    bool IsGoo() const { return m_kind == kKind_Goo || m_kind == kKind_HawfelGoo; }
    bool IsCharacterBody() const;
    /// Made by a boss without a spawn point: the blocks that burst purple.
    bool IsBossMade() const;
    void CreateSprite(const tbVector3& position);
    void CreateBody(const tbVector3& position);
    void CreateStaticBody();
    void PlayIdle();
    void SetCoolPalette();
    void SetOpaque(bool opaque);
    void SetSpriteOffset(f32 x, f32 y);
    void EnterBreak();
    void EnterSolid(tbPhysicsCharacterBox2D* character);
    void EnterForm();
    void EnterIgnite();
    void EnterReform();
    void UpdateDynamic();
    void UpdateSolid();
    void UpdateHot();
    void UpdateShake();
    /// Plays out the break: the big block's attack calms, a burst box bursts, a bubble stops colliding.
    void UpdateBreak();
    /// Falls until it lands on the level or a platform, or starts falling away.
    void UpdateFall(tbPhysicsCharacterBox2D* character);
    void UpdateFallAway(tbPhysicsCharacterBox2D* character);
    /// After the respawn time the block forms again where nothing stands in its place.
    void UpdateGone();
    void StopColliding();
    /// The block's own break sound, with its share of the puyo loop.
    void StartBreakSound();
    void EndPuyoShare();
    void ReleaseShadowKids();
    void BuildBurstBox();
    void LeaveInstanced();
    bool IsPuyoBurstFrame() const;

    tbAnimComponent* m_pFireAnim = nullptr;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    tbSoundComponent* m_pSound = nullptr;
    uint32 m_dynamicMode;
    tbAnimComponent* m_pAnim = nullptr;
    tbAnimInstanced* m_pInstanced;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pSensor = nullptr;
    CombatCore* m_pCombat = nullptr;
    int32 m_kind;
    int32 m_variant;
    int32 m_breakCause = kBreak_None;
    f32 m_floorHeight = 0.0f;
    LightningFlashComponent* m_pFlash = nullptr;
    tbVector3 m_hitDirection;
    int32 m_direction = kDir_Default;
    PaletteFlashComponent* m_pPaletteFlash = nullptr;
    f32 m_respawnTime = 0.0f;
    uint32 m_customFlags = 0;
    tbActorRef m_rider;
    /// Made without a spawn point.
    bool m_madeAtRunTime;
    /// This block holds one count of the puyo loop.
    bool m_puyoShare = false;
    /// A hot block cooled by water.
    bool m_cooled = false;
    /// How long an obsidian block has been off the ground.
    f32 m_airTime = 0.0f;
    /// The attack box of a dynamic block follows its defence box.
    tbShape* m_pDynamicAttackBox = nullptr;
    int32 m_instance = -1;

    static int32 s_puyoLoopCount;
};
