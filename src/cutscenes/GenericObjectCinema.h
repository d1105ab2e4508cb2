#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSplineComponent;

/// A small scripted figure of the gearwork spire's ending: a clockwork walker that runs along
/// the floor, a wind-up rat that rides its path, is dropped behind the curtain, wound up by the
/// claw and runs off, or a flying knife that rides its path, cuts through the blade and turns
/// into a hovering rocket knife. A scene makes it with its kind and adds it to the screen; it
/// then runs by itself, steered by named markers of the level, and acts on the level's curtain,
/// claw and blade tiles.
class GenericObjectCinema : public tbActor, public tbStateListener {
public:
    enum Kind : int32 { kKind_Walker = 0, kKind_Rat = 1, kKind_Knife = 2, kKindCount = 3 };
    enum State : int32 {
        kState_Run = 0,
        kState_Fall = 1,
        kState_Held = 2,
        kState_Curtain = 3,
        kState_DeadRat = 4,
        kState_Claw = 5,
        kState_Revive = 6,
        kState_Sword = 7,
        kState_Cut = 8,
        kState_TipTurn = 9,
        kState_RocketTurn = 10,
        kState_RocketIntro = 11,
        kState_Rocket = 12,
        kState_Scope = 13,
        kState_Hover = 14,
    };
    /// The level's decor tiles the figures act on.
    static constexpr int32 kAnimTileType = 46;
    static constexpr f32 kRunSpeed = 9.0f;
    static constexpr f32 kRunGravity = -64.0f;
    /// The first two walkers speed up after 2 s, the second less; later ones keep their pace.
    static constexpr f32 kSpeedUpAfter = 2.0f;
    static constexpr f32 kFirstWalkerSpeed = 10.0f;
    static constexpr f32 kSecondWalkerSpeed = 9.25f;

    /// A kind outside 0..2 builds nothing: the figure removes itself, logged.
    GenericObjectCinema(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind);
    ~GenericObjectCinema() override;

    void OnEnterState() override;
    void UpdateState() override;

    /// The spline's end callback.
    static void OnPathEnd(bool reachedEnd, void* object);

    /// The creating scene numbers its walkers 0, 1, 2 ...
    void SetSerial(int32 serial) { m_serial = serial; }
    int32 GetSerial() const { return m_serial; }
    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    bool IsPathDone() const { return m_pathDone != 0; }
    const tbVector3& GetTarget() const { return m_target; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbAnimComponent* GetProp() const { return m_prop; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_physics; }
    tbSplineComponent* GetSpline() const { return m_spline; }
    bool IsClawTurned() const { return m_clawTurned != 0; }
    /// The walker's forward speed.
    f32 GetSpeed() const;

private:
    /// The marker's position; a missing one reads zero, told once.
    tbVector3 Marker(const char* name) const;
    /// The first decor tile (of at most `limit`) whose sprite plays one of the sequences.
    tbAnimComponent* FindProp(int32 limit, const char* const* sequences, int32 count) const;
    bool Passed() const { return m_target.x < GetPosition().x; }
    /// The figure leaves the screen: the level lacks what it needs.
    void Leave(const char* what);
    void MoveBy(const tbVector3& delta);
    void UpdateRun();
    /// Braked in the air, never backward nor past the top speed, until it lands.
    void UpdateFall(f32 dt);
    void UpdateCurtain(f32 t);
    void UpdateClaw(f32 t);
    void UpdateCut();
    void UpdateScope();
    void UpdateHover(f32 dt, f32 t);

    tbPhysicsCharacterBox2D* m_physics = nullptr;
    uint8 m_pathDone = 0;
    int32 m_serial = 0;
    tbAnimComponent* m_anim = nullptr;
    int32 m_kind = kKind_Walker;
    tbStateComponent m_state;
    tbVector3 m_target;
    tbSplineComponent* m_spline = nullptr;
    tbAnimComponent* m_prop = nullptr;
    uint8 m_clawTurned = 0;
    tbVector3 m_rest;
    /// The once-a-state step after a sequence has run out (the tip's debris, the scope's jump).
    uint8 m_stepDone = 0;
};
