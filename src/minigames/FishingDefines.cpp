#include "minigames/FishingDefines.h"

#include <cmath>
#include <cstring>

#include "core/tbAssert.h"
#include "system/tbAchievements.h"

#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

const FishCatchDef s_fishCatchDefs[FishingDefines::kCatchCount] = {
    {"small", "small", 0.8f, 5.0f, 0.8f, 1.25f, 0},
    {"medium", "medium", 3.0f, 6.0f, 0.75f, 1.0f, 0},
    {"large", "large", 5.0f, 7.5f, 0.7f, 0.9f, 0},
    {"golden", "golden", 1.0f, 7.5f, 0.8f, 1.0f, 0},
    {"ichorHealthMagic", "vevavuzu", 2.0f, 5.0f, 0.8f, 1.1f, 0},
    {"ichorInvincibility", "vevavuzu", 2.0f, 5.0f, 0.8f, 1.1f, 0},
    {"ichorCelerity", "vevavuzu", 2.0f, 5.0f, 0.8f, 1.1f, 0},
    {"diamond", "small", 1.0f, 7.5f, 0.8f, 1.0f, 0},
    {"songScroll", "small", 1.5f, 6.5f, 0.8f, 1.0f, 31},
    {"trash", "trash", 0.8f, 8.0f, 1.25f, 1.5f, 0},
    {"magicSmall", "small", 1.0f, 2.0f, 1.25f, 1.5f, 4},
    {"magicLarge", "small", 2.0f, 3.0f, 1.25f, 1.5f, 5},
    {"lava", "small", 0.8f, 5.0f, 0.8f, 1.25f, 0},
    {"health", "health", 2.0f, 5.0f, 0.8f, 1.1f, 0},
    {"devoveCoin", "idle", 2.0f, 5.0f, 0.8f, 1.1f, 61},
    {"healthPotion", "idle", 2.0f, 5.0f, 0.8f, 1.1f, 65},
};

namespace {
int32 FindRow(const char* name) {
    if (!name) return FishingDefines::kCatch_None;
    for (int32 i = 0; i < FishingDefines::kCatchCount; ++i) {
        if (std::strcmp(s_fishCatchDefs[i].name, name) == 0) return i;
    }
    return FishingDefines::kCatch_None;
}
}  // namespace

int32 FishingDefines::GetCatchKind(const tbSpawnPoint* spot) {
    if (!spot) return kCatch_None;
    if (spot->HasProperty("SONG")) return kCatch_SongScroll;
    const bool alchemist = g_saveSlot.uPlayerType == kPlayerType_Devove;
    if (alchemist && spot->HasProperty("DVK_FISH")) {
        const int32 kind = FindRow(spot->GetProperty("DVK_FISH"));
        if (kind != kCatch_None) return kind;
    }
    if (spot->HasProperty("FISH")) {
        const int32 kind = FindRow(spot->GetProperty("FISH"));
        if (kind == kCatch_None) return kind;
        if (!alchemist && s_fishCatchDefs[kind].itemId == kHealthPotionItem) return kCatch_Golden;
        return kind;
    }
    return kCatch_None;
}

const FishCatchDef* FishingDefines::GetCatchDef(int32 kind) {
    return (kind >= 0 && kind < kCatchCount) ? &s_fishCatchDefs[kind] : nullptr;
}

FishCatchToss FishingDefines::ComputeToss(const tbSpawnPoint* spot, const tbVector3& position, const tbVector3& origin,
                                          f32 facing, int32 kind) {
    FishCatchToss toss;
    toss.speedX = facing * -9.0f;
    toss.speedY = (kind == kCatch_SongScroll && std::fabs(position.y - origin.y) > 17.6f) ? 40.0f : 32.0f;
    toss.targetHeight = origin.y;
    toss.position = position;
    if (!spot) return toss;
    const bool height = spot->HasProperty("HEIGHT"), hang = spot->HasProperty("HANG");
    const tbVector3 base = spot->GetPosition();
    if (height) toss.targetHeight = base.y - 2.0f + spot->GetPropertyFloat("HEIGHT", 0.0f) * 1.6f;
    if (hang) {
        toss.hang = spot->GetPropertyFloat("HANG", 0.0f);
        if (toss.hang > 0.0f) toss.speedX = 0.0f;
    }
    if (height || hang) toss.position = tbVector3(base.x - 0.8f, base.y, position.z);
    return toss;
}

