#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "framework/NPCEventListener.h"
#include "framework/gkEnvNpc.h"
#include "math/tbVector3.h"
#include "npc/NPCComponent.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;

/// The actor behind every character a level places: a sprite from its bundle, the talk component
/// it embeds, an optional body, idle wandering and timeout animations, and the behaviour its
/// spawn point names. It links itself into the screen's NPC list, where the fairy companion finds
/// it by name, and decides at construction whether the current save lets it appear at all.
class NPCEntity : public tbActor, public NPCEventListener, public gkEnvNpc {
public:
    /// Every NPC carries this key, so that `tbEnv::FindActorsByType` finds the crowd.
    static constexpr int32 kTypeKey = 90;
    /// The key a scene gives the figures it makes for itself (passers-by and companions), so
    /// that a search for the crowd does not find them.
    static constexpr int32 kSceneFigureTypeKey = 144;
    /// The state the first hero's double asks of the crowd when he celebrates his victory.
    static constexpr int32 kState_BossCelebration = 27;
    /// No state asked for.
    static constexpr int32 kNoState = -1;
    /// The listener code that makes the NPC celebrate.
    static constexpr int32 kEvent_Celebrate = 2;

    static constexpr f32 kDefaultDepth = 1.8f;
    static constexpr f32 kBackDepth = 2.1f;
    static constexpr f32 kBackCardDepth = 1.95f;
    /// Level units per unit of "wanderRangeX".
    static constexpr f32 kWanderRangeScale = 1.6f;
    /// Walking speed in units per second at a wander speed of 1.
    static constexpr f32 kWalkUnitsPerSecond = 3.75f;
    /// The level solids a wandering or physical NPC stands on and bumps into.
    static constexpr uint32 kBodyMask = 0x82C7;

