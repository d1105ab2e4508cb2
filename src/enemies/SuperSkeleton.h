#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

/// The big skeleton that lies as a pile of bones until a player comes near, rebuilds itself and
/// bounds about in a fixed rhythm: two jumps, a long one toward the player, then a collapse back
/// into the pile, where most blows pass through it. On death it bursts apart. The credits
/// variant stands still and jumps when its scene asks. Entity type 128.
class SuperSkeleton final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 128;
    static constexpr const char* kBundle = "enemies/superSkeleton.anb";
    static constexpr const char* kKingBundle = "enemies/superSkeletonZova.anb";
    static constexpr const char* kEndingBundle = "enemies/superSkeletonEndingDevedid.anb";
    static constexpr int32 kPalette = 70;
    enum SuperSkeletonState : int32 {
        kSuperState_Ready = 1,
        kSuperState_Jump = 15,
        kSuperState_Crouch,
        kSuperState_Fall,
        kSuperState_Land,
        kSuperState_Collapse,
        kSuperState_Pile,
        kSuperState_Rumble,
        kSuperState_Rebuild,
        kSuperState_CreditsPose = 25,
        kSuperState_CreditsJump,
    };
    /// The collapsed hit answer of an attack type: 0 lets it pass through.
    static uint32 CollapsedHitFlags(int32 attackType);
    /// The bundle for a hero type, credits variant or not.
    static const char* BundleFor(uint32 heroType, bool credits);

    SuperSkeleton(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~SuperSkeleton() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The credits scene's cue: a posing (or jumping) credits skeleton jumps; any other state
    /// ignores it.
    void StartCreditsJump();

    bool IsCollapsed() const { return m_collapsed; }
    bool IsCredits() const { return m_credits; }
    uint32 GetJumpCount() const { return m_jumpCount; }
    bool IsLongJumpBack() const { return m_longJumpBack; }
    f32 GetLandingPause() const { return m_landingPause; }
    f32 GetCrumbleWait() const { return m_crumbleWait; }

private:
    void EnterLand();
    void EnterCollapse();
    void EnterCreditsJump();
    void EnterDeath();
    void StartJump();
    void Shake(f32 factor);

    LightningFlashComponent m_lightningFlash;
    bool m_collapsed = false;
    bool m_longJumpBack = false;
    f32 m_landingPause = 0.0f;
    tbVector3 m_storedOffset;
    tbCameraShakeRandom m_shake;
    uint32 m_jumpCount = 0;
    f32 m_crumbleWait = 0.0f;
    bool m_credits = false;
    int32 m_lastFrame = -1;
};
