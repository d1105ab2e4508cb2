#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

/// The rooster gentleman at the war-room table ("shipRooster"). He stands in one of three
/// war-room poses, comments on the ship's destination, bows in surprise when the hub tells him
/// to, runs about while the ship is attacked and runs off for good once the attack is over. The
/// hub finds him by his type id.
class ShipRoosterBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(ShipRoosterBehavior)

public:
    enum State : int32 { kState_WarRoom = 0, kState_Panic = 1, kState_RunOff = 2, kState_Wait = 3 };
    /// His spawn point's second value once he ran off.
    static constexpr f32 kRanOff = 2.0f;

    explicit ShipRoosterBehavior(const Context& context);
    ~ShipRoosterBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The line for a destination id, null for an id outside 81-95.
    static const char* DestinationLine(int32 destination);
    /// Puts the hub's destination line into his dialogue (other ids keep the key).
    void ChooseDestinationLine();
    void SetBowDelay(f32 seconds) { m_bowDelay = seconds; }
    void ShowWarRoomPose();
    bool IsBowing() const { return m_bowing; }

private:
    void UpdateBow(f32 dt, bool talkEnded);

    bool m_calm = false;
    int32 m_poseIndex = 0;
    bool m_lineChosen = false;
    f32 m_bowDelay = 0.0f;
    bool m_bowing = false;
};
