#include "game/FishingLinks.h"

#include <new>

#include "core/tbAssert.h"
#include "effects/SparkleEffect.h"
#include "effects/EffectHooks.h"
#include "enemies/LavaFish.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "heroes/FishEntity.h"
#include "heroes/FishingBomb.h"
#include "heroes/FishingRodParts.h"
#include "math/tbVector3.h"
#include "minigames/FishingDefines.h"
#include "minigames/FishingHooks.h"
#include "minigames/FishingLine.h"
#include "minigames/FishingPoint.h"
#include "minigames/HookLinkComponent.h"
#include "objects/BlockHooks.h"
#include "objects/LavaGooPool.h"
#include "pickups/ItemPickup.h"
#include "pickups/Pickup.h"
#include "pickups/PickupHooks.h"
#include "pickups/RirozudoPickup.h"
#include "towns/VevavuzuZovaNPC.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kFishingLinksGemKind = 5;

void FishingLinksReelIn(tbActor* line) {
    if (auto* fishing = dynamic_cast<FishingLine*>(line)) fishing->Retract();
}

bool FishingLinksIsLavaPool(const tbActor* pool) {
    const auto* lava = dynamic_cast<const LavaGooPool*>(pool);
    return lava && !lava->IsGoo();
}

/// A tossed catch rises toward the fisher; one on the hook hangs there until the line lets go.
void FishingLinksPlace(tbEnv* env, Pickup* pickup, const FishCatchLanding& landing, f32 hang, bool collisionOff) {
    env->AddActor(pickup);
    if (landing.hook) {
        pickup->HangOnHook(landing.hook, landing.facing, collisionOff);
    } else {
        const FishCatchToss& toss = landing.toss;
        pickup->LaunchToHeight(tbVector3(toss.speedX, toss.speedY, 0.0f), toss.targetHeight, hang);
    }
}

constexpr int32 kFishingLinksCoinItem = 61;
constexpr f32 kFishingLinksCoinDepth = -4.5f;

tbActor* FishingLinksMakeCatch(tbEnv* env, tbSpawnPoint* spot, int32 kind, const FishCatchLanding& landing,
                               int32 owner) {
    const FishCatchDef* def = FishingDefines::GetCatchDef(kind);
    if (!def || !env) return nullptr;
    const FishCatchToss& toss = landing.toss;
    const f32 facing = landing.facing;
    tbPhysicsComponentBox2D* hook = landing.hook;
    if (def->itemId != 0) {
        auto* item = new ItemPickup(env, spot, toss.position, def->itemId);
        FishingLinksPlace(env, item, landing, toss.hang, true);
        // A tossed coin flies in front of the pit's art and touches nothing but the heroes.
        if (!hook && def->itemId == kFishingLinksCoinItem)
            item->SetDepthAndMask(kFishingLinksCoinDepth, Pickup::kPlayerCategory);
        return item;
    }
    if (kind == FishingDefines::kCatch_Diamond) {
        auto* gem = new RirozudoPickup(env, nullptr, toss.position, kFishingLinksGemKind);
        FishingLinksPlace(env, gem, landing, 0.0f, false);
        return gem;
    }
    if (kind == FishingDefines::kCatch_Lava) {
        auto* fish = new LavaFish(env, nullptr, toss.position, tbVector3(1.0f, 1.0f, 1.0f));
        env->AddActor(fish);
        if (hook) fish->HangOnHook(hook, facing);
        return fish;
    }
    FishEntity* fish = FishEntity::Make(env, spot, toss.position, tbVector3(facing, 0.0f, 0.0f), kind);
    if (!fish) return nullptr;
    fish->SetOwner(owner);
    FishingLinksPlace(env, fish, landing, 0.0f, false);
    return fish;
}

tbComponent* FishingLinksMakeHookLink(tbActor* owner, tbPhysicsComponentBox2D* body, bool collisionOff) {
    auto* link = new (std::nothrow) HookLinkComponent(owner->GetEnv(), body);
    if (!link) return nullptr;
    link->SetCollisionOff(collisionOff);
    owner->AddComponent(link, true);
    return link;
}

void FishingLinksAttachToHook(tbComponent* link, tbPhysicsComponentBox2D* hook, f32 facing) {
    static_cast<HookLinkComponent*>(link)->AttachToHook(hook, facing);
}

void FishingLinksOnContact(tbComponent* link, const tbCollisionContact& contact) {
    static_cast<HookLinkComponent*>(link)->OnContact(contact);
}

