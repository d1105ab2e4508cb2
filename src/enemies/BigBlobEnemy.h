#pragma once

#include "core/tbTypes.h"
#include "enemies/BlobBase.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class BlobEnemy;
class tbTexture;

/// A large drilling blob: it idles, hops, shuffles, creeps toward its target and turns round
/// with an animation of its own. Its front is armoured; blows from behind or close above its
/// centre hurt it. It dies by bursting into four small blobs of its kind, after drilling in place
/// for a moment when a downward blow killed it.
class BigBlobEnemy final : public BlobBase {
public:
    static constexpr int32 kTypeKey = 348;
    static constexpr const char* kBundle = "enemies/drillMospom.anb";
    static constexpr uint16 kPaletteNormal = 549, kPaletteFlame = 550;
    static constexpr f32 kHalfX = 3.0f, kHalfY = 0.8f;
    enum : int32 {
        kBigBlob_Idle = kState_Idle,
        kBigBlob_Hop = kState_Hop,
        kBigBlob_Shuffle = kState_Wander,
        kBigBlob_Approach = kState_Approach,
        kBigBlob_Rush = kState_Dash,
        kBigBlob_Grow = kState_Grow,
        kBigBlob_Drill,
        kBigBlob_Turn,
    };
    /// Answer of a blow on the armoured front: an invulnerability reaction, no damage.
    static constexpr uint32 kArmouredAnswer = 0x80000A;

    BigBlobEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent,
                 int32 variant = 0);
    ~BigBlobEnemy() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Four small blobs of its kind and eight debris pieces, unless the kill forbade it.
    void SplitIntoBlobs();
    bool CanSplit() const { return m_canSplit; }
    f32 GetDeathThrow() const { return m_deathDirection; }
    int32 GetReturnState() const { return m_returnState; }

    /// Where a burst puts the small blob of row `row` and column `column` (the big blob's centre
    /// when that spot is blocked).
    tbVector3 GetBurstPlace(int32 row, int32 column) const;

private:
    void StartHop();
    /// The palette of its kind, which its goo pieces wear.
    const tbTexture* GetGooPalette() const;
    void UpdateDrill(f32 dt);
    void TurnThen(int32 state);
    /// The hit comes from the side the blob faces, beyond its centre's reach.
    bool IsFromFront(const AttackData& attack) const;

    f32 m_lastHopFactor = 0.0f;
    f32 m_deathDirection = 0.0f;
    tbCameraShakeRandom m_shake;
    tbVector3 m_animBaseOffset;
    f32 m_debrisTimer = 0.0f;
    tbActorRef m_killer;
    int32 m_returnState = kState_Idle;
    bool m_canSplit = true;
};
