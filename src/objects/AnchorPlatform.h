#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "framework/gkEnvCarrier.h"
#include "math/tbVector3.h"
#include "objects/PlatformWobble.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class Player;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A heavy anchor hanging on a chain from the ceiling: it drops when a hero comes near (or on
/// a timer), crushes what it lands on and winds itself back up; heroes stand on it. The
/// "RIROZUDOK" form is the lift to the rirozudo boss: it grabs the hero that steps on it and
/// hauls him up, through the room transitions, until the boss is reached. Entity type 82.
class AnchorPlatform : public tbActor, public tbStateListener, public CombatListener, public gkEnvCarrier {
public:
    static constexpr int32 kTypeKey = 82;
    static constexpr int32 kBossTypeKey = 109;
    static constexpr int32 kGemTypeKey = 12;
    static constexpr const char* kBundle = "objects/anchor.anb";
    static constexpr const char* kLiftBundle = "objects/anchorRirozudo.anb";
    enum State : int32 {
        kState_Rest = 0,
        kState_Falling = 1,
        kState_Landed = 2,
        kState_FellOut = 3,
        kState_Rising = 4,
        kState_Grab = 5,
        kState_Haul = 6,
    };
    static constexpr int32 kMaxLinks = 20;
    static constexpr f32 kLinkSpacing = 1.6f;
    static constexpr f32 kDefaultTriggerRangeX = 8.0f;
    static constexpr f32 kDefaultVelRise = 4.0f;
    static constexpr f32 kDefaultVelFall = -20.0f;
    /// The lift's haul speed, and how fast the chain top climbs without a boss to reach.
    static constexpr f32 kHaulSpeed = 16.0f;
    static constexpr f32 kChainTopAboveAnchor = 19.2f;
    /// With "DISTANCE_Y" the hero must stand this much below the anchor.
    static constexpr f32 kDistanceY = 3.0f;
    /// The hero held by the lift stays this close to its middle.
    static constexpr f32 kGrabReach = 1.4f;
    enum Sound : int32 {
        kSound_Fall = 167,
        kSound_Rise = 169,
        kSound_Land = 246,
        kSound_Grab = 326,
        kSound_GrabRattle = 428,
        kSound_Haul = 430,
    };
    enum HeroState : int32 { kHeroState_LiftArrive = 149, kHeroState_LiftHeld = 152 };

    AnchorPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~AnchorPlatform() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener: the anchor cannot be hit.
    uint32 GetHitFlags(const AttackData& attack) override;

    // gkEnvCarrier: the lift follows the hero it hauls into the next room.
    void FollowRoomTransition(gkEnvPlayer* hero, bool follower, const tbVector3& from, const tbVector3& to,
                              f32 progress) override;

    /// Links shown for a chain of that length: one per 1.6 units, at most the 20 there are.
    static uint32 CountLinks(f32 chainLength);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbAnimComponent* GetLink(int32 i) const { return m_chainLinks[i]; }
    CombatCore& GetCombat() const { return *m_combat; }
    uint32 GetVisibleLinks() const { return m_visibleLinks; }
    const tbVector3& GetRestPosition() const { return m_restPosition; }
    const tbVector3& GetChainTop() const { return m_chainTop; }
    f32 GetTriggerRangeX() const { return m_triggerRangeX; }
    f32 GetVelRise() const { return m_velRise; }
    f32 GetVelFall() const { return m_velFall; }
    bool IsLift() const { return m_rirozudoLift; }
    /// The hero the lift took hold of; null before the grab.
    Player* GetLiftHero() const;

private:
    void SetVelocityY(f32 vy);
    void UpdateChain();
    void TryGrab();
    void UpdateRest();
    void UpdateFalling();
    void UpdateHaul(f32 dt);
    void FindChainTop();

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_restPosition;
    tbVector3 m_chainTop;
    tbAnimComponent* m_chainLinks[kMaxLinks] = {};
    uint32 m_visibleLinks = 0;
    f32 m_triggerRangeX = kDefaultTriggerRangeX;
    f32 m_velRise = kDefaultVelRise;
    f32 m_velFall = kDefaultVelFall;
    f32 m_fallWaitTime = 0.0f;
    f32 m_fallWaitElapsed = 0.0f;
    f32 m_cooldown = 0.0f;
    PlatformWobble m_shake;
    tbVector3 m_lowPoint;
    bool m_firstDrop = true;
    bool m_spawnRirozudo = false;
    bool m_distanceY = false;
    bool m_rirozudoLift = false;
    f32 m_transitionProgress = 0.0f;
    bool m_transitionMoved = false;
    /// The hero the lift grabbed: the one it hauls and lets go, whichever player that is.
    tbActorRef m_liftHero;
};
