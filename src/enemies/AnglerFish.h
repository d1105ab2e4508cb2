#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
struct AnglerFishHooks;
class tbActor;

/// A giant fish that drives a set piece: it lurks under a lure chest the level places (or hangs
/// from a rope balloon), bursts out when the chest is opened (or the rope gives way), then chases
/// the heroes through its own auto-scroll, spitting young fish, diving and lunging, until it is
/// killed and launches a real chest to the "wiltopFun" marker. A later visit finds it dormant;
/// the "SCRIPTED" form is a supporting actor of another boss's arena and leaves when asked.
class AnglerFish final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 107;
    static constexpr const char* kBundle = "enemies/anglerFish.anb";
    static constexpr const char* kKingBundle = "enemies/anglerFishZova.anb";
    static constexpr const char* kPoofBundle = "effects/revealPoof.anb";
    static constexpr uint16 kPalette = 51, kKingPalette = 575;
    static constexpr int32 kDiveCount = 3;
    enum : int32 {
        kAngler_Hover = 1,
        kAngler_Lurk = 15,
        kAngler_RopeRide = 16,
        kAngler_ChestBurst = 17,
        kAngler_Chase = 19,
        kAngler_ChaseSpit = 20,
        kAngler_Sink = 21,
        kAngler_DiveAim = 23,
        kAngler_DiveWindup = 24,
        kAngler_Dive = 25,
        kAngler_DiveReturn = 26,
        kAngler_Spit = 27,
        kAngler_LungeWindup = 28,
        kAngler_Lunge = 29,
        kAngler_Return = 30,
        kAngler_WallsOnly = 31,
        kAngler_ClearBelow = 32,
        kAngler_ScriptedIdle = 33,
        kAngler_ScriptedSpit = 34,
        kAngler_ScriptedLeave = 35,
        kAngler_ScriptedVanish = 36,
    };
    /// One row per campaign (hero types 0 and 1 share the first).
    struct Campaign {
        const char* bundle;
        uint16 palette;
        bool dropsChest;
        f32 biteSlowTime;   ///< seconds of scroll slow-down a landed bite starts
        f32 slowestFactor;  ///< the scroll's slowest share of its speed
    };
    static const Campaign& GetCampaign(uint32 heroType);
    /// The share of its speed the scroll runs at with `slowTime` seconds of slow-down left.
    static f32 ScrollFactor(f32 slowTime, f32 slowest);

    AnglerFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent);
    ~AnglerFish() override;

    /// Sends the scripted fish away (unless it is already vanishing).
    void RequestExit();
    /// The world position of the lure ("chest_point"); the facing for a heart dropped there.
    bool GetLurePoint(f32* facing, tbVector3* position);
    bool CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) override {
        (void)reason;
        return GetLurePoint(direction, position);
    }
    uint32 GetDeathEffectFlags() const;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void EnterDeath(const AnglerFishHooks& hooks);
    void EnterRopeRide(tbAnimComponent* body);
    void EnterChestBurst(tbAnimComponent* body);
    void EnterDiveAim(const int32 state, tbAnimComponent* body);
    void EnterDiveReturn(tbAnimComponent* body);
    void EnterLungeWindup(tbAnimComponent* body);
    void EnterReturn(tbAnimComponent* body);
    void EnterScriptedIdle(tbAnimComponent* body);
    void EnterScriptedLeave(const int32 state);
    void UpdateState() override;
    void UpdateHover(const f32 t);
    void UpdateLurk(const AnglerFishHooks& hooks);
    void UpdateRopeRide(const f32 dt, const AnglerFishHooks& hooks, tbActor* scroll);
    void UpdateChestBurst(const f32 t, const f32 dt, const AnglerFishHooks& hooks, tbActor* scroll);
    void UpdateChase(const int32 state, const f32 t, tbAnimComponent* body, const f32 configuredX);
    void UpdateDiveAim(const f32 t, const f32 dt);
    void UpdateDiveWindup(const f32 dt);
    void UpdateDive(const f32 dt, const AnglerFishHooks& hooks, tbActor* scroll);
    void UpdateDiveReturn(const f32 t, const f32 dt, tbAnimComponent* body);
    void UpdateReturn(const f32 dt);
    void UpdateScriptedSpit(tbAnimComponent* body);
    void UpdateScriptedLeave(const int32 state, const f32 dt, tbAnimComponent* body, const AnglerFishHooks& hooks);
    void OnExitState() override;

    // What tests and other actors read.
    bool IsDormant() const { return m_dormant; }
    bool IsScripted() const { return m_scripted; }
    bool IsInvulnerable() const { return m_invulnerable; }
    bool IsKingCampaign() const { return m_king; }
    bool IsRingSide() const { return m_ringSide; }
    f32 GetScrollSlowTimer() const { return m_scrollSlowTimer; }
    tbActor* GetAutoScroll() const { return m_autoScroll.Get(); }
    tbActor* GetLureChest() const { return m_chestActor.Get(); }
    const tbVector3& GetScrollVelocity() const { return m_scrollVelocity; }
    int32 GetDiveCount() const { return m_diveCount; }
    bool IsDiveUsed(int32 index) const { return index >= 0 && index < kDiveCount && m_diveUsed[index]; }
    /// Young fish it spat.
    int32 GetSpitCount() const { return m_spitCount; }
    CombatCore& GetChestCore() { return m_chestCore; }
    tbAnimComponent* GetLureAnim() const { return m_chestAnim; }
    tbAnimComponent* GetPoofAnim() const { return m_poofAnim; }

