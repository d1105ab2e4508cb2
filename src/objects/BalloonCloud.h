#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// A cloud drifting past the hot-air balloon: it climbs at the speed its creator shares with
/// every cloud, shifted by an offset and scaled by a factor of its own, so that clouds pass
/// like layers of depth. Made by code only (type key 328); its palette follows the balloon
/// stage being played.
class BalloonCloud : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 328;
    static constexpr const char* kBundle = "objects/balloonClouds.anb";
    static constexpr const char* kDefaultPalette = "palettes/cloudsDefault.png";
    static constexpr f32 kMinFactor = 0.75f;
    static constexpr f32 kFactorSpread = 0.45f;
    static constexpr f32 kOffsetSpread = 6.0f;
    /// Clouds faster than this pass in front of the balloon.
    static constexpr f32 kFrontFactor = 1.0f;
    static constexpr f32 kBackDepth = 15.0f;
    static constexpr f32 kFrontDepth = -5.0f;
    /// The balloon stages, game states 81 to 95.
    static constexpr int32 kFirstBalloonState = 81;
    static constexpr int32 kBalloonStateCount = 15;

    BalloonCloud(tbEnv* env, const tbVector3& position);
    ~BalloonCloud() override;

    /// The palette a cloud takes in that game state.
    static const char* GetPalettePath(int32 gameState);

    /// The climb speed `owner` shares, read every frame while `owner` lives; a cloud that
    /// outlives it drifts by its own offset alone.
    void SetSharedSpeed(tbActor* owner, const f32* speed) {
        m_speedOwner.Set(owner);
        m_pSharedSpeed = speed;
    }
    void SetSpeedFactor(f32 factor) { m_speedFactor = factor; }
    void SetSpeedOffset(f32 offset) { m_speedOffset = offset; }
    f32 GetSpeedFactor() const { return m_speedFactor; }
    f32 GetSpeedOffset() const { return m_speedOffset; }
    /// What the cloud climbs at now.
    f32 GetSpeed() const;

    // tbStateListener.
    void UpdateState() override;

    tbAnimComponent* GetAnim() const { return m_pAnim; }
    const char* GetPalettePathUsed() const { return m_palettePath; }

private:
    tbAnimComponent* m_pAnim = nullptr;
    f32 m_speedFactor = 1.0f;
    bool m_moving = true;
    tbStateComponent m_state;
    tbActorRef m_speedOwner;
    const f32* m_pSharedSpeed = nullptr;
    f32 m_speedOffset = 0.0f;
    const char* m_palettePath = kDefaultPalette;
};
