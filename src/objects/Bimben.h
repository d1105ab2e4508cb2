#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbMathUtil.h"
#include "math/tbVector3.h"
#include "objects/PlatformWobble.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A crown-shaped chandelier hanging from the ceiling on two chains. It sways gently and can be
/// ridden; a player standing on it or walking under it makes it shake and drop, its chains
/// bursting into flying links. Entity type 30.
class Bimben : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 30;
    static constexpr const char* kBundle = "objects/bimben.anb";
    enum State : int32 { kState_Reset = 0, kState_Sway = 1, kState_Shake = 2, kState_Fall = 3, kState_Swing = 4 };

    static constexpr int32 kMaxLinkAnims = 20;
    /// Links per chain: two chains and the link where they meet fit the 20 anims.
    static constexpr int32 kMaxLinksPerChain = 9;
    static constexpr f32 kDefaultHeight = 4.0f;
    static constexpr f32 kHangAngle = 4.712389f;
    static constexpr f32 kSwingRadius = 0.2f;
    static constexpr f32 kSwingLift = 0.75f;
    static constexpr f32 kSwayTime = 1.5f;
    static constexpr uint32 kSwayCurve = 2;
    /// A player this far below it and this close sideways sets off a quick drop.
    static constexpr f32 kUnderDepth = 2.75f;
    static constexpr f32 kUnderReach = 5.0f;
    static constexpr f32 kShakeMagnitude = 30.0f;
    static constexpr f32 kShakeTime = 1.0f;
    static constexpr f32 kQuickShakeTime = 0.33f;
    static constexpr f32 kFallGravity = -32.0f;
    static constexpr uint32 kFallCategory = kPhysCategory_Soft | kPhysCategory_NoClimb;
    static constexpr uint32 kFallAttackMask = 3;
    static constexpr f32 kSwingDamping = -0.75f * 0.75f;
    static constexpr f32 kAmplitudeDecay = 0.75f;
    enum Sound : int32 { kSound_Shake = 147, kSound_Fall = 148 };

    Bimben(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~Bimben() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;

    /// Links on each chain for a chain of that length: one per 0.8 beyond the first 1.6, 0 to 9.
    static int32 CountLinksPerChain(f32 chainLength);
    /// Where link i of n sits along a chain, from its low end (0) to the pivot (1).
    static f32 LinkFraction(int32 i, int32 n);

    /// Starts a swing at that angular speed with `bounces` ends before it settles.
    void StartSwing(f32 angularSpeed, int32 bounces);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    int32 GetLinkCount() const { return m_linkCount; }
    int32 GetLinkAnimCount() const { return m_linkAnims; }
    tbAnimComponent* GetLink(int32 i) const { return m_links[i]; }
    tbVector3 GetLinkPosition(int32 i) const { return m_linkPositions[i]; }
    const tbVector3& GetPivot() const { return m_pivot; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    f32 GetChainLength() const { return m_pivot.y - m_anchor.y; }
    f32 GetAngle() const { return m_angle; }
    f32 GetAmplitude() const { return m_amplitude; }
    bool IsQuickDrop() const { return m_quickDrop != 0; }

private:
    void StartSway();
    void UpdateSway(f32 dt);
    void UpdateSwing(f32 dt);
    void FollowAngle(f32 dt);
    void LayOutChains();
    void PlaceLinks();

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_links[kMaxLinkAnims] = {};
    tbVector3 m_linkPositions[kMaxLinkAnims];
    tbVector3 m_linkVelocities[kMaxLinkAnims];
    int32 m_linkCount = 0;
    int32 m_linkAnims = 0;
    tbVector3 m_pivot;
    tbVector3 m_anchor;
    f32 m_radius = kSwingRadius;
    f32 m_lift = kSwingLift;
    f32 m_angle = kHangAngle;
    f32 m_angularSpeed = 0.0f;
    f32 m_amplitude = 1.0f;
    int32 m_bounces = 0;
    tbTween m_sway;
    f32 m_swayStart = kPi;
    f32 m_swayEnd = 2.0f * kPi;
    PlatformWobble m_wobble;
    uint8 m_quickDrop = 0;
    uint8 m_swingFlag = 0;
};
