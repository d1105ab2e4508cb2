#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The king's house in his ending: the crew's hammocks show who joined, the scroll hops and
/// the bard strolls off, the rooster and the nurse walk over, the robot switches on, walks,
/// turns and cheers, and the whole crew cheers with it.
class CinemaEventZovaFlybyHouse : public CinemaEventZova {
public:
    enum Slot : int32 {
        kSlot_Scroll = 0,
        kSlot_Bard,
        kSlot_Mom,
        kSlot_Nurse,
        kSlot_Rooster,
        kSlot_Selmik,
        kSlot_Horse,
        kSlot_Hedge,
        kSlot_Magic,
        kSlot_Robot,
        kSlotCount
    };
    static constexpr int32 kTileTypeKey = 46;
    /// The crew rows whose hammocks the house shows, in the order the spare one is offered.
    static constexpr int32 kSpareRowOrder[] = {11, 14, 8};
    /// The row whose hammock shows the spare crew member: the first unmet of 11, 14, 8; -1 when all
    /// three are met.
    static int32 ChooseSpareRow();

    CinemaEventZovaFlybyHouse(gkEnv* env, CameraController* controller);
    ~CinemaEventZovaFlybyHouse() override;

    bool HasFoundCast() const { return m_castFound; }
    tbActor* GetSlot(int32 slot) const { return m_slots[slot].Get(); }
    /// Every crew tile playing an idle plays its cheer.
    void CheerCrew();

protected:
    void UpdateKing(f32 dt) override;

private:
    void FindCast();
    void SetHammocks();
    /// Places the slot between its start and target by its own tween.
    void Place(int32 slot);
    void UpdateRobot(f32 dt);

    tbActorRef m_slots[kSlotCount];
    tbVector3 m_start[kSlotCount];
    tbVector3 m_target[kSlotCount];
    tbTween m_tweens[kSlotCount];
    tbTween m_hop;
    bool m_castFound = false;
};
