#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"

/// A flying card player ("cardHampuf") who waits high above her seat and swoops down to it when
/// the king comes near. Once she has been talked to, she comes down for a wider approach.
class HampufBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(HampufBehavior)

public:
    enum State : int32 { kState_Above = 0, kState_Swoop = 1, kState_Seated = 2 };
    /// The save's dialogue bit that remembers the first talk.
    static constexpr uint32 kDialogue_Met = 0x200;
    static constexpr f32 kSwoopSeconds = 0.6f;

    explicit HampufBehavior(const Context& context);
    ~HampufBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

    const tbVector3& GetSeat() const { return m_seat; }
    const tbVector3& GetFrom() const { return m_from; }

private:
    bool IsKingInWindow() const;

    tbVector3 m_seat;
    tbVector3 m_from;
    tbTween m_tweenX;
    tbTween m_tweenY;
};
