#include "objects/AnglerObjectHooks.h"

#include <new>

#include "enemies/AnglerFishHooks.h"
#include "math/tbVector3.h"
#include "objects/AutoScroll.h"
#include "objects/BreakBlock.h"
#include "objects/Chest.h"
#include "objects/RatRopeBalloon.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kSafeSide = 1.0f;
constexpr f32 kChestGravityScale = 0.5f;

tbActor* MakeScroll(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) {
    if (!env) return nullptr;
    auto* scroll = new (std::nothrow) AutoScroll(env, spawnPoint, position);
    if (!scroll) return nullptr;
    env->AddActor(scroll);
    scroll->SetActive(false);
    scroll->SetCurrentVelocity(tbVector3());
    scroll->SetCullMode(tbActor::kCull_Never);
    scroll->SetSafeSide(kSafeSide);
    return scroll;
}

tbVector3 ScrollVelocity(tbActor* scroll) { return static_cast<AutoScroll*>(scroll)->GetTargetVelocity(); }

void SetCurrent(tbActor* scroll, const tbVector3& velocity) {
    static_cast<AutoScroll*>(scroll)->SetCurrentVelocity(velocity);
}

void StartScroll(tbActor* actor, const tbVector3& velocity) {
    auto* scroll = static_cast<AutoScroll*>(actor);
    scroll->SetActive(true);
    scroll->SetCurrentVelocity(velocity);
    scroll->Update(0.0f);
}

void HaltScroll(tbActor* scroll) { static_cast<AutoScroll*>(scroll)->Halt(); }
void FinishScroll(tbActor* scroll) { static_cast<AutoScroll*>(scroll)->RequestFinish(); }

bool IsLureOpened(tbActor* actor) {
    const auto* chest = dynamic_cast<const Chest*>(actor);
    return chest && chest->GetState() != Chest::kState_Closed;
}

tbActor* MakeChest(tbEnv* env, const tbVector3& position, const tbVector3& extent) {
    if (!env) return nullptr;
    auto* chest = new (std::nothrow) Chest(env, nullptr, position, extent, false, 0);
    if (!chest) return nullptr;
    env->AddActor(chest);
    chest->SetCullMode(tbActor::kCull_Never);
    chest->SetGravityScale(kChestGravityScale);
    return chest;
}

f32 ChestGravity(tbActor* chest) { return static_cast<Chest*>(chest)->GetFallSpeed(); }

void LaunchChest(tbActor* actor, const tbVector3& velocity) {
    auto* chest = static_cast<Chest*>(actor);
    chest->FaceLeft();
    chest->Drop();
    chest->SetGravityScale(kChestGravityScale);
    chest->SetVelocity(velocity);
}

void HitBlock(tbActor* block, const tbVector3& push) {
    if (auto* b = dynamic_cast<BreakBlock*>(block)) b->Hit(push.x, push.y, push.z);
}

void ShatterBlock(tbActor* block) {
    if (auto* b = dynamic_cast<BreakBlock*>(block)) b->Shatter(false);
}

RatRopeBalloon* AnglerRope(tbActor* actor) { return dynamic_cast<RatRopeBalloon*>(actor); }

/// The hero has taken the rope the fish hangs from: it is lifting.
bool IsRopeCut(tbActor* actor) {
    const RatRopeBalloon* rope = AnglerRope(actor);
    return rope &&
           (rope->GetState() == RatRopeBalloon::kState_Lift || rope->GetState() == RatRopeBalloon::kState_FlyAway);
}

/// A held rope lets the fish go once it has strained long enough to lift.
bool RopeLetsGo(tbActor* actor) {
    const RatRopeBalloon* rope = AnglerRope(actor);
    return rope && rope->IsLifting();
}

/// The fish holds the rope back: it neither flies off nor completes the level.
void SetRopeCarries(tbActor* actor) {
    if (RatRopeBalloon* rope = AnglerRope(actor)) rope->SetHeld(true);
}

bool GetRopeHook(tbActor* actor, tbVector3* out) {
    const RatRopeBalloon* rope = AnglerRope(actor);
    if (!rope || !rope->IsHeld()) return false;
    if (out) *out = rope->GetHookPosition();
    return true;
}

/// The fish let go: the rope is free to fly off with the hero; a rope nobody rides is put away.
void ReleaseRope(tbActor* actor) {
    RatRopeBalloon* rope = AnglerRope(actor);
    if (!rope) return;
    rope->SetHeld(false);
    if (rope->GetState() != RatRopeBalloon::kState_Lift) rope->RequestState(RatRopeBalloon::kState_CompanionHidden);
}

}  // namespace

void AnglerObjectHooks::Install() {
    AnglerFishHooks& hooks = AnglerFishHooks::Get();
    hooks.makeScroll = &MakeScroll;
    hooks.getScrollVelocity = &ScrollVelocity;
    hooks.setScrollCurrent = &SetCurrent;
    hooks.startScroll = &StartScroll;
    hooks.haltScroll = &HaltScroll;
    hooks.finishScroll = &FinishScroll;
    hooks.isLureOpened = &IsLureOpened;
    hooks.makeChest = &MakeChest;
    hooks.getChestGravity = &ChestGravity;
    hooks.launchChest = &LaunchChest;
    hooks.hitBlock = &HitBlock;
    hooks.shatterBlock = &ShatterBlock;
    hooks.isRopeCut = &IsRopeCut;
    hooks.ropeLetsGo = &RopeLetsGo;
    hooks.setRopeCarries = &SetRopeCarries;
    hooks.getRopeHook = &GetRopeHook;
    hooks.releaseRope = &ReleaseRope;
}
