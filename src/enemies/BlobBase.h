#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"

class tbSpawnPoint;

/// What the small and the big blob share: the normal and burning kinds with their palettes and
/// sequence pairs, the screen list that gas burners and belts walk, the keys both read, and one
/// timed move choice whose rows are data (the big blob runs it at half the timers).
class BlobBase : public EnemyEntity {
public:
    enum BlobType : int32 { kBlobType_Normal = 0, kBlobType_Flame = 2 };
    enum : int32 {
        kState_Idle = 1,
        kState_Hop = EnemyEntity::kState_FirstOwn,
        kState_Wander,
        kState_Approach,
        kState_Dash,
        kState_Grow,
    };
    /// The session flag that makes every blob's moves follow the fixed cycle.
    static constexpr int32 kPatternFlag = 266;
    /// Fixtures of this category (goo) put a burning blob out.
    static constexpr uint32 kGooCategory = kPhysCategory_Goo;
    static constexpr int32 kLavaDropTypeKey = 65;
    /// Horizontal reach within which a blob reacts to its target.
    static constexpr f32 kReactRange = 14.0f;
    /// Both blobs' body and combat set-up.
    static constexpr uint32 kBlobCategory = kPhysCategory_GooRider | kPhysCategory_Presser, kBlobPriority = 0;
    static constexpr uint32 kBlobDefenseMask = 3, kBlobAttackMask = 0x401;
    static constexpr f32 kBlobSpriteDepth = 2.0f;

    /// A kind's looks: the palette of each kind and the sequence pairs (normal, burning) that
    /// swap when the kind changes; the first pair is the idle.
    struct Look {
        uint16 normalPalette, flamePalette;
        const char* pairs[3][2];
        int32 pairCount;
        /// Every move timer is multiplied by it.
        f32 timerScale;
        gkEnv::Registry registry;
    };

    ~BlobBase() override;

    /// A normal blob catches fire (a gas burner's flame).
    void Ignite();
    /// A burning blob goes out with a hiss (a water belt).
    void Extinguish();
    /// Back to the normal kind, silently, whatever the kind was.
    void Douse();
    void SetNormal() { Douse(); }
    bool IsFlame() const { return m_blobType == kBlobType_Flame; }
    int32 GetBlobType() const { return m_blobType; }
    bool RidesConveyors() const { return m_ridesConveyors; }
    bool HopsMuch() const { return m_hopMuch; }
    /// The world box of the defence shape's first box; an empty shape without one.
    tbShape GetDefenseBox() const;
    const char* GetIdleSequenceName() const { return m_look.pairs[0][IsFlame() ? 1 : 0]; }
    /// The palette of its kind, which the sprite shows outside hurt flashes.
    uint16 GetKindPalette() const { return IsFlame() ? m_look.flamePalette : m_look.normalPalette; }

    /// Once the move timer has run out: draws a move from the table, restarts the timer and
    /// requests the move's state; true when it requested one.
    bool ChooseMove();
    f32 GetMoveTimer() const { return m_moveTimer; }
    void SetMoveTimer(f32 seconds) { m_moveTimer = seconds; }
    bool IsPatternMode() const { return m_patternMode; }

    /// A burning blob whose blow lands on a watery target goes out.
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

protected:
    BlobBase(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 type, const Look& look);

    /// TYPE, NOCONVEYER and HOPMUCH.
    void ReadBlobKeys(const tbSpawnPoint& point);
    /// The kind's palette on the enemy and its sprite; the first `pairs` sequence pairs swap to
    /// the kind without restarting.
    void ApplyKind(int32 type, int32 pairs);
    void ApplyPalette();
    /// The idle sequence of the kind at `speed`: only the speed changes when it already plays.
    void PlayIdle(f32 speed);
    /// From the pattern flag on: the fixed cycle, its first choice after `firstChoice` seconds.
    void StartPatternIfSet(f32 firstChoice);
    void TickMoveTimer(f32 dt);
    /// The burning blob's body touched goo during the last step.
    bool TouchedGoo() const;
    /// Another body's touch, which a blob's body turns aside: a blow from a shape of the solid
    /// mask bit that is no explosion and does not carry the flag that gets through.
    static bool IsBodyTouch(const AttackData& attack);
    /// A lava drop's touch lights a normal blob; only the first `pairs` sequences swap.
    void CatchLava(const AttackData& attack, int32 pairs);
    /// A draw in 0 .. 1.
    static f32 Roll();
    /// The idle state's reaction: a choice when the target is near (at once after
    /// construction, then every 2.5 s), a wander once the timer has run out, a hop with HOPMUCH.
    void UpdateIdle();

    int32 m_blobType = kBlobType_Normal;
    f32 m_moveTimer = 0.0f;
    bool m_patternMode = false;
    int32 m_patternStep = 0;
    bool m_ridesConveyors = true;
    bool m_hopMuch = false;

private:
    /// Its payload is the BlobBase: walkers take `ForEach<BlobBase>`.
    tbListNode m_blobListNode;
    const Look& m_look;
};
