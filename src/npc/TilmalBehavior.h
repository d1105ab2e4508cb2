#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"

class gkEnvPlayer;
class tbAnimComponent;

/// The card player of the last card house who keeps a wisp in a chest beside her ("tilmalZova").
/// Once the king beats her at cards her talk lets her rummage in the chest and hand the wisp
/// over: the king holds the flame until it is drawn into him; afterwards the rummage can be
/// replayed from her second talk.
class TilmalBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(TilmalBehavior)

public:
    enum State : int32 {
        kState_NotBeaten = 0,
        kState_Beaten = 1,
        kState_Rummage = 2,
        kState_HoldFlame = 3,
        kState_FlameSucked = 4,
        kState_ClosingTalk = 5,
    };
    static constexpr const char* kBattle = "tilmal";
    static constexpr const char* kWinLine = "NPC_tilmal_win_02";
    static constexpr const char* kReplayLine = "NPC_tilmal_02_replay";
    /// The room's flame lights, which go out once the king holds the flame.
    static constexpr int32 kLightTypeKey = 144;

    explicit TilmalBehavior(const Context& context);
    ~TilmalBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsReplay() const { return m_replay; }
    tbAnimComponent* GetWisp() const { return m_wisp; }
    tbAnimComponent* GetChest() const { return m_chest; }

private:
    /// Her first talk's rummage trigger takes control; the rummage starts once that talk is done.
    void UpdateNotBeaten(gkEnvPlayer* king);
    /// The replay's trigger shows the wisp again and walks the king to the nearest chair.
    void UpdateBeaten(gkEnvPlayer* king);
    void UpdateHoldFlame(const f32 dt, const f32 t);
    /// The flame goes into the king: the overlay darkens and the room's lights go out.
    void UpdateFlameSucked(gkEnvPlayer* king, const f32 t);
    /// The king shivers now and then until the talk ends and control comes back.
    void UpdateClosingTalk(gkEnvPlayer* king, const f32 dt);
    void FixKingSeat();
    void PlaceWisp(const tbVector3& at, const tbVector3& scale);
    tbVector3 KingHands() const;

    tbAnimComponent* m_wisp = nullptr;
    tbAnimComponent* m_chest = nullptr;
    tbTween m_tweenX;
    tbTween m_tweenY;
    tbVector3 m_from;
    tbVector3 m_to;
    f32 m_shiverTimer = 0.0f;
    bool m_replay = false;
    bool m_rummagePending = false;
};
