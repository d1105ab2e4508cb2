#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class gkEnvPlayer;
class tbAnimComponent;
class tbSoundComponent;
class tbTexture;

/// A revolving wall panel: a hero who stands still on its step for a moment is swung through
/// it to the exit point its "out" marker names, and a hero who arrives at a door through its
/// partner is thrown out of it. The panel shows the hero being carried, in that hero's colours:
/// one door anim per player slot, each from the hero's door bundle. The hero's own side of the
/// trip is the player's (EnterFlipDoor, the door-ride states); the door only watches them.
class FlipDoor : public tbActor {
public:
    static constexpr int32 kMaxSlots = 8;
    /// The panel stands this far left of its spawn position.
    static constexpr f32 kPanelShift = 2.35f;
    static constexpr f32 kAnimDepth = 3.5f;
    /// The step: a box this far right of and above the door's position.
    static constexpr f32 kStepX = 2.24f, kStepY = 1.6f;
    static constexpr f32 kStepHalfX = 0.25f, kStepHalfY = 0.4f;
    static constexpr f32 kStandTime = 1.333334f;
    /// A hero riding toward this door is shown coming out this long after its ride ends.
    static constexpr f32 kExitDelay = 0.25f;
    static constexpr f32 kCooldown = 0.2f;
    /// A ride whose exit point lies within this squared distance of the door ends here.
    static constexpr f32 kExitReachSq = 10.0f;
    /// A partner arriving alone: no other hero this close (squared).
    static constexpr f32 kAlonePartnerSq = 4.4f;
    /// The door-ride states of the player: entering, riding through, the partner following,
    /// and waiting hidden behind the panel.
    static constexpr int32 kStateEnter = 57, kStateRide = 58, kStateFlop = 59, kStatePartner = 60, kStateWait = 81;
    static constexpr int32 kPaletteHero = 341, kPaletteAlchemist = 342;
    static constexpr int32 kVariantDoor = 11, kVariantDoorAlchemist = 33;

    FlipDoor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~FlipDoor() override;

    void Update(float dt) override;

    /// The shown door anim takes the rider's colours: the door palette remapped onto the
    /// rider's own sprite palette. The palette it replaces is freed once no frame draws it.
    void ApplyRiderPalette();

    gkEnvPlayer* GetRider() const { return m_riderRef ? m_rider : nullptr; }
    int32 GetDoorAnimCount() const { return m_doorAnimCount; }
    tbAnimComponent* GetDoorAnim(int32 slot) const;
    tbAnimComponent* GetShownAnim() const { return m_pShown; }
    f32 GetExitTimer() const { return m_exitTimer; }
    f32 GetCooldown() const { return m_cooldown; }
    const tbVector3& GetDoorPosition() const { return m_position; }
    const tbVector3& GetExitPoint() const { return m_exitPoint; }
    /// How long the hero of that player index has stood on the step.
    f32 GetStandTime(int32 playerIndex) const;
    const tbTexture* GetRiderPalette() const { return m_pPalette; }

private:
    void SetRider(gkEnvPlayer* player);
    /// Shows the rider's own door anim only, in the rider's colours.
    void ShowRiderAnim();
    void StartExit(gkEnvPlayer* player);
    /// The hero who has stood longest on the step, counting this frame; null when none has.
    gkEnvPlayer* FindStepRider(f32 dt);
    /// A hero in the ride state whose ride ends at this door.
    gkEnvPlayer* FindArrivingRider(int32 state) const;
    bool IsOnStep(const gkEnvPlayer& player) const;
    /// No other hero stands close to a partner coming out.
    bool IsArrivingAlone(gkEnvPlayer* partner) const;
    /// The door stands still: riders arriving, heroes on the step, partners coming out.
    void UpdateIdle(f32 dt);
    void ReleasePalette();

    tbActorRef m_riderRef;
    gkEnvPlayer* m_rider = nullptr;
    tbAnimComponent* m_doorAnims[kMaxSlots] = {};
    int32 m_doorAnimCount = 0;
    tbAnimComponent* m_pShown = nullptr;
    f32 m_exitTimer = 0.0f;
    tbVector3 m_position;
    tbVector3 m_exitPoint;
    tbSoundComponent* m_sound = nullptr;
    f32 m_cooldown = 0.0f;
    tbTexture* m_pPalette = nullptr;
    f32 m_standTime[kMaxSlots] = {};
};
