#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"

class gkEnv;
class tbSpawnPoint;
class tbGameCamera;
class Player;
struct tbSpawnMarker;

/// What the king campaign's card-house figures share on top of the crew's conventions: taking and
/// giving back control, the spawn point's two values, the king's walk to a point, the level's
/// markers, the screen's release-after-dialogue flag and camera shakes.
class KingBehavior : public ShipCrewBehavior {
public:
    explicit KingBehavior(const Context& context) : ShipCrewBehavior(context) {}

    /// The spawn point's first and second values (0 for an NPC made by code).
    f32 GetBehaviorValue() const { return GetValue(0); }
    f32 GetSecondValue() const { return GetValue(1); }
    void SetBehaviorValue(f32 value) { SetValue(0, value); }
    void SetSecondValue(f32 value) { SetValue(1, value); }

protected:
    /// Player 0 as a hero, null without one.
    static Player* FirstHero();
    static void TakeControl();
    static void GiveControl();
    f32 GetValue(uint32 index) const;
    void SetValue(uint32 index, f32 value);
    /// Walks player 0 to `target`: the king keeps the second point to turn toward once there;
    /// another hero takes the plain walk of every player.
    static void WalkKing(const tbVector3& target, const tbVector3& second);
    /// The level marker's position into `out`; a missing marker is logged once per behaviour
    /// class (`told`) and leaves `out` as it was.
    bool FindMarker(const char* name, tbVector3* out, bool& told) const;
    /// Among the level markers called `name` less than `maxHeight` above or below `from`, the one
    /// nearest in x; with `onScreen` only those the camera shows. Null when none qualifies.
    const tbSpawnMarker* FindNearestMarker(const char* name, const tbVector3& from, f32 maxHeight, bool onScreen) const;
    /// The spawn point linked by `name`: the point that the NPC's property of that name names,
    /// or without the property the point called `name`; null when the level has none.
    tbSpawnPoint* FindLinkedSpawn(const char* name) const;
    /// The palette manager's palette `index` on the NPC's sprite.
    void SetPalette(int32 index);
    static bool IsDialogueFinished();
    /// The screen gives control back once the running dialogue is finished.
    void ReleaseAfterDialogue(bool on) const;
    void Shake(f32 magnitude, f32 seconds) const;
    gkEnv* Level() const;
    tbGameCamera* Camera() const;
    void SetTalkable(bool on);
    /// The sprite's local depth (its drawing order).
    void SetAnimDepth(f32 z);
    /// Plays a sequence of the NPC's sprite; `loops` -1 endless.
    void Play(const char* name, int32 loops = -1, f32 speed = 1.0f);
    bool IsPlaying(const char* name) const;
    /// The current sequence played all its loops.
    bool AnimFinished() const;
    /// A confetti piece launched from `first` that flutters down from `second`.
    void SpawnConfetti(const tbVector3& first, const tbVector3& second, f32 depth) const;
    /// Talks `key` at once with the speaker names off.
    void TalkNowNameless(const char* key);
};
