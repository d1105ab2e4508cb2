#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZovaFlybyVevavuzu.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class NPCEntity;

/// The card house of the king's ending: the hedge and the bomb roll the barrels off, the
/// hedge tosses the key in a moment of slow motion and runs, the devove throws bombs, two
/// residents climb the card board's ladder and three card throwers walk up, throw and leave.
/// The scene keeps the Vevavuzu's clock besides its states.
class CinemaEventZovaFlybyCardHouse : public CinemaEventZovaFlybyVevavuzu {
public:
    static constexpr f32 kRungHeight = 1.0656f;
    static constexpr f32 kSlowMotion = 0.3f;
    /// Where a card thrower is: walking up, standing, throwing, leaving.
    enum Walk : int32 { kWalk_Up = 0, kWalk_Stand = 1, kWalk_Throw = 2, kWalk_Leave = 3 };
    struct Thrower {
        tbActorRef npc;
        int32 walk = kWalk_Up;
        f32 speed = 0.0f;
        f32 standTime = 0.0f;
        const char* marker = nullptr;
    };
    struct Climber {
        tbActorRef npc;
        tbVector3 climb;
    };
    enum ThrowerIndex : int32 { kThrower_Lashet = 0, kThrower_Hifen, kThrower_Goat, kThrowerCount };
    enum ClimberIndex : int32 { kClimber_Nombot = 0, kClimber_Falkes, kClimberCount };

    /// The climbing y cut down to whole rungs, toward zero.
    static f32 RungY(f32 climbY);

    CinemaEventZovaFlybyCardHouse(gkEnv* env, CameraController* controller);
    ~CinemaEventZovaFlybyCardHouse() override;

    bool FoundDevove() const { return m_devoveFound; }
    const Thrower& GetThrower(int32 index) const { return m_throwers[index]; }
    const Climber& GetClimber(int32 index) const { return m_climbers[index]; }
    tbActor* GetKeyProp() const { return m_key.Get(); }
    tbActor* GetWalkingFalkes() const { return m_walkingFalkes.Get(); }
    int32 GetBombsThrown() const { return m_bombsThrown; }

protected:
    void EnterKingState(int32 state) override;
    void UpdateKingState(int32 state) override;

private:
    void FindCast();
    void UpdateBarrelScene(f32 t, f32 dt);
    void UpdateBombThrows(f32 t);
    void UpdateClimbers(f32 dt);
    void UpdateWalkers(f32 dt);
    void UpdateThrowers(f32 dt);
    void SetSlowMotion(bool on);

    bool m_devoveFound = false;
    bool m_slowMotion = false;
    /// Whether the screen scaled time already before the slow motion.
    bool m_screenScaled = false;
    tbActorRef m_nombot;
    tbActorRef m_falkes;
    tbActorRef m_vudi;
    tbActorRef m_devove;
    tbActorRef m_hedge;
    tbActorRef m_bomb;
    tbActorRef m_guard;
    tbActorRef m_walkingFalkes;
    tbActorRef m_key;
    Thrower m_throwers[kThrowerCount];
    Climber m_climbers[kClimberCount];
    int32 m_devoveFrame = -1;
    int32 m_bombsThrown = 0;
};
