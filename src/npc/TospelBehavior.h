#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"

class tbPhysicsCharacterBox2D;

/// A blob-shaped swordsman of the card houses ("cardTospel"). He patrols; when the king comes
/// near the card chair he rushes toward it, leaps to the ceiling and drops. Landing near his chair
/// he sits down to play cards; anywhere else he bows and says he missed.
class TospelBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(TospelBehavior)

public:
    enum State : int32 { kState_Patrol = 0, kState_Ceiling = 1, kState_Seated = 2 };
    static constexpr int32 kPalette = 688;
    static constexpr f32 kBodyWidth = 0.4f;
    static constexpr f32 kBodyHeight = 0.799f;
    static constexpr uint32 kBodyCategory = 16;
    static constexpr uint32 kBodyMask = 33479;
    /// Floors the slide test looks for.
    static constexpr uint32 kFloorMask = 0x8287;
    static constexpr f32 kChairSearchHeight = 11.2f;
    /// Where he sits when he sat down on an earlier visit: this far left of the chair.
    static constexpr f32 kSeatLeftOfChair = 6.4f;
    /// He leaps from this stretch left of the chair (from 6.8 up to 6.4).
    static constexpr f32 kLeapFar = 6.8f;
    static constexpr f32 kRushReach = 8.32f;
    static constexpr f32 kRushSeconds = 3.0f;
    static constexpr f32 kRushSpeed = 14.0f;
    static constexpr f32 kWalkSpeed = 3.0f;
    static constexpr f32 kCardsReach = 9.6f;
    static constexpr f32 kSeatedHeight = 1.6f;
    static constexpr int32 kMaxSlides = 10;
    static constexpr const char* kMissKey = "NPC_tospelMiss_01";

    explicit TospelBehavior(const Context& context);
    ~TospelBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    const tbVector3& GetChair() const { return m_chair; }
    bool HasChair() const { return m_hasChair; }
    f32 GetPatrolRange() const { return m_patrolRange; }
    f32 GetRushTimer() const { return m_rushTimer; }
    int32 GetSlideCount() const { return m_slideCount; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    void UpdatePatrol(f32 dt);
    void UpdateCeiling(f32 dt);
    void TrySlide(f32 dt);
    void PickChair();
    void SetSeatedOffset();
    void Land();
    bool IsFloorAt(f32 aheadX) const;
    bool IsRayClear(f32 dx) const;
    f32 Facing() const;

    tbVector3 m_home;
    tbVector3 m_chair;
    bool m_hasChair = false;
    bool m_chairPicked = false;
    uint64 m_builtOnFrame = 0;
    f32 m_patrolRange = 0.0f;
    f32 m_turnTimer = 0.0f;
    f32 m_rushTimer = 0.0f;
    int32 m_slideCount = 0;
    f32 m_slideTime = 0.0f;
    bool m_firstState = true;
    tbPhysicsCharacterBox2D* m_body = nullptr;
};
