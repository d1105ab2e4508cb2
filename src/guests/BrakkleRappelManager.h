#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "player/CameraBoundComponent.h"

/// The manager of the chasm's rappel section, reachable through its instance while it lives.
/// The section itself (its scroll, its enemies, where the final fall aims) is not built: the
/// manager counts the camera-bound objects in play and restarts its blend whenever the first
/// one comes or the last one goes. It counts the bound objects for as long as it lives.
class BrakkleRappelManager final : public CameraBoundComponent::Counter {
public:
    static constexpr uint32 kBlendCurve = 40;
    static constexpr f32 kBlendTime = 0.5f;

    BrakkleRappelManager();
    ~BrakkleRappelManager();
    BrakkleRappelManager(const BrakkleRappelManager&) = delete;
    BrakkleRappelManager& operator=(const BrakkleRappelManager&) = delete;

    static BrakkleRappelManager* GetInstance() { return s_instance; }

    void AddBoundObject() override;
    /// More removals than additions are logged and ignored.
    void RemoveBoundObject() override;
    int32 GetBoundCount() const override { return m_boundCount; }
    tbTween& GetBlend() { return m_blend; }
    /// How many times the blend has restarted.
    int32 GetBlendStarts() const { return m_blendStarts; }

private:
    void RestartBlend();

    static BrakkleRappelManager* s_instance;

    int32 m_boundCount = 0;
    int32 m_blendStarts = 0;
    tbTween m_blend;
};
