#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// An NPC who says one line of his list per talk, each line once, remembering the heard ones in
/// the slot ("hearAll"); once all are heard he picks them at random.
class HearAllBehavior : public NPCBehavior {
public:
    explicit HearAllBehavior(const Context& context);

    void Update(float dt) override;

protected:
    /// The first update's choice of line.
    virtual void PickFirst();
    /// A talk ended on this frame.
    virtual void OnTalkEnded();
    void MarkFinishedLine();

    uint8 m_wasTalking = 0;
    uint32* m_heardLines = nullptr;
    uint8 m_firstUpdate = 1;
};
