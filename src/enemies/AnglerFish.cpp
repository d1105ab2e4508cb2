#include "enemies/AnglerFish.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/ExplodingDeath.h"
#include "effects/Explosion.h"
#include "enemies/AnglerFishHooks.h"
#include "enemies/MiniAnglerFish.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr AnglerFish::Campaign kAnglerFishCampaigns[] = {
    {AnglerFish::kBundle, AnglerFish::kPalette, true, 2.0f, 0.25f},          // hero types 0 and 1
    {AnglerFish::kBundle, AnglerFish::kPalette, false, 3.0f, 0.1f},          // the reaper
    {AnglerFish::kKingBundle, AnglerFish::kKingPalette, false, 3.0f, 0.1f},  // the king
};

enum AnglerFishSound : int32 {
    kAnglerFishSound_Kids = 88,
    kAnglerFishSound_Pain = 89,
    kAnglerFishSound_Rush = 90,
    kAnglerFishSound_Die = 91,
    kAnglerFishSound_ChestImpact = 142,
    kAnglerFishSound_DoorLock = 196,
    kAnglerFishSound_ExplodeMedium = 200,
    kAnglerFishSound_Roar = 225,
    kAnglerFishSound_PotionRoar = 358,
    kAnglerFishSound_WallSlam = 421,
    kAnglerFishSound_Missile = 424,
    kAnglerFishSound_RumbleEnd = 435,
    kAnglerFishSound_RumbleLoop = 436,
};
constexpr int32 kMusic_Narwhal = 4, kMusic_Rirozudo = 57;

constexpr f32 kAnglerFishHealth = 12.0f;
constexpr uint32 kAnglerFishEnemyFlags = 0xC01C;
constexpr uint32 kKingDeathEffects = 9;
constexpr int32 kBreakBlockKey = 165, kClearedOnChaseKey = 356, kKingRingAttackerKey = 110;
constexpr int32 kCapDeath = 16, kCapLevel = 128;
constexpr uint32 kHit_Counts = 0x1, kHit_Bounces = 0x2, kHit_FrontSpin = 65;
constexpr int32 kAnglerFishType_Stomp = 4, kAnglerFishType_Plunge = 7, kAnglerFishType_Spin = 27,
                kAnglerFishType_Pierce = 40;
constexpr uint32 kFlag_RingBreaker = 0x400;
constexpr f32 kAnglerFishSpriteDepth = 2.0f, kAnglerFishPoofDepth = -1.0f;
constexpr f32 kAnglerFishLureMargin = 1.6f, kAnglerFishOffViewMargin = 20.0f;
constexpr f32 kChaseSpitTime = 1.5f, kHoverTime = 0.7f, kStillScroll = 0.002f;
constexpr uint8 kTonguesPerLunge = 3;
constexpr f32 kBurstNoHitTime = 0.5f, kBurstBoundsTime = 2.0f, kBurstRemoveLureTime = 0.01f;
constexpr f32 kDiveReachX = 1.6f, kDiveAimMin = 0.5f, kDiveAimMax = 4.0f, kDiveAimSpeed = 8.0f;
constexpr f32 kChestDrop = 1.28f, kCoopChestShift = 0.7f, kChestSizeY = 0.8f;
constexpr f32 kWallHeight = 500.0f;
constexpr uint32 kWallData = 65537;
constexpr f32 kScriptedSpitTimes[] = {0.7333f, 1.0667f, 1.4f};

tbGameCamera* AnglerFishCameraOf(const tbActor* actor) {
    return actor->GetEnv() ? actor->GetEnv()->GetGameCamera() : nullptr;
}

void AnglerFishShake(const tbActor* actor, f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = AnglerFishCameraOf(actor)) camera->AddShake(magnitude, seconds);
}

f32 ViewHeight(const tbGameCamera* camera) {
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetSize().y;
}

f32 ViewWidth(const tbGameCamera* camera) {
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetSize().x;
}

void Play(tbAnimComponent* anim, const char* sequence, int32 loops = -1, f32 speed = 1.0f, bool restart = false) {
    if (anim) anim->PlaySequence(sequence, loops, speed, restart);
}

void SetSpeed(tbAnimComponent* anim, f32 speed) {
    if (anim) anim->SetSpeed(speed);
}

void AnglerFishShow(tbAnimComponent* anim, bool visible) {
    if (anim) anim->SetVisible(visible);
}

bool Ended(const tbAnimComponent* anim, const char* sequence) { return !anim || anim->HasFinished(sequence); }

void AnglerFishStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

}  // namespace

const AnglerFish::Campaign& AnglerFish::GetCampaign(uint32 heroType) {
    if (heroType == kPlayerType_Devedid) return kAnglerFishCampaigns[1];
    if (heroType == kPlayerType_Zova) return kAnglerFishCampaigns[2];
    return kAnglerFishCampaigns[0];
}

f32 AnglerFish::ScrollFactor(f32 slowTime, f32 slowest) {
    const f32 t = slowTime;
    if (t > 1.25f) return slowest + (1.0f - slowest) * std::clamp((t - 1.25f) * 4.0f, 0.0f, 1.0f);
    if (t < 0.25f) return slowest + (1.0f - std::clamp(t * 4.0f, 0.0f, 1.0f)) * (1.0f - slowest);
    return slowest;
}

f32 AnglerFish::RandomUnit() { return tbRandom::Unit(); }

