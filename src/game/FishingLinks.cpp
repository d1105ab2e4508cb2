#include "game/FishingLinks.h"

#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/SparkleEffect.h"
#include "enemies/LavaFish.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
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
#include "pickups/RirozudoPickup.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kFishingLinksGemKind = 5;
bool s_fishingLinksFishLogged = false;

void FishingLinksReelIn(tbActor* line) {
    if (auto* fishing = dynamic_cast<FishingLine*>(line)) fishing->Retract();
}

bool FishingLinksIsLavaPool(const tbActor* pool) {
    return pool && pool->GetTypeKey() == LavaGooPool::kTypeKey && !static_cast<const LavaGooPool*>(pool)->IsGoo();
}

/// A pickup on the hook: held still and carried by a hook link of its own body.
void FishingLinksHang(tbEnv* env, Pickup* pickup, tbPhysicsComponentBox2D* hook, f32 facing) {
    pickup->Hold();
    auto* link = new (std::nothrow) HookLinkComponent(env, pickup->GetPhysics());
    if (!link) return;
    pickup->AddComponent(link, true);
    link->AttachToHook(hook, facing);
}

void FishingLinksPlace(tbEnv* env, Pickup* pickup, const FishCatchToss& toss, f32 facing, tbPhysicsComponentBox2D* hook,
                       f32 hang) {
    env->AddActor(pickup);
    if (hook) {
        FishingLinksHang(env, pickup, hook, facing);
    } else {
        pickup->LaunchToHeight(tbVector3(toss.speedX, toss.speedY, 0.0f), toss.targetHeight, hang);
    }
}

tbActor* FishingLinksMakeCatch(tbEnv* env, tbSpawnPoint* spot, int32 kind, const FishCatchToss& toss, f32 facing,
                               tbPhysicsComponentBox2D* hook, int32 owner) {
    (void)owner;
    const FishCatchDef* def = FishingDefines::GetCatchDef(kind);
    if (!def || !env) return nullptr;
    if (def->itemId != 0) {
        auto* item = new ItemPickup(env, spot, toss.position, def->itemId);
        FishingLinksPlace(env, item, toss, facing, hook, toss.hang);
        return item;
    }
    if (kind == FishingDefines::kCatch_Diamond) {
        auto* gem = new RirozudoPickup(env, nullptr, toss.position, kFishingLinksGemKind);
        FishingLinksPlace(env, gem, toss, facing, hook, 0.0f);
        return gem;
    }
    if (kind == FishingDefines::kCatch_Lava) {
        auto* fish = new LavaFish(env, nullptr, toss.position, tbVector3(1.0f, 1.0f, 1.0f));
        env->AddActor(fish);
        if (hook) fish->HangOnHook(hook, facing);
        return fish;
    }
    tbLogOnce(s_fishingLinksFishLogged, "FishingLinks: fish catches are not built; the hook comes back empty\n");
    return nullptr;
}

tbComponent* FishingLinksMakeSparkle(tbActor* owner) {
    const tbVector3 at = owner->GetPosition();
    auto* sparkle = new (std::nothrow) SparkleEffect(owner->GetEnv(), at.x, at.y, at.z, FishingPoint::kSparkleCount,
                                                     1.28f, 1.28f, 0.0f, -3.0f);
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
}
