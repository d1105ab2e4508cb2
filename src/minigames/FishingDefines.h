#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "minigames/FishingHooks.h"

class tbEnv;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// One row of the catch table: what a fishing spot can yield.
struct FishCatchDef {
    /// Matched against the spot's "FISH" and "DVK_FISH" keys.
    const char* name;
    /// Sequence in "objects/fish.anb".
    const char* animation;
    /// Seconds the line waits before a bite.
    f32 waitMin, waitMax;
    /// Seconds a bite lasts.
    f32 biteMin, biteMax;
    /// 0 when the catch is not an item.
    int32 itemId;
};

/// The catches of fishing spots.
class FishingDefines {
public:
    static constexpr int32 kCatchCount = 16;
    /// No catch.
    static constexpr int32 kCatch_None = kCatchCount;
    static constexpr int32 kCatch_Golden = 3;
    static constexpr int32 kCatch_Diamond = 7;
    static constexpr int32 kCatch_SongScroll = 8;
    static constexpr int32 kCatch_Trash = 9;
    static constexpr int32 kCatch_MagicLarge = 11;
    static constexpr int32 kCatch_Lava = 12;
    static constexpr int32 kCatch_Health = 13;
    static constexpr int32 kCatch_HealthPotion = 15;
    /// The spot's persistence mode once its health fish is taken: it never comes back.
    static constexpr uint32 kPersist_Removed = 13;
    /// The fish-caught counter stops here.
    static constexpr uint32 kFishCounterMax = 255;
    /// The counter value that unlocks the store achievement for fishing.
    static constexpr uint32 kFishAchievementAt = 5;
    static constexpr int32 kFishAchievement = 2;
    static constexpr int32 kHealthPotionItem = 65;

    /// The catch a spot's keys select: "SONG" the song scroll; in the alchemist campaign the
    /// row named by "DVK_FISH"; else the row named by "FISH" (a health potion is a golden fish
    /// outside the alchemist campaign); kCatch_None without a match.
    static int32 GetCatchKind(const tbSpawnPoint* spot);
    /// Null for kinds outside 0 to 15.
    static const FishCatchDef* GetCatchDef(int32 kind);

    /// How a tossed catch of `kind` leaves the water at `position`, thrown toward a fisher at
    /// `origin` (x, the height to rise to, z) who faces `facing`: a spot's "HEIGHT" and "HANG"
    /// keys lift it from the spot's own place instead, "HANG" above 0 straight up.
    static FishCatchToss ComputeToss(const tbSpawnPoint* spot, const tbVector3& position, const tbVector3& origin,
                                     f32 facing, int32 kind);
    struct CatchDef {
        tbVector3 position;
        tbVector3 origin;
        f32* facing = nullptr;
        tbPhysicsComponentBox2D* hook = nullptr;
        int32 kind = 0;
        int32 owner = 0;
    };
    /// Makes the catch of `kind` where the hook or bomb is: hanging on `hook` when given, else
    /// tossed toward the fisher; then the spot's bookkeeping. A kind without a row makes nothing.
    static void SpawnCatch(tbEnv* env, tbSpawnPoint* spot, const CatchDef& def);
    /// The spot gave a catch of `kind`: a health fish removes it for good, any other catch
    /// empties it; a spot reached for the first time counts a caught fish (the fifth unlocks
    /// the fishing achievement).
    static void RecordCatch(tbSpawnPoint* spot, int32 kind);
    /// A lava pool (not goo; of the first 256 pools) lies within 1.6 across and 6.4 up or down of
    /// `at`: a hook there brings up a lava catch, a bomb sinks.
    static bool IsOverLavaPool(tbEnv* env, const tbVector3& at);
    /// The pond king waits for a catch in his event: a catch is his shower instead.
    static bool IsPondShowerDue();
    /// The pond king's shower: the song-10 scroll once (at `position`), then eighteen hearts.
    static void SpawnPondShower(tbEnv* env, tbSpawnPoint* spot, const tbVector3& position,
                                const FishCatchLanding& landing);

    /// The pools' entity type and how far from a hook or bomb one counts.
    static constexpr int32 kPoolTypeKey = 61;
    static constexpr uint32 kPoolSearch = 256;
    static constexpr f32 kPoolRangeX = 1.6f, kPoolRangeY = 6.4f;
    static constexpr int32 kShowerSong = 10, kShowerSongItem = 31, kShowerHeartItem = 1, kShowerHearts = 18;
    /// The type of an item pickup made without a spawn point.
    static constexpr int32 kLooseItemTypeKey = 72;
};

extern const FishCatchDef s_fishCatchDefs[FishingDefines::kCatchCount];