AnglerFish::AnglerFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent)
    : EnemyEntity(env, spawnPoint, position), m_chestCore(this) {
    SetTypeKey(kTypeKey);
    const uint32 hero = g_saveSlot.uPlayerType;
    const Campaign& campaign = GetCampaign(hero);
    m_king = hero == kPlayerType_Zova;
    m_dropChest = campaign.dropsChest;
    m_biteSlowTime = campaign.biteSlowTime;
    m_slowestFactor = campaign.slowestFactor;
    m_invulnerable = true;
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_chestCore.SetOwnerEntity(this);
    if (spawnPoint && spawnPoint->GetKeptValue(0) == 1.0f) {
        // Already defeated: the first update resolves what the defeat left behind.
        m_dormant = true;
        return;
    }
    m_scripted = spawnPoint && spawnPoint->HasProperty("SCRIPTED");
    SetCullModeFromSpawn();
    SetCullMode(kCull_Never);
    SetPalette(kPalette);

    const tbVector3 spriteOffset(0.0f, 0.0f, kAnglerFishSpriteDepth);
    tbAnimComponent* body = MakeSprite(campaign.bundle, spriteOffset);
    m_chestAnim = PickupUtil::AddSprite(this, campaign.bundle, spriteOffset);
    m_noseAnim = PickupUtil::AddSprite(this, campaign.bundle, spriteOffset);
    m_poofAnim = PickupUtil::AddSprite(this, kPoofBundle, tbVector3(0.0f, 0.0f, kAnglerFishPoofDepth));
    Play(body, "idle");
    Play(m_noseAnim, "noseUp");
    if (m_poofAnim) {
        m_poofAnim->PlaySequence("idle", -1, 1.0f);
        m_poofAnim->SetVisible(false);
    }

    m_combat.Init(env, body, kAnglerFishHealth, 2, 1);
    SetTouchAttack(false);
    m_combat.SetAttackShapeCount(2);
    if (m_king) {
        m_combat.SetDefenseMask(0);
        m_chestCore.Init(env, m_chestAnim, kAnglerFishHealth, 2, 0);
        AddComponent(&m_chestCore, false);
        SetPalette(kKingPalette);
    }
    SetEnemyFlags(GetEnemyFlags() | kAnglerFishEnemyFlags);
    InitPhysics();
    if (extent.x < 0.0f) FaceLeft();

    if (spawnPoint) {
        m_chestName = spawnPoint->GetProperty("CHEST");
        m_ropeName = spawnPoint->GetProperty("ROPE");
        if (m_chestName && !*m_chestName) m_chestName = nullptr;
        if (m_ropeName && !*m_ropeName) m_ropeName = nullptr;
    }
    m_startPosition = position;

    if (m_scripted) {
        m_state.SetState(kAngler_ScriptedIdle);
    } else {
        m_state.SetState(kAngler_Lurk);
        const AnglerFishHooks& hooks = AnglerFishHooks::Get();
        if (hooks.makeScroll) {
            tbActor* scroll = hooks.makeScroll(env, spawnPoint, position);
            m_autoScroll.Set(scroll);
            if (scroll && hooks.getScrollVelocity) m_scrollVelocity = hooks.getScrollVelocity(scroll);
        } else {
            static bool s_told = false;
            tbLogOnce(s_told, "AnglerFish: no auto-scroll can be built; the chase keeps its place\n");
        }
    }
    m_scrollSlowTimer = 0.0f;
}

AnglerFish::~AnglerFish() {
    if (m_state.GetState() == kAngler_WallsOnly) {
        if (gkEnv* screen = GetScreen()) screen->RemoveScreenWalls(gkEnv::kWall_Left);
    }
}

void AnglerFish::RequestExit() {
    if (m_state.GetState() != kAngler_ScriptedVanish) m_state.SetState(kAngler_ScriptedLeave, true);
}

bool AnglerFish::GetLurePoint(f32* facing, tbVector3* position) {
    tbAnimComponent* body = GetAnim();
    const tbVector3 node = body ? body->GetNodePosition("chest_point") : tbVector3();
    if (position) *position = GetPosition() + ApplyFacingToVector(node);
    if (facing) *facing = ApplyFacing(1.0f);
    return true;
}

uint32 AnglerFish::GetDeathEffectFlags() const { return m_king ? kKingDeathEffects : 0u; }

bool AnglerFish::IsLurePointOnScreen() {
    tbVector3 lure;
    GetLurePoint(nullptr, &lure);
    const tbGameCamera* camera = AnglerFishCameraOf(this);
    return camera && camera->IsPointOnScreen(lure.x, lure.y, lure.z, kAnglerFishLureMargin, false);
}

uint32 AnglerFish::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state == kAngler_ChestBurst && m_state.GetTimeInState() < kBurstNoHitTime) return 0;
    if ((state == kAngler_Lunge || state == kAngler_Return) && !IsLurePointOnScreen()) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    const int32 type = attack.GetType();
    if (m_invulnerable) {
        flags = (flags & ~kHit_Counts) | kHit_Bounces;
    } else {
        if (type == kAnglerFishType_Spin) {
            const f32 knock = attack.GetKnockbackDir().x;
            const bool along = IsFacingLeft() ? knock < 0.0f : knock > 0.0f;
            return along ? kHit_Bounces : kHit_FrontSpin;
        }
    }
    const bool ringTurning = m_king && GetAnim() && GetAnim()->IsPlaying("idleRingSwitchFrame");
    if (ringTurning || type == kAnglerFishType_Pierce) return flags;
    const bool ringUp = m_king && !m_ringSide;
    if (type == kAnglerFishType_Stomp) return ringUp ? flags : (flags & ~kHit_Counts) | kHit_Bounces;
    if (!ringUp) return flags;
    if (attack.GetKnockbackDir().y <= -0.1f || type == kAnglerFishType_Plunge || attack.HasFlags(kFlag_RingBreaker))
        return flags;
    if (!m_scripted) return (flags & ~kHit_Counts) | kHit_Bounces;
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kKingRingAttackerKey) return 0;
    return flags;
}

void AnglerFish::OnDamaged(const AttackData& attack) {
    PlaySound(kAnglerFishSound_Pain);
    EnemyEntity::OnDamaged(attack);
    if (!m_king) return;
    if (!m_scripted) {
        Play(m_chestAnim, "idleRingSwitchFrame", 1, 1.0f, true);
        return;
    }
    const int32 taken = int32(m_chestCore.GetMaxHealth() - m_chestCore.GetHealth());
    if (taken == 3) {
        Play(m_chestAnim, "chestClampDown", 1, 1.0f, true);
        AnglerFishShake(this, 4.0f, 0.8f);
    } else if (taken == 2) {
        Play(m_chestAnim, "idleStalk");
        tbVector3 lure;
        GetLurePoint(nullptr, &lure);
        ExplosionPatternDef burst(GetEnv(), lure - tbVector3(0.0f, 3.2f, 0.0f), 0);
        burst.hasAttack = false;
        burst.hitsEnemies = false;
        Explosion::SpawnStaggered(burst);
        AnglerFishShake(this, 7.0f, 1.2f);
    }
}

void AnglerFish::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    m_scrollSlowTimer = m_biteSlowTime;
}

void AnglerFish::DriveScroll() {
    tbActor* scroll = m_autoScroll.Get();
    if (!scroll) return;
    const AnglerFishHooks& hooks = AnglerFishHooks::Get();
    if (hooks.setScrollCurrent)
        hooks.setScrollCurrent(scroll, m_scrollVelocity * ScrollFactor(m_scrollSlowTimer, m_slowestFactor));
    m_scrollSlowTimer = std::max(0.0f, m_scrollSlowTimer - Dt());
}

