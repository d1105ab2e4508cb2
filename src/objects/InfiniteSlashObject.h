#pragma once

#include <string>

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/WaterSurfaceFloat.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class WaterListener;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A lantern hanging in the air that heroes strike in mid-air: free or on a chain it swings
/// like a pendulum, on water it floats and sways, it can be coated in goo, and a breakable one
/// cracks in three hits and drops a burning flame. A hit of the reaper's dash slash arms a named
/// platform for a moment. Entity type 246.
class InfiniteSlashObject : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 246;
    static constexpr int32 kMaxLinks = 20;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kChainShort = 0.5f;
    static constexpr f32 kDefaultSeparation = 0.6f;
    static constexpr f32 kDefaultHeight = 3.0f;
    static constexpr f32 kDefaultWidth = 5.0f;
    static constexpr f32 kDefaultSwingHeight = 0.5f;
    static constexpr f32 kDefaultHalfCycle = 1.5f;
    static constexpr f32 kDefaultPatrolTime = 8.0f;
    static constexpr f32 kAngledLow = 4.24115f;
    static constexpr f32 kAngledHigh = 5.183628f;
    static constexpr uint32 kCheatPlatformFlag = 0x200000;
    static constexpr f32 kCheatPlatformTime = 0.2f;
    static constexpr int32 kProgressBit_Unbreakable = 21;

    static constexpr const char* kBundle = "objects/infiniteSlashLantern.anb";
    static constexpr const char* kCrackedBundle = "objects/infiniteSlashLanternCracked.anb";
    static constexpr const char* kWaterBundle = "objects/infiniteSlashLanternWater.anb";
    static constexpr const char* kKingWaterBundle = "objects/bashLanternWater.anb";
    static constexpr const char* kBashBundle = "objects/bashLantern.anb";
    static constexpr const char* kGooBundle = "objects/infiniteSlashLanternGoo.anb";

    enum State : int32 { kState_Idle = 0, kState_Hit = 1, kState_Broken = 2 };
    enum Sound : int32 { kSound_Hit = 801, kSound_Break = 151 };

    /// The links of a chain of that length (units) and spacing: one more than the spacings that
    /// fit below the top tile, never fewer than one nor more than the anims there are. A spacing
    /// of 0 or less keeps the default.
    static int32 CountChainLinks(f32 chainLength, f32 separation);
    /// Where link i of n sits between the lantern (0) and the chain top (1); a single link hangs
    /// at the top.
    static f32 LinkFraction(int32 i, int32 n);
    /// More than 27 degrees from straight down.
    static bool IsAngled(f32 angle);
    /// The palette of a cracked lantern by the save slot's progress bits.
    static int32 CrackedPalette(uint64 progressFlags, bool broken);
    /// The four names by hero: idle, idle angled, hit, hit angled.
    static const char* const* AnimNames(uint32 heroType);

    InfiniteSlashObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);
    ~InfiniteSlashObject() override;

    void OffsetStoredPositions(const tbVector3& offset) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32 flags, const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    /// The giant acolyte arena's lanterns leave once the camera has passed them while the
    /// arena runs.
    void MarkForArena() { m_arenaMarked = 1; }
    static void SetArenaRunning(bool on) { s_arenaRunning = on; }

    /// Whether the reaper's blink slash may take the lantern as its target; a boss nearby
    /// switches it off while it fights.
    void SetBlinkSlashTarget(bool on) { m_blinkSlashTarget = on; }
    bool IsBlinkSlashTarget() const { return m_blinkSlashTarget; }

    int32 GetState() const { return m_state.GetState(); }
    bool IsCracked() const { return m_cracked != 0; }
    bool IsWater() const { return m_water != 0; }
    bool IsGooCoated() const { return m_gooTimer > 0.0f || m_goo != 0; }
    bool IsAngledNow() const { return m_angled != 0; }
    int32 GetLinkCount() const { return m_linkCount; }
    tbAnimComponent* GetLink(int32 i) const { return i >= 0 && i < m_linkCount ? m_links[i] : nullptr; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    const tbVector3& GetChainTop() const { return m_chainTop; }
    f32 GetHalfCycle() const { return m_halfCycle; }
    f32 GetSwingAngle() const { return m_angle; }
    f32 GetHeight() const { return m_height; }
    f32 GetWidth() const { return m_width; }
    f32 GetPatrolTime() const { return m_patrolTime; }
    f32 GetPushSide() const { return m_pushSide; }
    f32 GetPlatformTimer() const { return m_platformTimer; }
    int32 GetPalette() const { return m_palette; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    WaterSurfaceFloat::Result GetLastFloat() const { return m_lastFloat; }

private:
    /// The point's values the constructor uses once and does not keep.
    struct Placement {
        f32 separation = kDefaultSeparation;
        f32 swingHeight = kDefaultSwingHeight;
        f32 timeOffset = 0.0f;
        bool timeCycleGiven = false;
        f32 timeCycle = 0.0f;
    };
    // The constructor's steps, in the order it runs them.
    void ReadPlacement(const tbSpawnPoint& point, Placement& placement);
    void SizeSwing(const Placement& placement);
    void SetupArt(uint32 hero);
    void SetupCombat(tbSpawnPoint* spawnPoint);
    tbVector3 StartPosition(const tbVector3& position, const tbVector3& extents);
    void SetupFloating(const tbVector3& at);
    void HangChain(f32 separation);
    void StartSwing(f32 timeOffset);

    bool Swings() const { return m_move || m_chain; }
    void Swing(f32 dt);
    void LayChain();
    void UpdateWater(f32 dt);
    void StopPush();
    void PlayName(int32 which, int32 loops);
    void SetArt(const char* bundle);

    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbAnimComponent* m_pUnder = nullptr;
    tbStateComponent m_state;
    tbListNode m_registryNode;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    uint8 m_block = 1;
    uint8 m_goo = 0;
    uint8 m_bash = 0;
    uint8 m_cracked = 0;
    uint8 m_move = 0;
    uint8 m_chain = 0;
    uint8 m_startsBroken = 0;
    uint8 m_arenaMarked = 0;
    f32 m_phase = 0.0f;
    bool m_phasePending = false;
    int32 m_linkCount = 0;
    tbAnimComponent* m_links[kMaxLinks] = {};
    f32 m_height = kDefaultHeight;
    f32 m_width = kDefaultWidth;
    f32 m_swingHeight = 0.0f;
    tbTween m_swing;
    tbVector3 m_chainTop;
    f32 m_swingStart = 3.14159265f;
    f32 m_swingEnd = 6.2831853f;
    f32 m_angle = 4.712389f;
    uint8 m_angled = 0;
    tbVector3 m_anchor;
    f32 m_halfCycle = kDefaultHalfCycle;
    uint8 m_water = 0;
    uint8 m_halfTile = 0;
    std::string m_cheatName;
    f32 m_platformTimer = 0.0f;
    f32 m_gooTimer = 0.0f;
    f32 m_patrolWidth = 0.0f;
    f32 m_patrolPhase = 0.0f;
    f32 m_patrolCentre = 0.0f;
    f32 m_patrolTime = kDefaultPatrolTime;
    f32 m_pushSide = 1.0f;
    f32 m_pushFactor = 1.0f;
    f32 m_hitKnockX = 0.0f;
    uint8 m_hitWasSwing = 0;
    const char* const* m_names = nullptr;
    uint8 m_chainBack = 0;
    const char* m_artBundle = kBundle;
    const char* m_plainBundle = kBundle;
    int32 m_palette = 0;
    WaterListener* m_pWater = nullptr;
    WaterSurfaceFloat m_float;
    WaterSurfaceFloat::Result m_lastFloat = WaterSurfaceFloat::kResult_Dry;

    static bool s_arenaRunning;
    bool m_blinkSlashTarget = true;
};