bool FishingLinksIsLinked(const tbComponent* link) { return static_cast<const HookLinkComponent*>(link)->IsLinked(); }

uint8 FishingLinksGetSide(const tbComponent* link) { return static_cast<const HookLinkComponent*>(link)->GetSide(); }

void FishingLinksPopOutFish(tbEnv* env, const tbVector3& position, f32 facing, int32 kind, const tbVector3& velocity,
                            f32 riseTo) {
    FishEntity* fish = FishEntity::Make(env, nullptr, position, tbVector3(facing, 0.0f, 0.0f), kind);
    if (!fish) return;
    env->AddActor(fish);
    fish->LaunchToHeight(velocity, riseTo, 0.0f);
}

bool FishingLinksSetBombSpot(tbActor* bomb, tbSpawnPoint* spot) {
    auto* fishing = dynamic_cast<FishingBomb*>(bomb);
    if (!fishing) return true;
    const bool first = fishing->GetSpot() != spot;
    fishing->SetFishingSpot(spot);
    return first;
}

bool FishingLinksPondEventStarted() { return VevavuzuZovaNPC::s_instance && VevavuzuZovaNPC::s_instance->HasRisen(); }

bool FishingLinksPondAwaitingCatch() {
    return VevavuzuZovaNPC::s_instance && VevavuzuZovaNPC::s_instance->IsIdleForFishing();
}

void FishingLinksPondCatchReaction() {
    if (VevavuzuZovaNPC::s_instance) VevavuzuZovaNPC::s_instance->OnPondFished();
}

tbActor* FishingLinksMakeShowerItem(tbEnv* env, tbSpawnPoint* spot, const FishShowerItem& shower) {
    auto* item = new (std::nothrow) ItemPickup(env, spot, shower.landing.toss.position, shower.itemId);
    if (!item) return nullptr;
    if (shower.song != 0) item->SetSongIndex(shower.song);
    FishingLinksPlace(env, item, shower.landing, 0.0f, true);
    return item;
}

tbComponent* FishingLinksMakeSparkle(tbActor* owner) {
    const tbVector3 at = owner->GetPosition();
    auto* sparkle = new (std::nothrow)
        SparkleEffect(owner->GetEnv(), at, FishingPoint::kSparkleCount, tbVector3(1.28f, 1.28f, 0.0f), -3.0f);
    if (!sparkle) return nullptr;
    sparkle->SetInterval(0.25f);
    owner->AddComponent(sparkle, true);
    return sparkle;
}

void FishingLinksBurstSparkle(tbComponent* sparkle, uint8 count) {
    auto* effect = static_cast<SparkleEffect*>(sparkle);
    if (count == 0) {
        effect->Stop();
    } else {
        effect->Restart(count);
    }
}

tbActor* FishingLinksMakePoint(const EntityCreateArgs& args) {
    return new (std::nothrow) FishingPoint(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

}  // namespace

void FishingLinks::Install() {
    EntityFactory::RegisterClass("FishingPoint", &FishingLinksMakePoint);
    BlockHooks::Get().reelInFishingLine = &FishingLinksReelIn;
    FishingHooks& hooks = FishingHooks::Get();
    hooks.makeCatch = &FishingLinksMakeCatch;
    hooks.isLavaPool = &FishingLinksIsLavaPool;
    hooks.makeSparkle = &FishingLinksMakeSparkle;
    hooks.burstSparkle = &FishingLinksBurstSparkle;
    hooks.setBombSpot = &FishingLinksSetBombSpot;
    hooks.makeLineParts = &FishingRodParts::Make;
    hooks.pondEventStarted = &FishingLinksPondEventStarted;
    hooks.pondAwaitingCatch = &FishingLinksPondAwaitingCatch;
    hooks.pondCatchReaction = &FishingLinksPondCatchReaction;
    hooks.makeShowerItem = &FishingLinksMakeShowerItem;
    EffectHooks::Get().popOutFish = &FishingLinksPopOutFish;
    PickupHooks& pickups = PickupHooks::Get();
    pickups.makeHookLink = &FishingLinksMakeHookLink;
    pickups.attachToHook = &FishingLinksAttachToHook;
    pickups.onContact = &FishingLinksOnContact;
    pickups.isLinked = &FishingLinksIsLinked;
    pickups.getSide = &FishingLinksGetSide;
}
