#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

class AirshipPainting;

/// The painter who repaints the airship ("shipPainter"). The paint jobs and reverts are bought
/// through dialogue triggers that set bits of the slot's hub flags; the painter watches those
/// bits, celebrates a new job at once, and on the next visit shows the hull painted (at paint
/// level 3 the painted part stands as solid platforms). After three reverts he is gone.
class ShipPainterBehavior : public ShipCrewBehavior {
public:
    enum State : int32 { kState_Easel = 0, kState_PaintedHull = 1, kState_Celebrate = 2, kState_Gone = 3 };
    static constexpr uint32 kPaintBits = (1u << 6) | (1u << 7) | (1u << 8);
    static constexpr uint32 kRevertBits = (1u << 11) | (1u << 12) | (1u << 13);
    static constexpr uint32 kRepaintPending = 1u << 9;
    static constexpr uint32 kRevisionStarted = 1u << 10;
    static constexpr uint32 kRevisionAcknowledged = 1u << 20;
    /// The slot's upgrade bit that adds the painter's last line.
    static constexpr uint32 kUpgradeLine = 1u << 11;
    static constexpr uint32 kMaxReverts = 3;

    explicit ShipPainterBehavior(const Context& context);
    ~ShipPainterBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The paint level: set bits among the paint bits.
    static int32 PaintLevel(uint32 hubFlags);
    /// The state a painter takes when built, and the spawn point's first value it leaves.
    static int32 InitialState(f32* firstValue, uint32 hubFlags, uint32 reverts);
    /// The line case 0-6 of his easel (with `revisionLine` when the revision is offered).
    static int32 LineCase(uint32 hubFlags, uint32 upgrades, f32 secondValue, bool* revisionLine);
    static const char* GetLine(int32 lineCase);

    AirshipPainting* GetPainting() const { return m_painting; }

private:
    void ChooseLine();
    void EnterPaintedHull();
    void AddHullBodies();

    AirshipPainting* m_painting = nullptr;
    bool m_upgradeSeen = false;
    bool m_revisionLine = false;
    uint32 m_knownHubFlags = 0;
};