void AnglerFish::UpdateWobble() {
    const f32 dt = Dt();
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    m_wobbleRangeX = m_wobbleRangeY = 4.0f;
    m_offset.x = m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value;
    m_offset.y = m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value;
    if (m_tweenX.IsDone()) {
        m_from.x = m_to.x;
        if (m_scripted) {
            AnglerFishStartTween(m_tweenX, kTweenCurve_InOutQuad, 2.0f);
            const f32 far = 0.8f * m_wobbleRangeX;
            m_to.x = m_to.x == far ? 0.0f : far;
        } else {
            AnglerFishStartTween(m_tweenX, kTweenCurve_InOutQuad, 1.5f + RandomUnit());
            m_to.x = -m_wobbleRangeX + 2.0f * m_wobbleRangeX * RandomUnit();
        }
    }
    if (m_tweenY.IsDone()) {
        m_from.y = m_to.y;
        if (m_scripted) {
            AnglerFishStartTween(m_tweenY, kTweenCurve_InOutQuad, 2.5f);
            if (m_to.y == m_wobbleRangeY) {
                m_to.y = 0.2f * m_wobbleRangeY;
            } else {
                m_to.y = m_chestCore.GetHealthFraction() < 1.0f ? 0.0f : m_wobbleRangeY;
            }
        } else {
            AnglerFishStartTween(m_tweenY, kTweenCurve_InOutQuad, 1.5f + RandomUnit());
            m_to.y = m_wobbleRangeY * RandomUnit();
        }
    }
}

void AnglerFish::UpdateSinkWobble() {
    const f32 dt = Dt();
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    m_wobbleRangeX = 4.0f;
    m_wobbleRangeY = 1.0f;
    m_offset.x = m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value;
    m_offset.y = m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value;
    if (m_tweenX.IsDone()) {
        m_from.x = m_to.x;
        AnglerFishStartTween(m_tweenX, kTweenCurve_InOutQuad, 1.5f + RandomUnit());
        m_to.x = -m_wobbleRangeX + 2.0f * m_wobbleRangeX * RandomUnit();
    }
    if (m_tweenY.IsDone()) {
        m_from.y = m_to.y;
        AnglerFishStartTween(m_tweenY, kTweenCurve_InOutQuad, 1.5f + RandomUnit());
        m_to.y = m_wobbleRangeY * RandomUnit();
    }
}

void AnglerFish::CheckDivePoints() {
    const f32 y = GetPosition().y;
    for (int32 i = 0; i < kDiveCount; ++i) {
        if (m_diveUsed[i] || m_divePoints[i].y <= y) continue;
        m_diveUsed[i] = true;
        m_state.SetState(kAngler_DiveAim);
    }
}

void AnglerFish::Carry(bool anchor, bool track) {
    tbActor* scroll = m_autoScroll.Get();
    const AnglerFishHooks& hooks = AnglerFishHooks::Get();
    if (scroll && hooks.getScrollVelocity) m_velocity = hooks.getScrollVelocity(scroll);
    const tbVector3 step = m_velocity * Dt();
    if (anchor) m_anchor += step;
    if (track) m_trackPoint += step;
}

void AnglerFish::Place() { SetPosition(m_anchor + m_offset); }

void AnglerFish::Integrate(f32 limitX, f32 limitY) {
    const f32 dt = Dt();
    m_velocity += m_acceleration * (dt * 0.5f);
    m_anchor += m_velocity * dt;
    m_velocity += m_acceleration * (dt * 0.5f);
    if (limitX > 0.0f) m_velocity.x = std::clamp(m_velocity.x, -limitX, limitX);
    if (limitY > 0.0f) m_velocity.y = std::max(m_velocity.y, -limitY);
}

tbVector3 AnglerFish::LerpMove() const {
    const f32 t = m_moveTween.m_value;
    return m_from + (m_to - m_from) * t;
}

void AnglerFish::StopSoundsFaded() {
    if (m_sound) m_sound->StopAll(true);
}

void AnglerFish::SpitYoungFish(bool launched, const tbVector3* at) {
    tbAnimComponent* body = GetAnim();
    tbVector3 from;
    if (at) {
        from = *at;
    } else {
        if (!body || !body->HasFrameChanged()) return;
        const tbVector3 node = body->GetNodePosition("spawnPoint");
        if (node == tbVector3()) return;
        from = GetPosition() + ApplyFacingToVector(node);
    }
    // The young fish gets no spawn point: its death would mark the angler's own point culled
    // and let the level build a second angler.
    auto* young = new MiniAnglerFish(GetEnv(), nullptr, from, ApplyFacing(1.0f), launched, false);
    if (GetEnv()) GetEnv()->AddActor(young);
    ++m_spitCount;
    PlaySound(kAnglerFishSound_Kids);
    const int32 state = m_state.GetState();
    if (state == kAngler_ChaseSpit) PlaySound(kAnglerFishSound_Missile);
}

void AnglerFish::FindLevelActors() {
    tbEnv* env = GetEnv();
    if (!env) return;
    if (m_chestName && !m_chestActor) m_chestActor.Set(env->FindActorBySpawnName(m_chestName));
    if (m_ropeName && !m_ropeActor) {
        const AnglerFishHooks& hooks = AnglerFishHooks::Get();
        if (!hooks.isRopeCut) return;
        m_ropeActor.Set(env->FindActorBySpawnName(m_ropeName));
        if (m_ropeActor && hooks.setRopeCarries) hooks.setRopeCarries(m_ropeActor.Get());
    }
}

void AnglerFish::StretchRoom(bool down, bool ahead) {
    tbGameCamera* camera = AnglerFishCameraOf(this);
    if (!camera) return;
    const tbVector3 at = ahead ? GetPosition() : camera->GetPosition();
    tbShape room;
    camera->GetBoundsAtPoint(room, at, true);
    tbShape next;
    if (down) {
        camera->GetBoundsAtPoint(next, camera->GetPosition() - tbVector3(0.0f, ViewHeight(camera), 0.0f), true);
        m_savedBoundsCorner = room.GetMin();
        room.SetMin(tbVector3(room.GetMin().x, next.GetMin().y, room.GetMin().z));
    } else {
        const f32 side = m_scrollVelocity.x < 0.0f ? -1.0f : 1.0f;
        camera->GetBoundsAtPoint(next, at + tbVector3(side * ViewWidth(camera), 0.0f, 0.0f), true);
        m_savedBoundsCorner = room.GetMax();
        room.SetMax(tbVector3(next.GetMax().x, room.GetMax().y, room.GetMax().z));
    }
    tbShape saved;
    camera->GetBoundsAtPoint(saved, at, true);
    m_savedRoom = saved;
    m_hasSavedRoom = true;
    camera->SetBoundsOverride(room);
    camera->SetUseBoundsOverride(true);
}

