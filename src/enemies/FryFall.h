#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A small face pod that sinks (or rises) through the level like a falling leaf, swinging from
/// side to side along a zig-zag while it descends at a steady rate. It hurts by touch only while
/// on screen. Leaving the view it goes, or with "SCREENWRAP_Y" comes back 32 units the other
/// way; with "AUTORESPAWN" a killed pod travels on unseen and returns at its next wrap.
class FryFall final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 236;
    static constexpr const char* kBundle = "enemies/facePod.anb";
    enum : int32 { kFryState_Active = EnemyEntity::kState_FirstOwn, kFryState_Hidden };
    static constexpr f32 kSwingTime = 1.4f, kSwingDrop = 2.8f, kWrapDistance = 32.0f;

    FryFall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~FryFall() override;

    void OnEnterState() override;
    void UpdateState() override;
    /// Puts the path back over its starting column, 32 units against the travel.
    void Wrap();

    const tbVector3& GetPathStart() const { return m_pathStart; }
    const tbVector3& GetPathEnd() const { return m_pathEnd; }
    f32 GetSpeedY() const { return m_speedY; }
    f32 GetSwingWidth() const { return m_swingWidth; }
    bool IsScreenWrap() const { return m_screenWrap; }
    bool IsAutoRespawn() const { return m_autoRespawn; }

private:
    void StartSwing();
    void Travel(f32 dt);

    tbVector3 m_pathStart;
    tbVector3 m_pathEnd;
    tbTween m_swingTween;
    tbTween m_dropTween;
    f32 m_swingWidth = 5.6f;
    f32 m_startOffsetY = 0.0f;
    f32 m_speedY = 1.0f;
    bool m_screenWrap = false;
    bool m_autoRespawn = false;
    f32 m_startSide = 0.0f;
    f32 m_speedX = 0.0f;
    f32 m_driftX = 0.0f;
    LightningFlashComponent m_lightningFlash;
};