void FishingDefines::SpawnCatch(tbEnv* env, tbSpawnPoint* spot, const CatchDef& def) {
    if (!GetCatchDef(def.kind)) {
        tbLog("FishingDefines: catch kind %d has no row; nothing is caught\n", def.kind);
        return;
    }
    const f32 face = def.facing ? *def.facing : 1.0f;
    FishCatchLanding landing;
    landing.toss = ComputeToss(spot, def.position, def.origin, face, def.kind);
    landing.facing = face;
    landing.hook = def.hook;
    FishingHooks& hooks = FishingHooks::Get();
    if (env && IsPondShowerDue()) {
        SpawnPondShower(env, spot, def.position, landing);
    } else if (hooks.makeCatch && env) {
        hooks.makeCatch(env, spot, def.kind, landing, def.owner);
    }
    RecordCatch(spot, def.kind);
}

bool FishingDefines::IsOverLavaPool(tbEnv* env, const tbVector3& at) {
    const FishingHooks& hooks = FishingHooks::Get();
    if (!hooks.isLavaPool || !env) return false;
    tbActor* found[kPoolSearch];
    const uint32 n = env->FindActorsByType(kPoolSearch, found, kPoolTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        const tbVector3 pool = found[i]->GetPosition();
        if (std::fabs(pool.x - at.x) <= kPoolRangeX && std::fabs(pool.y - at.y) <= kPoolRangeY &&
            hooks.isLavaPool(found[i])) {
            return true;
        }
    }
    return false;
}

bool FishingDefines::IsPondShowerDue() {
    const FishingHooks& hooks = FishingHooks::Get();
    return hooks.pondEventStarted && hooks.pondAwaitingCatch && hooks.makeShowerItem && hooks.pondEventStarted() &&
           hooks.pondAwaitingCatch();
}

void FishingDefines::SpawnPondShower(tbEnv* env, tbSpawnPoint* spot, const tbVector3& position,
                                     const FishCatchLanding& landing) {
    const FishCatchToss& toss = landing.toss;
    const FishingHooks& hooks = FishingHooks::Get();
    // The song scroll comes once: not when its song is known, not while a loose scroll lies about.
    tbActor* loose[1];
    const bool songKnown = (g_saveSlot.uSongScrollsCollected & (uint64(1) << kShowerSong)) != 0;
    if (!songKnown && env->FindActorsByType(1, loose, kLooseItemTypeKey) == 0) {
        FishShowerItem scroll;
        scroll.itemId = kShowerSongItem;
        scroll.song = kShowerSong;
        scroll.landing = landing;
        scroll.landing.toss.position = position;
        hooks.makeShowerItem(env, spot, scroll);
    }
    FishShowerItem heart;
    heart.itemId = kShowerHeartItem;
    heart.landing.toss.position = toss.position;
    heart.landing.hook = landing.hook;
    for (int32 i = 0; i < kShowerHearts; ++i) {
        heart.landing.facing = (tbRandom::Next() & 1u) ? 1.0f : -1.0f;
        heart.landing.toss.speedX = tbRandom::RangeF(-15.0f, 15.0f);
        heart.landing.toss.speedY = tbRandom::RangeF(20.0f, 50.0f);
        heart.landing.toss.targetHeight = toss.targetHeight + tbRandom::RangeF(-2.0f, 5.0f);
        hooks.makeShowerItem(env, spot, heart);
        if (hooks.pondCatchReaction) hooks.pondCatchReaction();
    }
}

void FishingDefines::RecordCatch(tbSpawnPoint* spot, int32 kind) {
    if (!spot) return;
    if (kind == kCatch_Health) {
        spot->SetPersistMode(kPersist_Removed);
        spot->MarkRemoved();
    } else {
        spot->SetFlag(false);
    }
    if (spot->GetKeptValue(1) <= 1.0f && g_saveSlot.uFishingSpotsFished < kFishCounterMax) {
        ++g_saveSlot.uFishingSpotsFished;
        if (g_saveSlot.uFishingSpotsFished == kFishAchievementAt && tbAchievements::Exists())
            tbAchievements::GetInstance()->Unlock(kFishAchievement, 0.0f, false);
    }
}
