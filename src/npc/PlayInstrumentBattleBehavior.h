#pragma once

#include "core/tbTypes.h"
#include "npc/MusicianBehavior.h"
#include "player/WindSource.h"

/// The versus stages' musician ("playInstrumentBattle"): every few seconds while a player is
/// near he plays his piece, whose beats shake the camera and, from the first second of the
/// piece on, blow wind to both sides. The fighters' threat tracking finds him by his own type
/// id and reads how far his piece has played.
class PlayInstrumentBattleBehavior : public MusicianBehavior {
    TB_COMPONENT_TYPE(PlayInstrumentBattleBehavior)

public:
    static constexpr int32 kTypeKey = 454;
    static constexpr f32 kIdleDepth = 1.8f, kPlayingDepth = -0.75f;
    static constexpr f32 kNearRange = 16.0f;
    static constexpr f32 kFirstWait = 5.0f, kFirstWaitSpread = 4.0f, kNextWaitSpread = 8.0f;
    static constexpr f32 kWindAfter = 1.0f;
    static constexpr f32 kWindStrength = 3000.0f, kWindRange = 30.0f;
    static constexpr f32 kWindHalfWidth = 2.5f, kWindHalfHeight = 5.0f, kWindRaise = 2.0f;
    static constexpr f32 kNoteGap = 0.13333334f;
    static constexpr int32 kBeatSound = 334, kStartSound = 236;

    explicit PlayInstrumentBattleBehavior(const Context& context);
    ~PlayInstrumentBattleBehavior() override;

    void Update(float dt) override;

    f32 GetIdleTimer() const { return m_idleTimer; }
    const WindSource& GetWind(int32 side) const { return m_wind[side]; }

private:
    void SetDepth(f32 z);
    void SetWindActive(bool on);

    f32 m_idleTimer = 0.0f;
    WindSource m_wind[2];
};
