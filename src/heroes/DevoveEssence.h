#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEssence.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"

class EnemyEntity;
class Player;
class tbAnimComponent;
class tbEnv;
class tbShapeDraw;
class tbSpawnPoint;

/// The glowing essence of a boss in the alchemist campaign: dormant inside its boss, it rises
/// out of the boss when the boss dies, hovers over the view while the hero celebrates, bursts
/// into eight rays with screen flashes and flies to the hero, who holds it up. Scenes drive the
/// same orb as a puppet by requesting its states; it owns only the motion, sprites, sounds and
/// flashes of each state.
class DevoveEssence : public tbActor, public tbStateListener, public EnemyEssence {
public:
    static constexpr int32 kTypeKey = 205;
    static constexpr const char* kBundle = "objects/bossEssence.anb";
    static constexpr int32 kRayCount = 8;
    static constexpr int32 kShelfTypeCount = 8;
    /// The card game's house flag: its orb starts bursting at once.
    static constexpr int32 kType_CardFlag = 388;
    static constexpr int32 kType_GorvinRuzezeBoss = 194;
    static constexpr int32 kCelebrateState = 47;
    static constexpr f32 kCelebrateWait = 2.5f;

    enum State : int32 {
        kState_Idle = 0,
        kState_Dormant = 1,
        kState_Release = 2,
        kState_Hover = 3,
        kState_Burst = 4,
        kState_Flashes = 5,
        kState_ToHero = 6,
        kState_FlyOff = 7,
        kState_Vanish = 8,
        kState_Rise = 9,
        kState_Lift = 10,
        kState_Return = 11,
        kState_HoverHere = 12,
        kState_MachineEntry = 19,
        kState_CardBurst = 42,
        kState_Launched = 47,
        kState_ReleaseTop = 49,
        kState_Carousel = 50,
    };

    /// One boss type's look: its light colour, orb and bottle palettes and shelf slot.
    struct SourceRow {
        int32 type;
        uint32 colour;
        int32 orbPalette;
        int32 bottlePalette;
        int32 slot;
    };

    /// The orb of a boss: `owner` carries it (may be null).
    DevoveEssence(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                  int32 sourceType);
    /// An orb whose spawn point is marked by another actor's sprite.
    DevoveEssence(tbEnv* env, const tbVector3& position, tbActor* owner, int32 sourceType);
    ~DevoveEssence() override;

    /// The maker the enemy base calls for a boss that carries an essence: a dormant orb.
    static tbActor* MakeDormant(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                                int32 sourceType);

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // EnemyEssence.
    void TriggerRelease(f32 delay) override;
    bool IsReleaseTriggered() const override { return m_triggered; }
    bool IsCollected() const override { return m_state.GetState() == kState_ToHero; }

    void SetSerum(bool purified);
    void Launch(const tbVector3& velocity);
    void StartMachineEntry(bool wait);
    void FlyTo(f32 x, f32 y, f32 z);

    // Table look-ups.
    /// The row of a boss type; null for a type without one.
    static const SourceRow* FindSource(int32 type);
    static uint32 GetBossColour(int32 type);
    /// -1 for a type without a palette.
    static int32 GetBossPaletteId(int32 type);
    static int32 GetBossBottlePaletteId(int32 type);
    static int32 GetBossSlot(int32 type);
    /// The boss type at a shelf slot (the colour-cycling order).
    static int32 GetShelfType(int32 slot);
    void ApplyBossPalette(int32 type);
    void ApplyBottlePalette(int32 type);

    /// The flash rhythm's step: counts a toggle each time its countdown runs out; true when
    /// the step toggled the boss-death flash's turn (counts 1 to 7).
    bool StepFlashRhythm(f32 dt);
    void ResetFlashRhythm();

