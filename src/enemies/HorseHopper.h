#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

/// A small hopping horse bouncing along the ground the way it faces, turning at walls, at the
/// camera's room bounds and (the ice kind) at ledges. Blows from the front bounce off and turn
/// it; it is hurt from behind; a downward thrust squashes it for a moment; two hoppers that meet
/// both turn round.
class HorseHopper final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 60;
    static constexpr const char* kBundle = "enemies/horseHopper.anb";
    static constexpr uint16 kPaletteIndex = 33, kIcePaletteIndex = 34;
    enum : int32 {
        kHopperState_Hop = EnemyEntity::kState_FirstOwn,
        kHopperState_Turn,
        kHopperState_Squashed,
    };
    static constexpr f32 kHopSpeed = 10.0f;
    static constexpr f32 kTurnTime = 0.3f;

    HorseHopper(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool IsIce() const { return m_ice; }
    bool HasBeenSeen() const { return m_seenOnScreen; }
    f32 GetBumpCooldown() const { return m_bumpCooldown; }
    int32 GetHopFrame() const { return m_hopFrame; }

private:
    void Bounce();

    int32 m_hopFrame = 0;
    bool m_seenOnScreen = false;
    bool m_ice = false;
    tbVector3 m_spriteOffset;
    tbCameraShakeRandom m_spriteShake;
    f32 m_bumpCooldown = 0.0f;
};
