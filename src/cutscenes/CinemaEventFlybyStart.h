#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class ChestMerchant;
class NPCEntity;
class tbCameraShakeRandom;

/// The village at the start of the first hero's ending: the villagers run home from the left
/// while the ground shakes, the chest merchant leaps in, the castle sinks shaking into the
/// ground, the colours come back step by step, everyone celebrates and the merchant bows.
/// Its clock runs from the scene's start and is never reset.
class CinemaEventFlybyStart : public CinemaEvent {
public:
    static constexpr int32 kMaxVillagers = 15;
    static constexpr int32 kPaletteSteps = 5;

    CinemaEventFlybyStart(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    int32 GetVillagerCount() const { return m_villagerCount; }
    NPCEntity* GetVillager(int32 i) const;
    /// 0 walking in, 1 home.
    int32 GetVillagerState(int32 i) const { return (i >= 0 && i < m_villagerCount) ? m_states[i] : -1; }
    int32 GetPaletteStepCount() const { return m_paletteSteps; }
    /// The palette swap the layers were last given.
    uint32 GetPaletteSwap() const { return m_paletteSwap; }
    const tbVector3& GetCastleOffset() const { return m_castleOffset; }
    ChestMerchant* GetMerchant() const;
    bool HasCelebrated() const { return m_celebrated != 0; }
    bool HasMerchantBowed() const { return m_merchantBowed != 0; }
    tbCameraShakeRandom* GetShake() const { return m_shake; }

private:
    void FindVillagers();
    void MoveVillagers(f32 dt);
    void SetPaletteSwap(uint32 swap);

    tbTween m_castleTween;
    tbTween m_shakeTween;
    int32 m_villagerCount = 0;
    tbActorRef m_villagers[kMaxVillagers];
    tbVector3 m_homes[kMaxVillagers];
    f32 m_delays[kMaxVillagers] = {};
    int32 m_states[kMaxVillagers] = {};
    uint8 m_facedLeft[kMaxVillagers] = {};
    tbVector3 m_velocities[kMaxVillagers];
    tbCameraShakeRandom* m_shake = nullptr;
    tbVector3 m_castleOffset;
    uint8 m_celebrated = 0;
    f32 m_paletteTimer = 0.0f;
    int32 m_paletteSteps = 0;
    uint8 m_merchantBowed = 0;
    tbActorRef m_merchant;
    uint8 m_merchantMade = 0;
    CameraController* m_controller;
    uint32 m_paletteSwap = 0;
};
