#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"

class gkEnv;

/// The frost overlay of a time freeze: while the screen's freeze time (or slow-down) runs it sprinkles frost
/// crystals round the view, one quadrant after the next, warns with a sound in the last second
/// and plays a closing sound when the freeze ends. The creator adds it to the screen and sets
/// the freeze time.
class ScreenFreezeEffect : public tbActor {
public:
    static constexpr int32 kCrystalType = 7;
    static constexpr int32 kSound_End = 318, kSound_Warn = 319;
    static constexpr f32 kSpawnInterval = 1.0f / 12.0f;
    /// Crystals stop this long before the end, and blink from this long before it.
    static constexpr f32 kLastSpawn = 0.5f, kBlinkFrom = 2.0f;
    static constexpr f32 kWarnFrom = 1.0f;

    explicit ScreenFreezeEffect(gkEnv* env);

    void Update(float dt) override;

    /// The time between two crystals and the colour they are tinted with.
    void SetLook(f32 spawnInterval, uint32 colour) {
        m_spawnInterval = spawnInterval;
        m_color = colour;
    }
    f32 GetSpawnInterval() const { return m_spawnInterval; }
    uint32 GetColour() const { return m_color; }
    int32 GetQuadrant() const { return m_quadrant; }
    /// How many crystals it has made.
    int32 GetCrystalCount() const { return m_crystals; }

private:
    f32 TimeLeft() const;
    bool HasEnded() const;
    void PlaySound(int32 event);
    void SpawnCrystal();

    uint32 m_color = 0xffffffffu;
    f32 m_spawnInterval = kSpawnInterval;
    gkEnv* m_pEnv = nullptr;
    uint8 m_quadrant = 0;
    f32 m_spawnTimer = 0.0f;
    f32 m_depth = 10.0f;
    tbSoundComponent m_sound;
    int32 m_crystals = 0;
};
