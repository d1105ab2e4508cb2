#pragma once

#include "core/tbTypes.h"

class FairyRopeRide;
class Player;
class gkEnv;
class tbActor;
struct tbVector3;

/// A companion as its hero sees it. The companions' class sits above the player base, so the
/// player reaches its companions through this interface and builds them through the creator
/// the heroes install. The screen's companion list holds these interfaces.
class PlayerCompanion {
public:
    /// Builds the hero companion of a companion-campaign word for `owner` at its position and
    /// adds it to the owner's screen; null when it builds nothing.
    using CreateFn = PlayerCompanion* (*)(Player* owner, int32 campaign, bool withEntrance);

    static void SetCreator(CreateFn fn) { s_create = fn; }
    static CreateFn GetCreator() { return s_create; }

    /// The companion kind of the first companion of the screen's list that belongs to that
    /// player index (-1 counts the ownerless ones); -1 when none does.
    static int32 FindKind(gkEnv* screen, int32 playerIndex);
    /// Sends every companion of that player index away; a negative index sends all of them.
    static void DismissAll(gkEnv* screen, int32 playerIndex);
    /// The heroes pass through the magic mirror: the companion of each active player follows.
    static void FollowIntoMirror(gkEnv* screen);

    virtual tbActor* GetCompanionActor() = 0;
    virtual int32 GetCompanionKind() const = 0;
    /// The owner's player index, -1 for a companion that belongs to no player.
    virtual int32 GetOwnerIndex() const = 0;
    virtual int32 GetCompanionState() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Place(const tbVector3& position, bool withEntrance) = 0;
    virtual void SetFollowSlot(int32 slot) = 0;
    virtual void Dismiss() = 0;
    virtual void AttendToFirstPlayer() = 0;
    /// The companion hangs itself on that rope when it calls; a companion that rides no rope
    /// keeps following.
    virtual void SendToRope(tbActor* rope, FairyRopeRide* ride) { (void)rope, (void)ride; }
    /// The magic mirror lets the heroes through; a companion that cannot pass keeps following.
    virtual void OnMirrorReady() {}
    /// The anim bundle the companion wears now (a mirror draws its reflection with it); null
    /// for one that draws none.
    virtual const char* GetAnimPath() const { return nullptr; }

protected:
    ~PlayerCompanion() = default;

private:
    static CreateFn s_create;
};
