#pragma once

#include "anim/tbTween.h"
#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;
class tbAnimComponent;

/// The magic mirror that opens the reaper's ending: the mirror glows and its figure spins, the
/// glass cracks three times under growing shakes and shatters in slow motion, the village's
/// windows burst and the controller lights flicker red.
class DevedidSceneEndingStart : public CinemaEvent {
public:
    static constexpr f32 kGlowFrom = 1.25f, kGlowTo = 7.0f, kGlowFor = 2.0f;
    static constexpr f32 kShatterAt = 11.5f, kSlowFor = 0.45f, kSlowScale = 0.2f;
    /// How many updates go by before the windows left of the mirror are turned round.
    static constexpr int32 kMirrorWindowsOnUpdate = 2;
    static constexpr f32 kWindowShift = 1.6f;

    DevedidSceneEndingStart(gkEnv* env, CameraController* controller);

    void Update(float) override {}
    void OnEnterState() override;
    void UpdateState() override;

    tbActor* GetMirror() const { return m_mirror.Get(); }
    tbActor* GetCrackedTile() const { return m_cracked.Get(); }
    f32 GetGlow() const { return m_glow; }
    f32 GetLightAccumulator() const { return m_lights; }
    int32 GetUpdateCount() const { return m_updates; }
    /// How often the mirror's figure has turned round.
    int32 GetFlipCount() const { return m_flips; }

private:
    /// The mirror's layers run their colours at a rate that follows the glow; past 1 the
    /// controller lights flicker through the four reds.
    void SetMirrorLayers(f32 glow, f32 dt);
    void MirrorWindows();
    /// The first tile that plays `sequence` shows the next crack.
    void Crack(const char* sequence, const char* next);
    void Shatter();
    void UpdateTiles();
    void SetLayerShown(const char* name, bool shown);
    void SetSlowMotion(bool on);

    tbActorRef m_mirror;
    tbTween m_glowTween;
    f32 m_glowFrom = kGlowFrom;
    f32 m_glowTo = kGlowTo;
    f32 m_glow = 0.0f;
    tbActorRef m_cracked;
    tbAnimComponent* m_crackSprite = nullptr;
    int32 m_updates = 0;
    f32 m_lights = 0.0f;
    int32 m_flips = 0;
    bool m_slowMotion = false;
    bool m_screenScaled = false;
};