    // What owners and tests set and read.
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state); }
    int32 GetSourceType() const { return m_sourceType; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbAnimComponent* GetRay(int32 i) const { return (i >= 0 && i < kRayCount) ? m_rays[i] : nullptr; }
    const tbVector3& GetRayVelocity(int32 i) const { return m_rayVelocity[(i >= 0 && i < kRayCount) ? i : 0]; }
    tbShapeDraw* GetScreenFrame() const { return m_screenFrame; }
    f32 GetReleaseDelay() const { return m_releaseDelay; }
    int32 GetFlashCount() const { return m_flashCount; }
    f32 GetFlashInterval() const { return m_flashInterval; }
    EnemyEntity* GetOwnerEnemy() const;
    tbActor* GetOwnerActor() const { return m_ownerActor.Get(); }
    void SetLeader(DevoveEssence* leader) { m_leader.Set(leader); }
    DevoveEssence* GetLeader() const;
    void SetAnchor(const tbVector3& anchor) { m_anchor = anchor; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    const tbVector3& GetPathEnd() const { return m_end; }
    void SetMulti(bool multi, int32 index) {
        m_multi = multi;
        m_multiIndex = index;
    }
    void SetRainbow(bool on) { m_rainbow = on; }
    int32 GetRainbowIndex() const { return m_rainbowIndex; }
    void SetFollowLayer(int32 layer) { m_followLayer = layer; }
    void SetAcceleration(const tbVector3& a) { m_acceleration = a; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    f32 GetAngle() const { return m_angle; }
    void SetSlot(int32 slot) { m_slot = slot; }
    void SetSlotCount(f32 count) { m_slotCount = count; }
    void SetSpeed(f32 speed) { m_speed = speed; }
    void SetScatter(bool scatter) { m_scatter = scatter; }
    bool IsWaitingInMachine() const { return m_waitInMachine; }
    int32 GetAppliedPalette() const { return m_appliedPalette; }

private:
    void Init(int32 sourceType);
    Player* Hero() const;
    void CycleBossColour(f32 dt);
    void FollowLayer();
    void IntegrateFlight(f32 dt);
    tbVector3 ReleaseStart() const;
    void StartPath(uint32 curve, f32 seconds);
    void PathMove(f32 dt);
    void SplitPathMove(f32 dt);
    void StartHover();
    void Hover(f32 dt);
    void EmitSparks(f32 dt);
    void EmitMotes(f32 dt);
    void DrawScreenFrame(uint32 colour);
    void CreateRays(f32 z, bool spriteBased);
    void MoveRays(f32 dt);
    void TurnHeroToward(Player* hero, bool towardStart);
    void PlaySound(int32 event);
    void EnterRelease(bool toTop);
    void UpdateRelease(f32 dt);

    bool m_orbitFinale = false;
    f32 m_slotCount = 8.0f;
    f32 m_speed = 1.0f;
    tbSoundHandle m_loopSound;
    f32 m_bobCarry = 0.0f;
    int32 m_followLayer = 0;
    bool m_waitInMachine = false;
    bool m_triggered = false;
    f32 m_sparkTimer = 0.0f;
    tbAnimComponent* m_rays[kRayCount] = {};
    tbVector3 m_rayVelocity[kRayCount];
    /// The boss-death flash's turn: none is current on this screen, so the rhythm only counts.
    bool m_flashOn = false;
    f32 m_flashInterval = 0.0f;
    tbShapeDraw* m_screenFrame = nullptr;
    int32 m_sourceType = 0;
    int32 m_flashCount = 0;
    f32 m_flashTimer = 0.0f;
    f32 m_releaseDelay = 0.0f;
    /// Held weakly: the boss, the marking actor and the orbit leader may go before the orb.
    tbActorRef m_ownerEnemy;
    tbActorRef m_ownerActor;
    bool m_scatter = false;
    f32 m_expandTime = 0.0f, m_expandLeft = 0.0f;
    f32 m_closeTime = 0.0f, m_closeLeft = 0.0f;
    tbActorRef m_leader;
    f32 m_angle = 0.0f;
    int32 m_slot = 0;
    tbSoundComponent m_sound;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_trail = nullptr;
    tbStateComponent m_state;
    tbTween m_tweenA, m_tweenB, m_tweenC;
    tbVector3 m_start, m_end, m_anchor;
    tbVector3 m_velocity, m_acceleration;
    /// The hover's swing: its sign for the next half and whether the first rise is done.
    f32 m_hoverSign = -1.0f;
    f32 m_moteTimer = 0.0f;
    f32 m_rainbowTimer = 0.0f;
    f32 m_rainbowInterval = 0.2f;
    int32 m_rainbowIndex = -1;
    bool m_rainbow = false;
    bool m_serum = false;
    int32 m_multiIndex = 0;
    bool m_multi = false;
    bool m_rewardPaid = false;
    int32 m_appliedPalette = -1;
    /// The hero's fairy that follows the orb into the machine.
    tbActorRef m_companion;
};