void AnglerFish::ShatterBlocks(f32 belowCamera, f32 nearX, int32 cap, bool hit, bool remove) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const AnglerFishHooks& hooks = AnglerFishHooks::Get();
    tbActor* blocks[kCapLevel] = {};
    const uint32 count = env->FindActorsByType(uint32(cap), blocks, kBreakBlockKey);
    const tbVector3 camera = CameraPosition();
    for (uint32 i = 0; i < count; ++i) {
        tbActor* block = blocks[i];
        const tbVector3 p = block->GetPosition();
        if (nearX > 0.0f && std::fabs(p.x - camera.x) > nearX) continue;
        if (belowCamera > 0.0f && hit && p.y <= camera.y - belowCamera) continue;
        if (belowCamera > 0.0f && !hit && p.y >= camera.y - belowCamera) continue;
        if (remove) {
            if (p.y < GetPosition().y) {
                block->SetCullMode(tbActor::kCull_OutsideActiveNoFlush);
                block->SetFlag(0);
            }
            continue;
        }
        if (hit) {
            block->SetCullMode(tbActor::kCull_OutsideActiveNoFlush);
            if (hooks.hitBlock)
                hooks.hitBlock(block, tbVector3(tbRandom::Range(-20.0f, 20.0f), tbRandom::Range(10.0f, 40.0f), 0.0f));
        } else {
            if (belowCamera > 0.0f) block->SetCullMode(tbActor::kCull_OutsideActiveNoFlush);
            if (hooks.shatterBlock) hooks.shatterBlock(block);
        }
    }
}

void AnglerFish::ResolveDormant() {
    tbEnv* env = GetEnv();
    const AnglerFishHooks& hooks = AnglerFishHooks::Get();
    if (m_king) {
        if (!m_ropeActor && env && m_ropeName && hooks.isRopeCut)
            m_ropeActor.Set(env->FindActorBySpawnName(m_ropeName));
        tbActor* rope = m_ropeActor.Get();
        if (!rope) return;
        if (tbSpawnPoint* point = rope->GetSpawnPoint()) point->SetPersistMode(1);
        rope->SetFlag(0);
        m_ropeActor.Set(nullptr);
        m_state.SetState(kAngler_ClearBelow);
    } else if (m_dropChest) {
        const char* name = GetSpawnPoint() ? GetSpawnPoint()->GetProperty("CHEST") : nullptr;
        tbActor* lure = env && name && *name ? env->FindActorBySpawnName(name) : nullptr;
        if (!lure) return;
        const tbVector3 at = lure->GetPosition() - tbVector3(0.0f, kChestDrop, 0.0f);
        lure->SetFlag(0);
        if (hooks.makeChest) {
            if (tbActor* chest = hooks.makeChest(env, at, tbVector3(1.0f, 1.0f, 1.0f))) {
                if (hooks.launchChest) hooks.launchChest(chest, tbVector3());
            }
        }
        SetFlag(0);
    } else {
        m_state.SetState(kAngler_WallsOnly);
        if (tbActor* fake = env ? env->FindActorBySpawnName("fakechest") : nullptr) fake->SetFlag(0);
    }
    m_dormant = false;
}

void AnglerFish::UpdatePalette() {
    // The lure copies the body's look so the two read as one fish.
    tbAnimComponent* body = GetAnim();
    if (body && m_chestAnim) m_chestAnim->SetSpeed(body->GetSpeed());
}

