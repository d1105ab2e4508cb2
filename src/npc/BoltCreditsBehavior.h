#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// A credits figure ("boltCredits", first and alchemist campaigns) who throws off his robe
/// after 12 s: a piece of it flies to his back on every frame marked "robe_off".
class BoltCreditsBehavior : public NPCBehavior {
public:
    static constexpr f32 kStart = 12.0f;
    static constexpr int32 kRobePiece = 28;

    explicit BoltCreditsBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

    int32 GetRobePiecesThrown() const { return m_robePieces; }

private:
    f32 m_clock = 0.0f;
    uint8 m_started = 0;
    int32 m_robePieces = 0;
};
