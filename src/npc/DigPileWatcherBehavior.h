#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The hedge farmer who watches his dig piles ("killDigPile"). A pile dug out by a breaker
/// sours him, one pulled open with the fishing line delights him, and a pile merely struck makes
/// him watch; once no pile is left he says his "dialogEvent" line and celebrates. The visit
/// remembers the first two outcomes (the spawn point's second kept value).
class DigPileWatcherBehavior : public NPCBehavior {
public:
    static constexpr int32 kPileType = 13;
    static constexpr int32 kMaxPiles = 4;
    static constexpr f32 kOutcome_Broken = 10.0f, kOutcome_Fished = 11.0f;
    static constexpr f32 kCelebrateSpeed = 1.3f;

    explicit DigPileWatcherBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

    bool IsSettled() const { return m_settled != 0; }

private:
    void Settle(const char* key, bool pleased, f32 outcome);
    void WatchPiles();

    int32 m_pileType = kPileType;
    uint8 m_settled = 0;
};
