#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "guests/PlayerBikeShadow.h"
#include "math/tbVector3.h"
#include "player/Player.h"
#include "player/RopeHanger.h"
#include "scene/tbActorRef.h"

class PaletteFlashComponent;
class PlayerBike;
class PlayerRappelRope;
class tbEnv;
class tbSpawnPoint;

/// The hero on a rope in the chasm of a guest level: lowered into view, swinging left and right,
/// climbing and descending, slashing, and charging a wrecking-ball swing by pushing against a
/// wall or holding still. At the chasm's bottom the rappeller falls onto a bike that takes the
/// player over.
class PlayerRappel : public Player, public RopeHanger {
public:
    enum State : int32 {
        kState_Rappel = 90,
        kState_Slash = 91,
        kState_WreckingBall = 92,
        kState_FinalFall = 93,
        kState_OntoBike = 94,
        kState_Start = 96,
    };
    static constexpr f32 kChargeTime = 0.3f;
    static constexpr f32 kPulseTime = 0.3f;
    static constexpr f32 kStopTolerance = 0.01f;
    static constexpr f32 kSwingAccel = 50.0f;
    static constexpr f32 kSwingMax = 25.0f;
    static constexpr f32 kSwingBrake = 30.0f;
    static constexpr f32 kClimbAccel = 40.0f;
    static constexpr f32 kClimbMax = 10.0f;
    static constexpr f32 kDescendMax = 20.0f;
    static constexpr f32 kClimbBrake = 30.0f;
    static constexpr f32 kStartDrop = 19.2f;
    static constexpr f32 kStartDropTime = 1.0f;
    static constexpr f32 kBallSpeed = 80.0f;
    static constexpr f32 kBallBounceX = -0.2f;
    static constexpr f32 kBallBounceY = -0.5f;
    static constexpr f32 kBallShake = 6.0f;
    static constexpr f32 kShadowOffset = -4.0f;
    static constexpr const char* kGuestBundle = "player/rappelling.anb";
    static constexpr int32 kGuestRecord = 4;

    PlayerRappel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                 int32 playerIndex);
    ~PlayerRappel() override;

    uint32 ComputeHitFlags(const AttackData& attack) override;
    void ApplyEquipment() override;
    void ProcessInput(f32 dt) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Keeps the rappeller inside the view's height.
    void ClampToCamera();
    /// Where the final fall aims; the rappel section sets it.
    void SetFallTarget(const tbVector3& target) { m_fallTarget = target; }
    const tbVector3& GetStartPosition() const { return m_startPos; }
    bool IsCharged() const { return m_charged != 0; }
    f32 GetChargeTime() const { return m_chargeTime; }
    bool StopsOnWall() const { return m_stopOnWall != 0; }
    PlayerRappelRope* GetRope() const { return m_rope; }
    bool FindRopePointAt(f32 y, tbVector3* point) const override;
    PlayerBike* GetBike() const;
    PlayerBikeShadow& GetShadow() { return m_shadow; }

private:
    void EnterRopeHurt(int32 state, int32 from);
    void EnterRopeDeathFall();
    void EnterWreckingBall();
    void EnterFinalFall();
    void EnterOntoBike();
    void UpdateMovement(f32 dt);
    void UpdateSlash();
    void UpdateWreckingBall(f32 t);
    /// The throw down the chasm onto the bike; the chasm's layer hides as the view passes it.
    void UpdateFinalFall(f32 t, f32 dt, const tbGameCamera* camera);
    bool TouchesWall() const;
    /// Leaves the rope for a new vehicle or a hero on foot (state 45 without a riding partner).
    void RespawnHandOver();

    uint8 m_slashLanded = 0;
    tbActorRef m_bike;
    tbVector3 m_fallTarget;
    PlayerRappelRope* m_rope = nullptr;
    PaletteFlashComponent* m_flash = nullptr;
    PlayerBikeShadow m_shadow;
    f32 m_chargeTime = 0.0f;
    uint8 m_charged = 0;
    f32 m_pulseTime = 0.0f;
    f32 m_stopX = 0.0f;
    uint8 m_stopOnWall = 1;
    tbVector3 m_startPos;
    tbTween m_dropTween;
    int32 m_ontoBikeUpdates = 0;
};