private:
    void DriveScroll();
    void UpdateWobble();
    void UpdateSinkWobble();
    void CheckDivePoints();
    void ResolveDormant();
    void UpdatePalette();
    void UpdateDeath();
    void FindLevelActors();
    void SpitYoungFish(bool launched, const tbVector3* at);
    void Carry(bool anchor, bool track);
    void Place();
    void Integrate(f32 limitX, f32 limitY);
    void StopSoundsFaded();
    void StretchRoom(bool down, bool ahead);
    void ShatterBlocks(f32 belowCamera, f32 nearX, int32 cap, bool hit, bool remove);
    bool IsLurePointOnScreen();
    f32 Dt() const { return m_state.GetDeltaTime(); }
    tbVector3 CameraPosition() const { return GetCameraPosition(); }
    tbVector3 LerpMove() const;
    static f32 RandomUnit();

    tbAnimComponent* m_poofAnim = nullptr;
    tbAnimComponent* m_chestAnim = nullptr;
    tbAnimComponent* m_noseAnim = nullptr;
    f32 m_scrollSlowTimer = 0.0f;
    tbVector3 m_acceleration;
    tbVector3 m_scrollVelocity;
    tbActorRef m_chestActor;
    tbActorRef m_ropeActor;
    const char* m_chestName = nullptr;
    const char* m_ropeName = nullptr;
    tbActorRef m_autoScroll;
    bool m_boundsChanged = false;
    bool m_invulnerable = true;
    tbTween m_moveTween, m_tweenX, m_tweenY;
    tbVector3 m_velocity;
    tbVector3 m_startPosition;
    tbVector3 m_from, m_to;
    tbVector3 m_anchor, m_offset;
    f32 m_wobbleRangeX = 4.0f, m_wobbleRangeY = 4.0f;
    tbCameraShakeRandom m_shake;
    uint8 m_tongueCount = 0;
    tbVector3 m_cameraOffset;
    tbVector3 m_savedBoundsCorner{1.0f, 1.0f, 1.0f};
    tbShape m_savedRoom;
    bool m_hasSavedRoom = false;
    bool m_dropChest = true;
    bool m_dormant = false;
    bool m_released = false;
    tbVector3 m_divePoints[kDiveCount];
    bool m_diveUsed[kDiveCount] = {};
    tbVector3 m_trackPoint;
    int32 m_diveCount = 0;
    bool m_ringSide = false;
    CombatCore m_chestCore;
    bool m_scripted = false;
    bool m_king = false;
    bool m_lureRemoved = false;
    bool m_vanished = false;
    int32 m_spitCount = 0;
    f32 m_biteSlowTime = 2.0f;
    f32 m_slowestFactor = 0.25f;
};
