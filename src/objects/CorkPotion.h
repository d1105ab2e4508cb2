#pragma once

#include <string>

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class DepenetrationListener;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbSplineFormat;

/// A cork stuck in the mouth of a bubbling pipe laid along a level spline: struck, the pipe
/// bubbles harder and the cork trembles, then it pops out a set distance, hangs there and
/// slides back, and once home keeps characters out of its body. Entity type 347.
class CorkPotion : public tbActor, public tbStateListener, public tbCollisionListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 347;
    static constexpr int32 kMaxPieces = 32;
    static constexpr const char* kBundle = "objects/corkPotion.anb";
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kDefaultShot = 0.4f, kDefaultReturn = 0.4f, kDefaultHold = 1.0f;
    static constexpr f32 kDefaultAntic = 3.0f, kDefaultDistance = 6.4f;
    static constexpr int32 kKingHero = 3;
    static constexpr int32 kPlayerTypeKey = 1;
    static constexpr int32 kCrowPotionTypeKey = 288;
    static constexpr int32 kFirstPalette = 585;

    enum State : int32 { kState_Idle = 0, kState_BuildUp = 1, kState_Ready = 2, kState_Shot = 3 };
    enum Direction : int32 { kDir_Down = 0, kDir_Right = 1, kDir_Left = 2, kDir_Up = 3 };
    enum MovePhase : int32 { kMove_Out = 0, kMove_Back = 1, kMove_Done = 2 };

    /// One pipe piece as planned: its pipe and bubble sequences, their turns about z, and the
    /// bubbles' flips.
    struct PiecePlan {
        const char* pipe;
        const char* bubbles;
        f32 pipeAngle;
        f32 bubbleAngle;
        uint8 flipX;
        uint8 flipY;
    };

    /// The way the cork shoots for a spawn angle: exactly 0 right, about -pi/2 down, about pi/2
    /// up, anything else left.
    static int32 DirectionFor(f32 angle);
    static tbVector3 PushFor(int32 direction);
    /// The way a spline segment runs: up, down, else right or left.
    static int32 SegmentCode(const tbVector3& start, const tbVector3& end);
    /// The piece for a segment running `in` followed by one running `out`. `carry` is the turn
    /// the bubbles carry along the pipe (1.0 while unset); the plan updates it.
    static PiecePlan PlanPiece(int32 in, int32 out, bool first, f32 corkAngle, f32* carry);
    /// The palette for the "INDEX" value (0 to 2).
    static int32 PaletteFor(int32 index);

    CorkPotion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 angle);
    /// With the pipe's spline given, in place of the level's spline that "PATH" names.
    CorkPotion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 angle,
               const tbSplineFormat* spline);
    /// The level's spline that the spawn point's "PATH" names, or null.
    static const tbSplineFormat* FindPath(const tbEnv* env, const tbSpawnPoint* spawnPoint);
    ~CorkPotion() override;

    /// An invalid cork removes itself on its first update.
    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    void OnCollision(const tbCollisionContact& contact) override;

    // CombatListener: strikes what it hits and is never hurt.
    uint32 GetHitFlags(const AttackData&) override { return 1; }

    /// False when the spawn point named no spline: the cork then removes itself.
    bool IsValid() const { return m_valid != 0; }
    int32 GetState() const { return m_state.GetState(); }
    void StartBuildUp() { m_state.SetState(kState_BuildUp); }
    int32 GetDirection() const { return m_direction; }
    f32 GetShotTime() const { return m_shotTime; }
    f32 GetReturnTime() const { return m_returnTime; }
    f32 GetDistance() const { return m_distance; }
    f32 GetAntic() const { return m_antic; }
    int32 GetPalette() const { return m_palette; }
    int32 GetPieceCount() const { return m_pieceCount; }
    tbAnimComponent* GetPipeAnim(int32 i) const { return i >= 0 && i < m_pieceCount ? m_pipes[i] : nullptr; }
    tbAnimComponent* GetBubbleAnim(int32 i) const { return i >= 0 && i < m_pieceCount ? m_bubbles[i] : nullptr; }
    tbPhysicsComponentBox2D* GetPieceBody(int32 i) const { return i >= 0 && i < m_pieceCount ? m_bodies[i] : nullptr; }
    tbAnimComponent* GetCorkAnim() const { return m_cork; }
    tbAnimComponent* GetBubblingAnim() const { return m_bubbling; }
    const tbVector3& GetHomePosition() const { return m_home; }
    DepenetrationListener* GetDepenetration() const { return m_depen; }
    bool ArePipesShown() const { return m_pipesShown != 0; }
    /// The core actor once found by its spawn name, or null.
    tbActor* GetCore() const { return m_core.Get(); }
    /// The core has been found and its trigger has fired.
    bool IsCoreTriggered();

private:
    void ReadProperties(const tbSpawnPoint& p);
    void BuildPipes(const tbSplineFormat& spline);
    void AddPiece(const tbVector3& at, const PiecePlan& plan);
    void SetBubbleSpeed(f32 speed);
    void ApplyShake(const tbVector3& shake);
    void MoveCork(const tbVector3& to);
    void PutHome();
    void UpdateShot(f32 dt);
    void HideWhenPipesHidden();
    f32 NextRandom();

    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_cork = nullptr;
    tbAnimComponent* m_bubbling = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbStateComponent m_state;
    tbVector3 m_shake;
    uint32 m_seed = 0x2545f491u;
    tbTween m_move;
    int32 m_movePhase = kMove_Done;
    f32 m_holdTimer = 0.0f;
    tbVector3 m_from, m_to;
    int32 m_direction = kDir_Left;
    tbVector3 m_push;
    f32 m_angle = 0.0f;
    const tbSplineFormat* m_spline = nullptr;
    int32 m_pieceCount = 0;
    tbAnimComponent* m_pipes[kMaxPieces] = {};
    tbAnimComponent* m_bubbles[kMaxPieces] = {};
    tbPhysicsComponentBox2D* m_bodies[kMaxPieces] = {};
    tbVector3 m_homeOffset, m_homeBubbling, m_home;
    f32 m_antic = kDefaultAntic;
    f32 m_shotTime = kDefaultShot, m_holdTime = kDefaultHold, m_returnTime = kDefaultReturn;
    f32 m_distance = kDefaultDistance;
    /// The spawn name of the level core that sets this cork off; a cork with one lays no pipes.
    /// The core is a sequence trigger of the level: once it has fired, the cork goes off each
    /// time it is back home and idle.
    std::string m_coreName;
    tbActorRef m_core;
    uint8 m_coreMissingTold = 0;
    int32 m_palette = kFirstPalette;
    uint8 m_pipesShown = 1;
    uint8 m_valid = 1;
    DepenetrationListener* m_depen = nullptr;
};
