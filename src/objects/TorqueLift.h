#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class EntitySplineComponent;
class gkEnvPlayer;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// A shaft-shaped solid lift (a cap, a shaft top and shaft pieces): it sinks while a player
/// stands on it, rises while one stands on a linked lift, springs back home after a rest, and
/// the king's bash knocks a sideways lift along its axis. Lifts linked by name move together
/// ("MATCH" pairs) or against each other like the pans of a balance. With a path attached it is
/// the versus mode's transition pillar, which only follows its path. Entity type 278.
class TorqueLift : public tbActor, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 278;
    static constexpr const char* kBundle = "objects/torqueLift.anb";
    static constexpr const char* kPillarBundle = "battle/battleTransitionPillar.anb";
    static constexpr int32 kMaxLinks = 16;
    static constexpr int32 kMaxPlayers = 4;
    static constexpr f32 kTile = 1.6f;
    static constexpr int32 kDefaultPieces = 13;
    static constexpr f32 kDefaultSpeedFall = 2.0f;
    static constexpr f32 kDefaultSpeedReset = 1.0f;
    static constexpr f32 kDefaultMaxTile = 1.5f;
    static constexpr f32 kDefaultTimeReset = 0.5f;
    /// A bash moves the lift this fast, for this long unless "BASH_MOVE" gives a distance.
    static constexpr f32 kBashSpeed = 22.0f;
    static constexpr f32 kBashTime = 0.3f;
    /// The limits count as reached this close to the travel distance.
    static constexpr f32 kLimitSlack = 0.05f;

    enum State : int32 {
        kState_Spline = 0,
        kState_Rest = 1,
        kState_Sinking = 2,
        kState_Bashed = 3,
        kState_Rising = 4,
        kState_Returning = 5,
    };
    /// The axis from the shaft's foot to its cap.
    enum Direction : int32 { kDir_Down = 0, kDir_Up = 1, kDir_Right = 2, kDir_Left = 3 };
    enum Sound : int32 {
        kSound_PillarStart = 147,
        kSound_PillarClank = 169,
        kSound_Stop = 170,
        kSound_Move = 441,
        kSound_Rise = 442,
        kSound_ReturnTick = 453,
        kSound_PillarLoop = 586,
    };

    TorqueLift(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 rotation);
    ~TorqueLift() override;

    void OnEnterState() override;
    void UpdateState() override;
    void OnCollision(const tbCollisionContact& contact) override;

    /// The direction a spawn rotation (radians) gives.
    static int32 DirectionFor(f32 rotation);
    /// The playback rate of the shaft pieces at a speed: the texture scrolls against the motion.
    static f32 PieceRate(f32 speed);

    /// Only an upright lift senses players: one of the active players stands on its body.
    bool IsPlayerStanding() const;
    void SetVelocity(f32 speed);
    tbVector3 GetRiseLimitPoint() const;
    tbVector3 GetFallLimitPoint() const;
    bool AtRiseLimit() const;
    bool AtFallLimit() const;
    /// Starts a bash from this lift, carried to every link (the king's bash ends here).
    void StartBash();

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pPhysics; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetDir() const { return m_dir; }
    int32 GetDirection() const { return m_direction; }
    uint32 GetPieceCount() const { return m_pieceCount; }
    tbAnimComponent* GetPiece(uint32 i) const { return i < m_pieceCount ? m_pieces[i] : nullptr; }
    f32 GetBodyLength() const { return m_bodyLength; }
    f32 GetResetTimer() const { return m_resetTimer; }
    bool IsAtHome() const { return m_atHome != 0; }
    bool IsPillar() const { return m_pillar; }
    bool IsNoCrush() const { return m_noCrush != 0; }
    bool IsOffscreenCulled() const { return m_offscreenCull != 0; }
    bool IsOffscreen() const { return m_offscreen != 0; }
    bool CanBashPastHome() const { return m_canBashPastHome != 0; }
    f32 GetBashDistance() const { return m_bashDistance; }
    TorqueLift* GetLink(int32 i) const {
        return (i >= 0 && i < kMaxLinks) ? static_cast<TorqueLift*>(m_links[i].Get()) : nullptr;
    }
    bool IsMatchLink(int32 i) const { return i >= 0 && i < kMaxLinks && m_linkMatch[i] == 1; }
    int32 GetLinkNameCount() const { return m_linkNameCount; }

private:
    void ReadProperties(tbSpawnPoint* spawnPoint);
    void ResolveLinks();
    void MoveTo(const tbVector3& position);
    /// Offset from home along the axis (+ towards the cap), on y or on x by direction.
    f32 AxisOffset() const;
    bool SqueezeGuard();
    void UpdateOffscreen(f32 dt);
    void UpdateSpline();
    void UpdateBashed();
    /// Whether a player stands on the lift in its current frame's contacts.
    bool IsOnTop(const gkEnvPlayer* player) const;

    tbStateComponent m_state;
    tbAnimComponent** m_pieces = nullptr;
    tbPhysicsCharacterBox2D* m_pPhysics = nullptr;
    tbVector3 m_home;
    const char* m_linkNames[kMaxLinks] = {};
    /// Watched: a link culled with its room is looked up by name again when it comes back.
    tbActorRef m_links[kMaxLinks];
    uint32 m_linkMatch[kMaxLinks] = {};
    int32 m_linkNameCount = 0;
    f32 m_speedFall = kDefaultSpeedFall;
    f32 m_speedReset = kDefaultSpeedReset;
    f32 m_maxTile = kDefaultMaxTile;
    f32 m_timeReset = kDefaultTimeReset;
    f32 m_resetTimer = 0.0f;
    uint8 m_atHome = 1;
    int32 m_direction = kDir_Up;
    tbVector3 m_dir;
    uint32 m_pieceCount = kDefaultPieces;
    f32 m_bodyLength = kDefaultPieces * kTile;
    f32 m_returnTickTimer = 0.0f;
    tbSoundComponent m_sound;
    uint8 m_movedByLink = 0;
    int32 m_linkMatchFromLink = 0;
    uint8 m_stopAtHome = 0;
    uint8 m_canBashPastHome = 1;
    f32 m_bashDistance = 0.0f;
    tbVector3 m_bashStart;
    EntitySplineComponent* m_spline = nullptr;
    bool m_pillar = false;
    bool m_pillarLooping = false;
    uint8 m_splineMoving = 0;
    uint8 m_noCrush = 0;
    /// The players whose contacts stood on the lift in the current frame, by player index.
    const gkEnvPlayer* m_playersOnTop[kMaxPlayers] = {};
    uint64 m_stopStamp = 0;
    uint8 m_offscreenCull = 0;
    uint64 m_lastUpdateStamp = 0;
    uint8 m_offscreen = 0;
    /// The categories the body has while on screen, kept while off screen turns them off.
    uint32 m_onCategory = 0;
    bool m_firstState = true;
};
