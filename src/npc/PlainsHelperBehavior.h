#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The guide of the plains ("PlainsHelper"): hidden at first, he appears only once his spot has
/// gone out of the player's view, so nobody sees him pop up. Never after a death, and never once
/// the first stage is cleared.
class PlainsHelperBehavior : public NPCBehavior {
public:
    static constexpr uint64 kProgress_FirstStage = 0x1u;
    static constexpr int32 kDeathTallyState = 291;
    static constexpr f32 kOutOfViewMargin = 3.8f;

    explicit PlainsHelperBehavior(const Context& context);

    void Update(float dt) override;

    bool NeverShows() const { return m_neverShow != 0; }

private:
    uint8 m_neverShow = 0;
};