void AnglerFish::OnEnterState() {
    const int32 state = m_state.GetState();
    tbAnimComponent* body = GetAnim();
    const AnglerFishHooks& hooks = AnglerFishHooks::Get();
    switch (state) {
        case kAngler_Hover:
            Play(body, "idle");
            if (!m_king) Play(m_chestAnim, "idleChest");
            SetSpeed(body, 1.0f);
            m_invulnerable = false;
            break;
        case kState_Death: EnterDeath(hooks); break;
        case kAngler_Lurk: {
            Play(body, "idle");
            Play(m_chestAnim, "idleChestClosed");
            SetPosition(m_startPosition + tbVector3(0.0f, m_ropeName ? 20.0f : -16.0f, 0.0f));
            m_from = GetPosition();
            m_trackPoint = m_startPosition;
            break;
        }
        case kAngler_RopeRide: EnterRopeRide(body); break;
        case kAngler_ChestBurst: EnterChestBurst(body); break;
        case kAngler_Chase:
            Play(body, "idle");
            Play(m_chestAnim, "idleChestClosed");
            m_cameraOffset = m_anchor - CameraPosition();
            break;
        case kAngler_ChaseSpit:
            Play(body, "tongueFlick", 1, 1.0f, true);
            Play(m_chestAnim, "idleChestClosed", -1, 1.0f, true);
            if (m_king) ++m_tongueCount;
            break;
        case kAngler_Sink:
            Play(body, "idleDown");
            Play(m_noseAnim, "noseUp");
            m_cameraOffset = m_anchor - CameraPosition();
            break;
        case kAngler_DiveAim:
        case kAngler_DiveWindup: EnterDiveAim(state, body); break;
        case kAngler_Dive:
            SetSpeed(body, 6.0f);
            SetSpeed(m_noseAnim, 6.0f);
            m_acceleration = tbVector3(0.0f, -50.0f, 0.0f);
            m_velocity = tbVector3(0.0f, -5.0f, 0.0f);
            PlaySound(kAnglerFishSound_Rush);
            ++m_diveCount;
            break;
        case kAngler_DiveReturn: EnterDiveReturn(body); break;
        case kAngler_Spit:
            Play(body, "tongueFlick", 1, 1.25f, true);
            if (!m_king) Play(m_chestAnim, "idleChest", -1, 1.0f, true);
            ++m_tongueCount;
            break;
        case kAngler_LungeWindup: EnterLungeWindup(body); break;
        case kAngler_Lunge:
            SetSpeed(body, 6.0f);
            m_velocity = tbVector3(ApplyFacing(5.0f), 0.0f, 0.0f);
            m_acceleration = tbVector3(ApplyFacing(70.0f), 0.0f, 0.0f);
            PlaySound(kAnglerFishSound_Rush);
            break;
        case kAngler_Return: EnterReturn(body); break;
        case kAngler_WallsOnly:
            if (gkEnv* screen = GetScreen())
                screen->AddScreenWallsAt(gkEnv::kWall_Left, 0.0f, kWallHeight, 0.0f, kWallData);
            break;
        case kAngler_ClearBelow:
            ShatterBlocks(9.6f, 0.0f, kCapLevel, false, false);
            AnglerFishShake(this, 6.0f, 0.4f);
            SetCullMode(kCull_OnAreaChange);
            StretchRoom(true, false);
            break;
        case kAngler_ScriptedIdle: EnterScriptedIdle(body); break;
        case kAngler_ScriptedSpit:
            Play(body, "tongueFlick", 1, 1.0f, true);
            m_diveCount = 0;
            break;
        case kAngler_ScriptedLeave:
        case kAngler_ScriptedVanish: EnterScriptedLeave(state); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void AnglerFish::EnterDeath(const AnglerFishHooks& hooks) {
    AnglerFishShake(this, 8.0f, 2.5f);
    if (m_autoScroll && hooks.haltScroll) hooks.haltScroll(m_autoScroll.Get());
    m_combat.ClearAttackMask();
    StartHurtFlash(2.5f);
    RecordKill();
    const tbVector3 p = GetPosition() - tbVector3(0.0f, 2.0f, 0.0f);
    const int32 money = TakeMoneyValue();
    const bool alt = g_saveSlot.uPlayerType == kPlayerType_Devedid || m_king;
    auto* death = new (std::nothrow) ExplodingDeath(GetEnv(), ExplodingDeath::Def(p, 2.5f)
                                                                  .Drop(alt ? -3 : 0, uint32(money > 0 ? money : 0))
                                                                  .Box(tbVector3(0.0f, 3.0f, 0.0f), 6.0f, 4.0f)
                                                                  .Bursts(25.0f, 0.3f));
    if (death) {
        if (GetEnemyFlags() & 0x40) {
            death->EnableGamePlusDrop();
        } else if (uint32(GetDropFlags()) & 0x10) {
            death->EnableLootDrop();
        }
        AddComponent(death, true);
    }
    PlaySound(kAnglerFishSound_Die);
    PlaySound(kAnglerFishSound_Roar);
    if (m_ropeName && gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_Narwhal);
}

void AnglerFish::EnterRopeRide(tbAnimComponent* body) {
    Play(body, "idleDown");
    Play(m_noseAnim, "noseDown", 1);
    AnglerFishShow(m_chestAnim, false);
    PlaySound(kAnglerFishSound_RumbleLoop);
    PlaySound(kAnglerFishSound_WallSlam);
    m_released = false;
    static constexpr const char* kDiveMarkers[kDiveCount] = {"dive1", "dive2", "dive3"};
    const tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
    for (int32 i = 0; i < kDiveCount; ++i) {
        m_divePoints[i] = spawns ? spawns->GetMarkerPosition(kDiveMarkers[i]) : tbVector3();
        m_diveUsed[i] = false;
    }
}

void AnglerFish::EnterChestBurst(tbAnimComponent* body) {
    Play(body, "idle");
    Play(m_chestAnim, "idleChestClosed");
    AnglerFishShake(this, 8.0f, 3.0f);
    m_from = m_startPosition + tbVector3(0.2f, -9.0f, 0.0f);
    m_to = m_startPosition;
    AnglerFishStartTween(m_moveTween, kTweenCurve_InQuad, 3.0f);
    m_shake.SetMagnitude(20.0f);
    m_shake.SetDuration(3.0f);
    if (m_poofAnim) {
        m_poofAnim->SetOffset(m_startPosition - GetPosition() + tbVector3(0.0f, -6.0f, kAnglerFishPoofDepth));
        m_poofAnim->SetVisible(true);
    }
    PlaySound(kAnglerFishSound_RumbleLoop);
    PlaySound(kAnglerFishSound_WallSlam);
}

void AnglerFish::EnterDiveAim(const int32 state, tbAnimComponent* body) {
    Play(body, "idleDown", -1, 5.0f);
    Play(m_noseAnim, "noseUp", -1, 5.0f);
    SetSpeed(body, 5.0f);
    SetSpeed(m_noseAnim, 5.0f);
    if (state == kAngler_DiveWindup) {
        AnglerFishStartTween(m_tweenX, kTweenCurve_InOutQuad, 0.9f);
        AnglerFishStartTween(m_tweenY, kTweenCurve_InOutQuad, 0.9f);
        m_from = m_offset;
        m_to = tbVector3(0.0f, -1.5f, 0.0f);
    }
}

void AnglerFish::EnterDiveReturn(tbAnimComponent* body) {
    SetSpeed(body, 1.0f);
    SetSpeed(m_noseAnim, 1.0f);
    m_anchor = m_trackPoint;
    AnglerFishStartTween(m_tweenX, kTweenCurve_OutQuad, 1.7f);
    AnglerFishStartTween(m_tweenY, kTweenCurve_OutQuad, 1.7f);
    m_from = tbVector3(0.0f, 8.0f, 0.0f);
    m_to = tbVector3();
    m_scrollSlowTimer = 0.0f;
}

void AnglerFish::EnterLungeWindup(tbAnimComponent* body) {
    Play(body, "idle");
    if (!m_king) Play(m_chestAnim, "idleChest");
    SetSpeed(body, 5.0f);
    AnglerFishStartTween(m_tweenX, kTweenCurve_InOutQuad, 2.0f);
    AnglerFishStartTween(m_tweenY, kTweenCurve_InOutQuad, 2.0f);
    m_from = m_offset;
    m_to = tbVector3(0.0f, -2.0f, 0.0f);
    PlaySoundPitched(kAnglerFishSound_Roar, -1.0f, -0.05f);
}

void AnglerFish::EnterReturn(tbAnimComponent* body) {
    Play(body, "idle");
    if (!m_king) Play(m_chestAnim, "idleChest");
    SetSpeed(body, 1.0f);
    m_offset = tbVector3();
    FlipFacing();
    m_from = GetPosition();
    m_to = CameraPosition() + tbVector3(ApplyFacing(m_cameraOffset.x), m_cameraOffset.y, m_cameraOffset.z);
    AnglerFishStartTween(m_moveTween, kTweenCurve_InOutQuad, 2.0f);
}

void AnglerFish::EnterScriptedIdle(tbAnimComponent* body) {
    AnglerFishShow(body, true);
    Play(body, "idle");
    m_invulnerable = false;
    const int32 taken = int32(m_chestCore.GetMaxHealth() - m_chestCore.GetHealth());
    Play(m_chestAnim, taken >= 3 ? "idleChest" : taken == 2 ? "idleStalk" : "idleRingSide");
    AnglerFishShow(m_chestAnim, true);
    m_cameraOffset = tbVector3(-8.0f, 0.0f, 0.0f);
    m_offset = tbVector3();
    m_anchor = GetPosition();
    AnglerFishStartTween(m_tweenX, kTweenCurve_InOutQuad, 0.9f);
    AnglerFishStartTween(m_tweenY, kTweenCurve_InOutQuad, 0.9f);
    m_from = m_offset;
    m_to = tbVector3(0.0f, -1.5f, 0.0f);
}

void AnglerFish::EnterScriptedLeave(const int32 state) {
    m_from = GetPosition();
    m_to = m_from - tbVector3(0.0f, 4.8f, 0.0f);
    if (state == kAngler_ScriptedLeave) {
        AnglerFishStartTween(m_moveTween, kTweenCurve_OutQuad, 0.4f);
        Play(m_chestAnim, "idleChest");
        m_shake.SetMagnitude(5.0f);
        m_shake.SetDuration(0.2f);
    } else {
        AnglerFishStartTween(m_moveTween, kTweenCurve_Linear, 2.0f);
        m_shake.SetMagnitude(20.0f);
        m_shake.SetDuration(3.0f);
        if (auto* poof = new (std::nothrow)
                AnimEffect(GetEnv(), GetPosition() + tbVector3(1.6f, 3.6f, 0.0f), kPoofBundle, "idle", 0, false)) {
            GetEnv()->AddActor(poof);
        }
    }
}

void AnglerFish::OnExitState() {
    if (m_state.GetPreviousState() == kAngler_RopeRide && gkWorld::Exists())
        gkWorld::GetInstance()->SetPauseAllowed(false);
}

void AnglerFish::UpdateDeath() {
    if (GetHitStopTime() > 0.0f) return;
    tbEnv* env = GetEnv();
    const AnglerFishHooks& hooks = AnglerFishHooks::Get();
    if (m_autoScroll && hooks.finishScroll) hooks.finishScroll(m_autoScroll.Get());
    tbVector3 lure;
    GetLurePoint(nullptr, &lure);
    const tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
    const tbSpawnMarker* marker = spawns ? spawns->FindMarker("wiltopFun") : nullptr;
    if (tbSpawnPoint* point = GetSpawnPoint()) {
        point->SetFlag(true);
        point->SetKeptValue(0, 1.0f);
    }
    if (m_dropChest) {
        tbVector3 target = marker ? marker->m_position : lure;
        if (!marker) {
            static bool s_told = false;
            tbLogOnce(s_told, "AnglerFish: the level has no \"wiltopFun\" marker; the chest falls at the lure\n");
        }
        const f32 scaleX = GetTransform().GetScale().x;
        if (GetScreen() && GetScreen()->IsCoop()) target.x += kCoopChestShift * scaleX;
        tbActor* chest = hooks.makeChest ? hooks.makeChest(env, lure, tbVector3(-scaleX, 1.0f, 1.0f)) : nullptr;
        if (chest) {
            target.x += chest->ApplyFacing(1.0f);
            target.y += kChestSizeY;
            const f32 gravity = hooks.getChestGravity ? hooks.getChestGravity(chest) : -16.0f;
            const tbVector3 velocity = tbPhysicsUtils::ComputeLaunchVelocity(lure, target, gravity, 0.0f, false);
            if (hooks.launchChest) hooks.launchChest(chest, velocity);
        }
        PlaySound(kAnglerFishSound_ChestImpact);
    }
    tbGameCamera* camera = AnglerFishCameraOf(this);
    if (m_ropeName && camera) {
        tbShape room;
        camera->GetBoundsAtPoint(room, camera->GetPosition(), true);
        room.SetMax(tbVector3(room.GetMax().x, room.GetMin().y + ViewHeight(camera), room.GetMax().z));
        camera->SetBoundsOverride(room);
        AnglerFishShake(this, 11.0f, 0.6f);
        PlaySound(kAnglerFishSound_ExplodeMedium);
        ShatterBlocks(0.0f, 0.0f, kCapDeath, false, false);
    } else if (m_hasSavedRoom && camera) {
        tbShape saved = m_savedRoom;
        saved.SetMax(m_savedBoundsCorner);
        camera->SetBoundsOverride(saved);
        tbShape here;
        camera->GetBoundsAtPoint(here, camera->GetPosition(), true);
        camera->SetBoundsOverride(here);
    }
    SetFlag(0);
}

void AnglerFish::UpdateState() {
    // The king's ring turns after each blow.
    if (m_king && m_chestAnim && m_chestAnim->IsPlaying("idleRingSwitchFrame") &&
        m_chestAnim->HasFinished("idleRingSwitchFrame")) {
        Play(m_chestAnim, m_ringSide ? "idleRingUp" : "idleRingSide");
        m_ringSide = !m_ringSide;
    }
    if (m_dormant) {
        ResolveDormant();
        return;
    }
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = Dt();
    tbAnimComponent* body = GetAnim();
    const AnglerFishHooks& hooks = AnglerFishHooks::Get();
    tbActor* scroll = m_autoScroll.Get();
    const f32 configuredX = scroll && hooks.getScrollVelocity ? hooks.getScrollVelocity(scroll).x : m_velocity.x;
    switch (state) {
        case kAngler_Hover: UpdateHover(t); break;
        case kState_Death: UpdateDeath(); break;
        case kAngler_Lurk: UpdateLurk(hooks); break;
        case kAngler_RopeRide: UpdateRopeRide(dt, hooks, scroll); break;
        case kAngler_ChestBurst: UpdateChestBurst(t, dt, hooks, scroll); break;
        case kAngler_Chase:
        case kAngler_ChaseSpit: UpdateChase(state, t, body, configuredX); break;
        case kAngler_Sink:
            UpdateSinkWobble();
            Carry(true, true);
            Place();
            DriveScroll();
            CheckDivePoints();
            break;
        case kAngler_DiveAim: UpdateDiveAim(t, dt); break;
        case kAngler_DiveWindup: UpdateDiveWindup(dt); break;
        case kAngler_Dive: UpdateDive(dt, hooks, scroll); break;
        case kAngler_DiveReturn: UpdateDiveReturn(t, dt, body); break;
        case kAngler_Spit:
            UpdateWobble();
            SpitYoungFish(false, nullptr);
            Carry(true, false);
            Place();
            if (Ended(body, "tongueFlick")) m_state.SetState(kAngler_Hover);
            break;
        case kAngler_LungeWindup:
            m_tweenX.Update(dt);
            m_tweenY.Update(dt);
            m_offset.x = m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value;
            m_offset.y = m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value;
            Place();
            if (m_tweenX.IsDone()) m_state.SetState(kAngler_Lunge);
            break;
        case kAngler_Lunge: {
            Integrate(200.0f, 0.0f);
            Place();
            const tbVector3 p = GetPosition();
            const tbGameCamera* camera = AnglerFishCameraOf(this);
            if (!camera || !camera->IsPointOnScreen(p.x, p.y, p.z, kAnglerFishOffViewMargin, false))
                m_state.SetState(kAngler_Return);
            break;
        }
        case kAngler_Return: UpdateReturn(dt); break;
        case kAngler_WallsOnly: break;
        case kAngler_ClearBelow:
            if (t > 1.0f) ShatterBlocks(0.0f, 0.0f, kCapLevel, false, true);
            break;
        case kAngler_ScriptedIdle:
            UpdateWobble();
            Place();
            break;
        case kAngler_ScriptedSpit: UpdateScriptedSpit(body); break;
        case kAngler_ScriptedLeave:
        case kAngler_ScriptedVanish: UpdateScriptedLeave(state, dt, body, hooks); break;
        default: EnemyEntity::UpdateState(); break;
    }
    UpdatePalette();
}

void AnglerFish::UpdateHover(const f32 t) {
    if (m_king) DriveScroll();
    UpdateWobble();
    Place();
    if (t > kHoverTime) {
        if (m_tongueCount < kTonguesPerLunge) {
            m_state.SetState(kAngler_Spit);
        } else {
            m_tongueCount = 0;
            m_state.SetState(kAngler_LungeWindup);
        }
    }
}

void AnglerFish::UpdateLurk(const AnglerFishHooks& hooks) {
    FindLevelActors();
    tbActor* lure = m_chestActor.Get();
    if (lure && hooks.isLureOpened && hooks.isLureOpened(lure)) {
        m_state.SetState(kAngler_ChestBurst);
    } else if (tbActor* rope = m_ropeActor.Get()) {
        if (hooks.isRopeCut && hooks.isRopeCut(rope)) m_state.SetState(kAngler_RopeRide);
    }
}

void AnglerFish::UpdateRopeRide(const f32 dt, const AnglerFishHooks& hooks, tbActor* scroll) {
    tbActor* rope = m_ropeActor.Get();
    tbVector3 hook;
    if (rope && hooks.getRopeHook && hooks.getRopeHook(rope, &hook)) {
        SetPosition(hook + tbVector3(0.0f, 11.0f, 0.0f));
    } else {
        m_shake.Update(dt);
        const f32 before = m_moveTween.m_value;
        m_moveTween.Update(dt);
        if (before < 0.1f && m_moveTween.m_value >= 0.1f && m_released && m_poofAnim && m_poofAnim->IsVisible()) {
            PlaySound(kAnglerFishSound_PotionRoar);
            PlaySound(kAnglerFishSound_Roar);
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_Rirozudo);
        }
        SetPosition(LerpMove() + m_shake.GetOffset());
        if (m_released && m_moveTween.IsDone()) {
            StopSoundsFaded();
            PlaySound(kAnglerFishSound_RumbleEnd);
            if (m_poofAnim && m_poofAnim->IsVisible()) {
                m_poofAnim->SetVisible(false);
                m_from = GetPosition();
                m_to = m_from - tbVector3(0.0f, 2.4f, 0.0f);
                AnglerFishStartTween(m_moveTween, kTweenCurve_Linear, 2.0f);
                m_anchor = m_trackPoint = GetPosition();
            } else {
                m_from = m_to = tbVector3();
                m_anchor = m_trackPoint = GetPosition();
                m_state.SetState(kAngler_Sink);
            }
        }
    }
    if (m_noseAnim && m_noseAnim->HasFinished("noseDown")) Play(m_noseAnim, "noseUp");
    if (!m_released && rope && hooks.ropeLetsGo && hooks.ropeLetsGo(rope)) {
        m_released = true;
        m_from = GetPosition();
        m_to = m_from - tbVector3(0.0f, 10.0f, 0.0f);
        AnglerFishStartTween(m_moveTween, kTweenCurve_OutQuad, 1.0f);
        if (m_poofAnim) {
            m_poofAnim->SetOffset(tbVector3(0.0f, CameraPosition().y + 8.0f - GetPosition().y, -2.0f));
            m_poofAnim->SetVisible(true);
        }
        ShatterBlocks(32.0f, 0.0f, kCapLevel, true, false);
        AnglerFishShake(this, 10.0f, 0.6f);
        Play(m_noseAnim, "noseFlick", 1);
        if (hooks.releaseRope) hooks.releaseRope(rope);
        m_ropeActor.Set(nullptr);
        PlayerUtil::RequestStateAllActive(kState_Dialogue);
        m_boundsChanged = true;
        StretchRoom(true, false);
        if (tbEnv* env = GetEnv()) {
            tbActor* cleared[kCapLevel] = {};
            const uint32 n = env->FindActorsByType(kCapLevel, cleared, kClearedOnChaseKey);
            for (uint32 i = 0; i < n; ++i) cleared[i]->SetFlag(0);
        }
        if (scroll && hooks.startScroll) hooks.startScroll(scroll, m_scrollVelocity);
    }
}

void AnglerFish::UpdateChestBurst(const f32 t, const f32 dt, const AnglerFishHooks& hooks, tbActor* scroll) {
    if (t > kBurstBoundsTime && !m_boundsChanged) {
        m_boundsChanged = true;
        StretchRoom(false, true);
        if (scroll && hooks.startScroll) hooks.startScroll(scroll, m_scrollVelocity);
    }
    m_shake.Update(dt);
    if (t > kBurstRemoveLureTime && !m_lureRemoved) {
        m_lureRemoved = true;
        if (tbActor* lure = m_chestActor.Get()) lure->SetFlag(0);
        m_chestActor.Set(nullptr);
    }
    m_moveTween.Update(dt);
    SetPosition(LerpMove() + tbVector3(m_shake.GetOffset().x, 0.0f, 0.0f));
    if (m_moveTween.IsDone()) {
        AnglerFishShow(m_poofAnim, false);
        m_from = m_to = tbVector3();
        m_anchor = m_trackPoint = GetPosition();
        StopSoundsFaded();
        PlaySound(kAnglerFishSound_RumbleEnd);
        m_state.SetState(kAngler_Chase);
    }
}

void AnglerFish::UpdateChase(const int32 state, const f32 t, tbAnimComponent* body, const f32 configuredX) {
    DriveScroll();
    UpdateWobble();
    if (state == kAngler_ChaseSpit) SpitYoungFish(false, nullptr);
    Carry(true, false);
    Place();
    if (configuredX <= kStillScroll) {
        PlaySound(kAnglerFishSound_DoorLock);
        m_state.SetState(kAngler_Hover);
    } else if (state == kAngler_Chase && t > kChaseSpitTime) {
        m_state.SetState(kAngler_ChaseSpit);
    } else if (state == kAngler_ChaseSpit && Ended(body, "tongueFlick")) {
        m_state.SetState(kAngler_Chase);
    }
}

void AnglerFish::UpdateDiveAim(const f32 t, const f32 dt) {
    Carry(false, true);
    DriveScroll();
    CheckDivePoints();
    Carry(true, false);
    const f32 toward = GetDirectionToTarget();
    m_anchor.x += (toward < 0.0f ? -1.0f : 1.0f) * kDiveAimSpeed * dt;
    Place();
    const bool near = std::fabs(GetTargetPosition().x - GetPosition().x) <= kDiveReachX;
    if ((near && t > kDiveAimMin) || t > kDiveAimMax) m_state.SetState(kAngler_DiveWindup);
}

void AnglerFish::UpdateDiveWindup(const f32 dt) {
    DriveScroll();
    m_shake.Update(dt);
    const tbVector3 step = m_velocity * dt;
    Carry(false, true);
    m_from += step;
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    m_offset.x = m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value;
    m_offset.y = m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value;
    SetPosition(m_anchor + m_offset + tbVector3(m_shake.GetOffset().x, 0.0f, 0.0f));
    if (m_tweenX.IsDone()) m_state.SetState(kAngler_Dive);
}

void AnglerFish::UpdateDive(const f32 dt, const AnglerFishHooks& hooks, tbActor* scroll) {
    DriveScroll();
    const tbVector3 scrollVelocity = scroll && hooks.getScrollVelocity ? hooks.getScrollVelocity(scroll) : tbVector3();
    m_trackPoint += scrollVelocity * dt;
    Integrate(0.0f, 100.0f);
    Place();
    const tbVector3 p = GetPosition();
    const tbGameCamera* camera = AnglerFishCameraOf(this);
    if (!camera || !camera->IsPointOnScreen(p.x, p.y, p.z, kAnglerFishOffViewMargin, false)) {
        m_state.SetState(kAngler_DiveReturn);
    }
}

void AnglerFish::UpdateDiveReturn(const f32 t, const f32 dt, tbAnimComponent* body) {
    DriveScroll();
    Carry(true, true);
    if (t <= 1.0f) return;
    if (m_diveCount <= 2) {
        m_tweenX.Update(dt);
        m_tweenY.Update(dt);
        m_offset.x = m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value;
        m_offset.y = m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value;
        Place();
        if (m_tweenX.IsDone()) m_state.SetState(kAngler_Sink);
    } else {
        m_ringSide = true;
        Play(m_chestAnim, "idleRingSide");
        Play(body, "idle");
        AnglerFishShow(m_noseAnim, false);
        AnglerFishShow(m_chestAnim, true);
        FaceLeft();
        SetPosition(CameraPosition() + tbVector3(-32.0f, -1.6f, 0.0f));
        m_cameraOffset = tbVector3(-12.0f, 0.0f, 0.0f);
        m_state.SetState(kAngler_Return);
        AnglerFishShake(this, 12.0f, 0.4f);
        PlaySound(kAnglerFishSound_WallSlam);
        ShatterBlocks(0.0f, 18.08f, kCapLevel, false, false);
    }
}

void AnglerFish::UpdateReturn(const f32 dt) {
    if (m_king) DriveScroll();
    m_moveTween.Update(dt);
    SetPosition(LerpMove());
    if (m_moveTween.IsDone()) {
        m_from = m_to = tbVector3();
        m_anchor = GetPosition();
        m_state.SetState(m_scripted ? kAngler_ScriptedIdle : kAngler_Hover);
    }
}

void AnglerFish::UpdateScriptedSpit(tbAnimComponent* body) {
    UpdateWobble();
    Place();
    for (f32 when : kScriptedSpitTimes) {
        if (!m_state.PassedTime(when)) continue;
        const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(4.2f), -3.0f, 0.0f);
        SpitYoungFish(true, &at);
        ++m_diveCount;
    }
    if (Ended(body, "tongueFlick")) m_state.SetState(kAngler_ScriptedIdle);
}

void AnglerFish::UpdateScriptedLeave(const int32 state, const f32 dt, tbAnimComponent* body,
                                     const AnglerFishHooks& hooks) {
    m_shake.Update(dt);
    m_moveTween.Update(dt);
    SetPosition(LerpMove() + tbVector3(m_shake.GetOffset().x, 0.0f, 0.0f));
    if (state == kAngler_ScriptedLeave) {
        const tbGameCamera* camera = AnglerFishCameraOf(this);
        tbShape view;
        if (camera) camera->GetViewBounds(view);
        if (camera && view.GetMin().y >= GetPosition().y) m_state.SetState(kAngler_ScriptedVanish);
    } else if (m_state.PassedTime(0.5f) && !m_vanished) {
        m_vanished = true;
        tbVector3 lure;
        GetLurePoint(nullptr, &lure);
        AnglerFishShow(body, false);
        AnglerFishShow(m_chestAnim, false);
        if (hooks.makeChest) {
            hooks.makeChest(GetEnv(), lure + tbVector3(0.2f, -0.1f, 0.0f),
                            tbVector3(-GetTransform().GetScale().x, 1.0f, 1.0f));
        }
    }
}