    /// `spawnPoint` may be null (figures made by code); a negative x of `scale` faces left;
    /// `animOverride` replaces the point's "animResource".
    NPCEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
              const tbVector3& scale = tbVector3(1.0f, 1.0f, 1.0f), int32 spawnValue = 0,
              const char* animOverride = nullptr);
    ~NPCEntity() override;

    /// Wandering, the timeout animation, then the actor's update.
    void Update(float dt) override;

    // gkEnvNpc: the point's "npcName", compared byte for byte.
    bool IsNamed(const char* name) const override;
    // NPCEventListener: code 2 plays "celebrate" when the bundle has it.
    void OnEvent(int32 code) override;

    /// Walks straight on for good in the direction's x: no more talking, culled normally.
    void StartWalk(const tbVector3& direction, f32 walkSpeed);
    void SetIdleWalkAnims(const char* idleName, const char* walkName);
    /// Ends the walk sequence; with `playIdle` an idle phase starts.
    void StopWalking(bool playIdle);
    void ResetIdleClock() { m_idleClock = 0.0f; }
    /// No floor under a ray cast down `height` from a step ahead of the body; false (logged)
    /// without a body.
    bool IsGapAhead(f32 height, f32 stepX, bool backward) const;

    /// Plays a sequence of its sprite (loops -1 endless); nothing without a sprite.
    void PlaySequence(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    bool IsPlaying(const char* name) const;
    /// The sequence played its loops, or is not playing at all.
    bool IsSequenceDone(const char* name) const;

    /// The cheer byte: set when a boss the crowd watched is beaten.
    void SetCheer(bool on) { m_cheer = on; }
    bool IsCheering() const { return m_cheer; }
    /// A state asked of the figure by the scene around it; the latest request stands.
    void RequestState(int32 state) { m_requestedState = state; }
    int32 GetRequestedState() const { return m_requestedState; }
    /// A scene's own horizontal speed for the figure (units per second, 0 standing).
    void SetSpeedX(f32 speed) { m_speedX = speed; }
    f32 GetSpeedX() const { return m_speedX; }

    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsComponentBox2D* GetPhysics() const { return m_physics; }
    NPCComponent& GetNPCComponent() { return m_npcComponent; }
    const NPCComponent& GetNPCComponent() const { return m_npcComponent; }
    int32 GetSpawnValue() const { return m_spawnValue; }

    // What behaviours steer.
    void SetWanderFrozen(bool frozen) { m_wanderFrozen = frozen; }
    bool IsWanderFrozen() const { return m_wanderFrozen; }
    void SetIdleTimeScale(f32 scale) { m_idleTimeScale = scale; }
    f32 GetIdleTimeScale() const { return m_idleTimeScale; }
    bool IsWalking() const { return m_isWalking; }
    bool IsWalkingOff() const { return m_walkOff; }
    f32 GetWanderRange() const { return m_wanderRange; }
    f32 GetWanderSpeed() const { return m_wanderSpeed; }
    f32 GetWanderTimer() const { return m_wanderTimer; }
    f32 GetWalkSpeed() const { return m_walkSpeed; }
    void SetWalkSpeed(f32 speed) { m_walkSpeed = speed; }
    void SetWanderRange(f32 range) { m_wanderRange = range; }
    void SetWanderTimer(f32 seconds) { m_wanderTimer = seconds; }
    void SetWanderAlwaysMove(bool on) { m_wanderAlwaysMove = on; }
    void SetWanderAlwaysMoveNT(bool on) { m_wanderAlwaysMoveNT = on; }
    bool IsWanderAlwaysMoveNT() const { return m_wanderAlwaysMoveNT; }
    const char* GetIdleAnim() const { return m_idleAnim; }
    const char* GetWalkAnim() const { return m_walkAnim; }
    bool HasPhysicsShape() const { return m_hasPhysicsShape; }
    f32 GetTimeoutInterval() const { return m_timeoutInterval; }
    bool IsTimeoutPlaying() const { return m_timeoutPlaying; }
    /// The "stereoDepth" text read: kept for the behaviours, the sprites here draw flat.
    f32 GetStereoDepth() const { return m_stereoDepth; }
    void SetStereoDepth(f32 depth) { m_stereoDepth = depth; }

    /// A body from the sprite's "world_collision" box at the NPC's place, driving the actor;
    /// null without a sprite, a physics world or the box.
    tbPhysicsComponentBox2D* AttachShapeBody(uint32 category, uint32 mask);
    /// A character box of half extents `half` standing on `bottom`, driving the actor; null
    /// without a physics world.
    tbPhysicsComponentBox2D* AttachBoxBody(const tbVector3& bottom, const tbVector3& half, f32 gravityFactor,
                                           uint32 category, uint32 mask);

private:
    void Construct(const tbVector3& position, const tbVector3& scale, const char* animOverride);
    void BuildSprite(const char* path, tbSpawnPoint* point, const tbVector3& position);
    void ReadLook(tbSpawnPoint* point, const tbVector3& position);
    void SetUpWandering(tbSpawnPoint* point, const tbVector3& position);
    void ReadTimeout(tbSpawnPoint* point);
    void UpdateWander(f32 dt);
    void UpdateTimeout(f32 dt);
    void MoveAlongFacing(f32 dt);
    bool HasSequence(const char* name) const;
    /// The spawn point lies behind the NPC, at least `distance` away in x.
    bool IsFarBehindFromSpawn(f32 distance) const;
    f32 DrawIdlePhase() const;
    void RollTimeoutInterval();

    tbListNode m_listenerNode;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsComponentBox2D* m_physics = nullptr;
    f32 m_animPlayrate = 1.0f;
    int32 m_spawnValue = 0;
    f32 m_wanderSpeed = 0.0f;
    f32 m_wanderRange = 0.0f;
    f32 m_wanderTimer = 0.0f;
    f32 m_walkSpeed = 1.0f;
    bool m_isWalking = false;
    const char* m_idleAnim = "idle";
    const char* m_walkAnim = "walk";
    bool m_wanderAlwaysMove = true;
    bool m_wanderAlwaysMoveNT = false;
    bool m_walkOff = false;
    bool m_wanderFrozen = false;
    NPCComponent m_npcComponent;
    f32 m_idleClock = 0.0f;
    f32 m_timeoutInterval = 0.0f;
    bool m_timeoutPlaying = false;
    bool m_timeoutOnIdle = false;
    const char* m_timeoutAnim = nullptr;
    bool m_timeoutRare = false;
    bool m_hasPhysicsShape = false;
    int32 m_demoZova = 0;
    f32 m_idleTimeScale = 1.0f;
    f32 m_stereoDepth = 0.0f;

    bool m_cheer = false;
    int32 m_requestedState = kNoState;
    f32 m_speedX = 0.0f;
};
