#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "bosses/ZidizoDovazuGearBall.h"
#include "bosses/ZidizoDovazuGearMissile.h"
#include "bosses/ZidizoDovazuPlatformMissile.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/ExplodingDeath.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "framework/PaletteManager.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"
#include "pickups/PickupUtil.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

using PumbisKnight = ZidizoDovazuBoss;

const PumbisKnight::CannonMissileRow PumbisKnight::kCannonMissiles[3] = {{0.6f, 0.75f}, {0.3f, 0.75f}, {0.01f, 2.1f}};
const PumbisKnight::TubeRow PumbisKnight::kVolley[3] = {
    {"missile2", -12.0f, 0.0f, 0.4f}, {"missile3", -6.0f, 6.0f, 0.4f}, {"missile1", 6.0f, 6.0f, 1.0f}};
const char* const PumbisKnight::kBurstTubes[4] = {"missile2", "missile3", "missile1", "missile3"};

namespace {

constexpr f32 kMachineSwayAmplitude = 5.0f, kMachineChaseSwayAmplitude = 1.0f;
constexpr uint32 kMachinePlatformFlags = 0x18;
constexpr uint32 kMachinePlatformCategory = 0x4004, kMachineHullCategory = 4;
constexpr f32 kMachineThresholdRound1 = 0.66f, kMachineThresholdRound2 = 0.33f;
constexpr f32 kMachineBallTimer = 1.8333333f, kMachineBallPause = 3.6666665f;
constexpr f32 kMachineRainTop = 3.2f;
constexpr uint32 kMachineRainCount = 11;
constexpr f32 kMachineVisualStep = 0.1f;
constexpr f32 kMachineFlashStep = 0.02f;
constexpr f32 kMachineCrumbleStep = 0.02f;
// The chase's cannon and tubes pause longer between their shots.
constexpr f32 kMachineChaseCannonNext[3] = {0.85f, 0.85f, 6.1f};
constexpr f32 kMachineChaseBallPause = 7.333333f, kMachineChaseVolleyPause = 2.5f;
constexpr uint16 kMachineWreckPalette = 9;
/// A sway lasts this long at least, and up to this much longer.
constexpr f32 kMachineSwayShortest = 10.0f, kMachineSwaySpread = 10.0f;
/// The rumble's share on the rig and on the knight aboard: rolling along, and revving in place.
constexpr f32 kMachineRollRumble = 0.025f, kMachineRollKnightRumble = 0.01f, kMachineRevRumble = 0.1f;
/// The charge: it winds up, backs off to the right edge, fires its barrage, charges to this
/// far from the left edge, waits and rolls back home; the treads turn this fast.
constexpr f32 kMachineWindUpTime = 0.2f, kMachineWindUpCannonWait = 1.0f;
constexpr f32 kMachineBackOffMargin = 1.6f, kMachineBackOffSpeed = 30.0f, kMachineBarrageTime = 1.2f;
constexpr f32 kMachineChargeStop = 14.4f, kMachineChargeSpeed = 18.0f, kMachineTreadSpeed = 5.0f;
constexpr f32 kMachineReturnWait = 1.0f, kMachineReturnSpeed = 5.0f;
constexpr f32 kMachineReturnUpperSpeed = -1.0f, kMachineReturnTreadSpeed = -3.0f;
/// The wreck's drop in: this far, and a little further to the ground; the landing's wait.
constexpr f32 kMachineDropFall = 25.6f, kMachineDropLand = 1.6f, kMachineLandingTime = 0.85f;
constexpr int32 kMachineFollowAll =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

enum ZidizoDovazuMachineSound : int32 {
    kMachineSound_Music = 51,
    kMachineSound_DropMusic = 50,
    kMachineSound_MissileLarge = 418,
    kMachineSound_RearDrive = 420,
    kMachineSound_WallSlam = 421,
    kMachineSound_MissileSmall = 424,
    kMachineSound_MissileBig = 425,
    kMachineSound_LargeLand = 193,
};

}  // namespace

// --- Tables ---------------------------------------------------------------------------------

tbVector3 ZidizoDovazuBoss::BeltVelocityFor(int32 state) {
    switch (state) {
        case kState_Walk: return tbVector3(-4.6875f, -0.8f, 0.0f);
        case kState_WindUp:
        case kState_BackOff:
        case kState_Barrage:
        case kState_Charge: return tbVector3(-23.75f, -3.2f, 0.0f);
        case kState_Return: return tbVector3(-4.6875f, -0.4f, 0.0f);
        default: return tbVector3();
    }
}

bool ZidizoDovazuBoss::PlatformHolds(f32 platformBottom, f32 bodyBottom, f32 bodyVelocityY, bool normalZero) {
    if (bodyBottom < platformBottom) return false;
    if (bodyVelocityY > (normalZero ? 0.0f : 0.001f)) return false;
    return true;
}

bool ZidizoDovazuBoss::OnPlatformPreSolve(tbPhysicsComponentBox2D* platform, tbPhysicsComponentBox2D* other,
                                          const tbVector3& normal) {
    if (!platform || !other) return false;
    const f32 bottom = platform->GetPosition().y - platform->GetHalfExtents().y;
    const f32 otherBottom = other->GetPosition().y - other->GetHalfExtents().y;
    const bool zero = normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f;
    auto* character = dynamic_cast<tbPhysicsCharacterBox2D*>(other);
    const f32 vy = character ? character->GetVelocity().y : other->GetLinearVelocity().y;
    if (!PlatformHolds(bottom, otherBottom, vy, zero)) return false;
    const ZidizoDovazuBoss* boss = Get();
    const f32 top = platform->GetPosition().y + platform->GetHalfExtents().y;
    if (vy < 0.0f && !other->WasOnGround() && otherBottom < top)
        other->SetPosition(other->GetPosition() + tbVector3(0.0f, top - 0.005f - otherBottom, 0.0f));
    if (boss) {
        // A character's pending movement is a speed of this step: the belt's speed carries it.
        tbVector3 move = other->GetMovement();
        move.x += boss->m_beltVelocity.x;
        move.y = boss->m_beltVelocity.y;
        move.z = boss->m_beltVelocity.z;
        other->SetMovement(move);
    }
    return true;
}

// --- Construction of the machine ------------------------------------------------------------

void ZidizoDovazuBoss::MakeMachine() {
    if (SuppressesDrops()) {
        m_eating = PickupUtil::AddSprite(this, kEatingBundle, tbVector3(0.0f, 0.0f, 1.9f));
        if (m_eating) m_eating->SetVisible(false);
    }
    m_lower = PickupUtil::AddSprite(this, kMachineBundle, tbVector3(0.0f, 0.0f, 2.1f));
    m_upper = PickupUtil::AddSprite(this, kMachineBundle, tbVector3(0.0f, 0.0f, 2.2f));
    m_muzzle = PickupUtil::AddSprite(this, kMachineBundle, tbVector3(0.0f, 0.0f, -0.3f));
    if (m_lower) {
        m_lower->PlaySequence("bottom", -1, 1.0f, true);
        m_lower->SetFrame(0);
        m_lower->SetVisible(false);
    }
    if (m_upper) {
        m_upper->PlaySequence("top", -1, 1.0f, true);
        m_upper->SetVisible(false);
    }
    if (m_muzzle) {
        m_muzzle->PlaySequence("shoot", 1, 1.0f, true);
        m_muzzle->SetVisible(false);
    }
    m_hull = MakeMachineBox("world_collision2", &m_hullOffset, &m_hullHalf);
    m_platform = MakeMachineBox("world_collision1", &m_platformOffset, &m_platformHalf);
    if (m_platform) m_platform->AddCollisionFlags(kMachinePlatformFlags, 0);
    for (CombatCore* core : {&m_lowerCore, &m_upperCore}) {
        core->Init(GetEnv(), core == &m_lowerCore ? m_lower : m_upper, kHealth, 0, 0);
        core->SetOwnerEntity(this);
        core->SetMasks(0, 0);
        AttackDef def = kMachineAttack;
        def.m_pAttacker = this;
        core->SetAttack(def);
        AddComponent(core, false);
    }
    m_lowerCore.SetAttackShapeCount(5);
}

tbPhysicsComponentBox2D* ZidizoDovazuBoss::MakeMachineBox(const char* node, tbVector3* offset, tbVector3* half) {
    tbEnv* env = GetEnv();
    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (!world || !m_upper || !m_upper->HasNode(node)) {
        tbLog("ZidizoDovazuBoss: the machine has no \"%s\" box; it stands without it\n", node);
        return nullptr;
    }
    const tbVector3 size = m_upper->GetRectNodeSize(node);
    const tbVector3 at = m_upper->GetRectNodePosition(node);
    *half = tbVector3(size.x, size.y, 0.5f);
    *offset = tbVector3(-at.x, at.y, 0.0f);
    tbVector3 origin = GetPosition();
    if (m_chaseVariant) {
        // The chase machine faces right and stands on its own transform, not on the knight.
        *offset = tbVector3(at.x, at.y + 1.3f, 0.0f);
        if (std::strcmp(node, "world_collision1") == 0) half->y += 0.2f;
        origin = tbVector3();
    }
    // The factory stands its owner on the new box: the knight stays where he is.
    const tbVector3 standing = GetPosition();
    tbPhysicsComponentBox2D* box =
        tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(origin + *offset, *half).Static());
    SetPosition(standing);
    if (box) AddComponent(box, true);
    return box;
}

void ZidizoDovazuBoss::DetachMachine(bool detached) {
    m_partsDetached = detached;
    if (detached) {
        m_wreck.SetPosition(GetTransform().GetPosition());
        m_wreck.SetScale(GetTransform().GetScale());
    }
    const tbTransformComponent* target = detached ? &m_wreck : &GetTransform();
    for (tbAnimComponent* anim : {m_lower, m_upper, m_muzzle})
        if (anim) anim->SetFollowTarget(target, kMachineFollowAll);
}

void ZidizoDovazuBoss::SetPartsAttack(bool on) {
    m_lowerCore.SetAttackMask(on ? 1 : 0);
    m_upperCore.SetAttackMask(on ? 1 : 0);
}

tbVector3 ZidizoDovazuBoss::MachineNode(const char* node) const {
    tbVector3 at = m_machinePos;
    if (m_upper) at += m_upper->GetNodePosition(node) + m_upper->GetOffset();
    at.z = 0.0f;
    return at;
}

tbVector3 ZidizoDovazuBoss::UpperNode(const char* node) const {
    tbVector3 at = GetPosition();
    if (m_upper) at += m_upper->GetNodePosition(node) + m_upper->GetOffset();
    at.z = 0.0f;
    return at;
}

// --- Sway, rumble, belt and boxes -----------------------------------------------------------

void ZidizoDovazuBoss::StartMachineSway() {
    m_swayAmplitude = m_chaseVariant ? kMachineChaseSwayAmplitude : kMachineSwayAmplitude;
    m_swayDuration = kMachineSwayShortest + kMachineSwaySpread * tbRandom::UnitF();
    m_sway.m_begin = 0.0f;
    m_sway.m_change = 1.0f;
    m_sway.Start(kTweenCurve_Linear, m_swayDuration);
    m_swayOffset = 0.0f;
    const f32 x = m_chaseVariant ? m_machinePos.x : GetPosition().x;
    const f32 phase = (x - m_machineStartX + m_swayAmplitude) / (2.0f * m_swayAmplitude);
    m_sway.SeekToValue(std::fmin(1.0f, std::fmax(0.0f, phase)), 1.0f / 6.0f, true);
}

void ZidizoDovazuBoss::UpdateMachineSway(f32 dt) {
    m_sway.Update(dt);
    if (m_sway.m_value >= 1.0f) {
        m_swayAmplitude = m_chaseVariant ? kMachineChaseSwayAmplitude : kMachineSwayAmplitude;
        m_swayDuration = kMachineSwayShortest + kMachineSwaySpread * tbRandom::UnitF();
        m_sway.Start(kTweenCurve_Linear, m_swayDuration);
        m_swayReverse = !m_swayReverse;
    }
    const f32 t = m_sway.m_value;
    m_swayOffset = m_swayReverse ? m_swayAmplitude * (1.0f - 2.0f * t) : m_swayAmplitude * (2.0f * t - 1.0f);
}

void ZidizoDovazuBoss::ShakeMachineParts(f32 a, f32 b, f32 dt) {
    m_rumble[0].Update(dt);
    m_rumble[1].Update(dt);
    const tbVector3 d1 = (m_rumble[1].GetOffset() - m_rumbleLast[1]) * a;
    const tbVector3 d0 = (m_rumble[0].GetOffset() - m_rumbleLast[0]) * b;
    m_rumbleLast[0] = m_rumble[0].GetOffset();
    m_rumbleLast[1] = m_rumble[1].GetOffset();
    for (tbAnimComponent* anim : {m_upper, m_muzzle, m_lower})
        if (anim) anim->SetOffset(anim->GetOffset() + tbVector3(d1.x, d1.y, 0.0f));
    // The chase's knight rides his gear, which the rig moves: he keeps still in the rumble.
    if (m_pAnim && !m_chaseVariant)
        m_pAnim->SetOffset(m_pAnim->GetOffset() + tbVector3(d1.x + d0.x, d1.y + d0.y, 0.0f));
}

void ZidizoDovazuBoss::MoveMachineTo(const tbVector3& target, f32 dt) {
    if (dt > 0.0f) {
        const tbVector3 v = (target - GetPosition()) * (1.0f / dt);
        if (m_pBody) {
            SetVelocity(v);
        } else {
            SetPosition(target);
        }
    } else {
        SetPosition(target);
        if (m_pBody) m_pBody->SetPosition(target);
    }
}

void ZidizoDovazuBoss::FollowMachineBoxes(f32 dt) {
    // The chase machine walks on its own transform, the first campaigns' one on the knight's.
    const tbVector3 reference = m_chaseVariant ? m_machinePos : GetPosition();
    const tbVector3 delta = reference - m_lastReference;
    // The boxes are static bodies, which take no pending movement: they are placed, with or
    // without time in the frame.
    (void)dt;
    for (tbPhysicsComponentBox2D* box : {m_hull, m_platform})
        if (box) box->SetPosition(box->GetPosition() + delta);
    m_lastReference = reference;
    CarryPlayersOnBelt();
}

void ZidizoDovazuBoss::CarryPlayersOnBelt() {
    if (!m_platform || m_beltVelocity.x == 0.0f) return;
    const tbVector3 at = m_platform->GetPosition();
    const tbVector3 half = m_platform->GetHalfExtents();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbPhysicsComponentBox2D* body = player ? player->GetBody() : nullptr;
        if (!body || !body->IsOnGround()) continue;
        const tbVector3 p = body->GetPosition();
        const f32 feet = p.y - body->GetHalfExtents().y;
        const bool over = p.x >= at.x - half.x && p.x <= at.x + half.x;
        if (over && std::fabs(feet - (at.y + half.y)) < 0.2f) OnPlatformPreSolve(m_platform, body, tbVector3());
    }
}

// --- The shots ------------------------------------------------------------------------------

void ZidizoDovazuBoss::FireCannonMissile(f32 dt) {
    if (m_cannonTimer > 0.0f) {
        m_cannonTimer -= dt;
        return;
    }
    tbEnv* env = GetEnv();
    const CannonMissileRow& row = kCannonMissiles[m_cannonCount % 3];
    // The chase machine faces right and fires ahead of the scrolling arena.
    const tbVector3 at = m_chaseVariant ? MachineNode("cannon") + tbVector3(3.0f, 0.0f, 0.0f)
                                        : UpperNode("cannon") + tbVector3(-3.0f, 0.0f, 0.0f);
    const tbVector3 launch =
        m_chaseVariant ? tbVector3((11.5f - m_scrollSpeed) * 0.75f, -11.5f, 0.0f) : tbVector3(-11.5f, -11.5f, 0.0f);
    if (env) {
        if (auto* missile = new (std::nothrow) ZidizoDovazuPlatformMissile(env, at, launch, row.descent)) {
            if (m_chaseVariant) missile->SetCruiseVelocity(tbVector3(15.0f - m_scrollSpeed, 0.0f, 0.0f));
            env->AddActor(missile);
        }
    }
    Sound(kMachineSound_MissileBig);
    m_cannonTimer = m_chaseVariant ? kMachineChaseCannonNext[m_cannonCount % 3] : row.next;
    if (m_muzzle) {
        m_muzzle->SetVisible(true);
        m_muzzle->PlaySequence("shoot", 1, 1.0f, true);
    }
    m_cannonCount += 1;
}

void ZidizoDovazuBoss::FireCannonBall(f32 dt) {
    if (m_cannonTimer > 0.0f) {
        m_cannonTimer -= dt;
        return;
    }
    tbEnv* env = GetEnv();
    const tbVector3 at = m_chaseVariant ? MachineNode("cannon") : UpperNode("cannon") + tbVector3(-0.1f, 0.0f, 0.0f);
    const f32 vx = m_chaseVariant ? (15.0f - m_scrollSpeed) * -0.6f : -15.0f;
    if (env) {
        auto* ball = new (std::nothrow) ZidizoDovazuGearBall(env, at, tbVector3(vx, 0.0f, 0.0f));
        if (ball) env->AddActor(ball);
    }
    if (m_muzzle) {
        m_muzzle->SetVisible(true);
        m_muzzle->PlaySequence("shoot", 1, 1.0f, true);
    }
    Sound(kMachineSound_MissileLarge);
    m_cannonCount += 1;
    const f32 pause = m_chaseVariant ? kMachineChaseBallPause : kMachineBallPause;
    m_cannonTimer = m_cannonCount % 3 == 0 ? pause : kMachineBallTimer;
}

void ZidizoDovazuBoss::FireMissileVolley(f32 dt) {
    if (m_missileTimer > 0.0f) {
        m_missileTimer -= dt;
        return;
    }
    Sound(kMachineSound_MissileSmall);
    const TubeRow& row = kVolley[m_missileCount % 3];
    const bool third = m_missileCount % 3 == 2;
    if (tbEnv* env = GetEnv()) {
        tbVector3 at = UpperNode(row.node);
        tbVector3 v(row.vx, row.vy, 0.0f);
        if (m_chaseVariant) {
            // From the chase machine, ahead of the scrolling arena and faster than it.
            at = MachineNode(row.node) +
                 tbVector3(-0.5f, g_saveSlot.uPlayerType == kPlayerType_Zova ? 0.5f : 0.2f, 0.0f);
            v.x = -row.vx - (m_scrollSpeed + 0.01f);
        }
        if (auto* missile = new (std::nothrow) ZidizoDovazuGearMissile(env, at, v)) {
            if (m_chaseVariant) missile->SetBackward(third);
            env->AddActor(missile);
        }
    }
    m_missileTimer = (m_chaseVariant && third) ? kMachineChaseVolleyPause : row.next;
    m_missileCount += 1;
}

void ZidizoDovazuBoss::FireAlternatingCannon(f32 dt) {
    if (m_cannonMode == 0) {
        FireCannonMissile(dt);
        if (m_cannonCount >= 3) {
            m_cannonMode = 1;
            m_cannonTimer = 2.1f;
            m_cannonCount = 0;
        }
        return;
    }
    FireCannonBall(dt);
    if (m_cannonCount >= 3) {
        m_cannonMode = 0;
        m_cannonTimer = 1.8333333f;
        m_cannonCount = 0;
    }
}

void ZidizoDovazuBoss::StartFireRound(f32 missileTimer) {
    m_round += 1;
    m_roundDelay = m_round == 2 ? 0.5f : (m_round == 3 ? 0.8f : 0.0f);
    m_cannonTimer = 1.2f;
    m_cannonCount = 0;
    m_missileCount = 0;
    m_cannonMode = 1;
    m_missileTimer = missileTimer;
}

void ZidizoDovazuBoss::FireMissileBurst(f32 dt) {
    if (m_missileTimer > 0.0f) {
        m_missileTimer -= dt;
        return;
    }
    Sound(kMachineSound_MissileSmall);
    if (tbEnv* env = GetEnv()) {
        auto* missile = new (std::nothrow)
            ZidizoDovazuGearMissile(env, UpperNode(kBurstTubes[m_missileCount % 4]), tbVector3(0.0f, 12.0f, 0.0f));
        if (missile) env->AddActor(missile);
    }
    m_missileTimer = 0.1f;
    m_missileCount += 1;
}

void ZidizoDovazuBoss::FireMissileRain(f32 dt) {
    if (m_missileTimer > 0.0f) {
        m_missileTimer -= dt;
        return;
    }
    if (m_missileCount >= kMachineRainCount) return;
    Sound(kMachineSound_MissileSmall);
    const tbVector3 at(m_bounds.GetMin().x + 2.4f + 1.2f * f32(m_missileCount), m_bounds.GetMax().y + kMachineRainTop,
                       0.0f);
    if (tbEnv* env = GetEnv()) {
        auto* missile = new (std::nothrow) ZidizoDovazuGearMissile(env, at, tbVector3(0.0f, -15.0f, 0.0f));
        if (missile) {
            missile->SetKeepValue(2.0f);
            env->AddActor(missile);
        }
    }
    m_missileCount += 1;
    m_missileTimer = 0.1f;
}

// --- The machine's states -------------------------------------------------------------------

void ZidizoDovazuBoss::EnterMachineFightStart() {
    m_combat.SetDead(false);
    if (m_muzzle) m_muzzle->SetOffset(tbVector3(m_muzzle->GetOffset().x, m_muzzle->GetOffset().y, 0.6f));
    const tbVector3 at = GetPosition();
    if (m_hull) m_hull->SetPosition(at + m_hullOffset - tbVector3(0.0f, m_hullHalf.y + 0.6f, 0.0f));
    if (m_platform) m_platform->SetPosition(at + m_platformOffset - tbVector3(0.0f, m_platformHalf.y + 0.8f, 0.0f));
    m_lastReference = at;
    SetSpritePalette(m_pAnim, -1);
    SetSpritePalette(m_lower, kMachinePalette);
    SetSpritePalette(m_upper, kMachinePalette);
    SetPartsAttack(false);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        m_bounds = CameraBoundsHere();
        camera->SetBoundsOverride(m_bounds);
        camera->SetUseBoundsOverride(true);
        m_arenaCenter = m_bounds.GetCenterRef();
    }
    m_machineStartX = at.x;
    // The knight rides inside his machine: his body no longer meets its hull and platform.
    if (m_pBody) m_pBody->SetCollisionFilter(kPhysCategory_Enemy, 0x82C5u & ~kPhysCategory_Platform);
    if (m_platform) m_platform->SetCollisionFilter(kMachinePlatformCategory, 0);
    if (m_hull) m_hull->SetCollisionFilter(kMachineHullCategory, 0);
    m_spawnTimePosition = at;
    for (tbAnimComponent* anim : {m_pAnim, m_lower, m_upper, m_muzzle})
        if (anim) anim->LockFrames();
    PlayMusic(kMachineSound_Music);
    FaceArenaCentre();
    SetGravity(0.0f);
    m_state.SetState(kState_Walk);
}

void ZidizoDovazuBoss::EnterMachineState(int32 s) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    m_beltVelocity = BeltVelocityFor(s);
    switch (s) {
        case kState_FightStart: EnterFightStart(); break;
        case kState_Walk:
            StartMachineSway();
            m_machineBase = GetPosition();
            if (m_upper) m_upper->PlaySequence("top", -1, -1.25f, true);
            if (m_lower) m_lower->PlaySequence("bottom", -1, 1.0f, true);
            StartFireRound(0.1f);
            SetVelocity(tbVector3());
            break;
        case kState_WindUp:
            if (m_upper) m_upper->SetSpeed(-4.0f);
            break;
        case kState_BackOff: Sound(kMachineSound_RearDrive); break;
        case kState_Barrage: m_missileTimer = 0.0f; break;
        case kState_Charge: SetPartsAttack(true); break;
        case kState_Return:
            if (camera) camera->AddShake(12.0f, 1.0f);
            SetPartsAttack(false);
            m_missileTimer = 0.01f;
            m_missileCount = 0;
            Sound(kMachineSound_WallSlam);
            break;
        case kState_DropIn: {
            for (tbAnimComponent* anim : {m_lower, m_upper}) {
                if (!anim) continue;
                anim->SetVisible(true);
                SetSpritePalette(anim, kMachinePalette);
            }
            if (camera) {
                m_bounds = CameraBoundsHere();
                camera->SetBoundsOverride(m_bounds);
                camera->SetUseBoundsOverride(true);
                m_arenaCenter = m_bounds.GetCenterRef();
            }
            DetachMachine(true);
            const tbVector3 at = GetPosition();
            m_machineDrop = tbVector3(m_bounds.GetMax().x - 12.8f, at.y + 25.6f, at.z);
            m_wreck.SetPosition(m_machineDrop);
            m_surprise.m_begin = 0.0f;
            m_surprise.m_change = 1.0f;
            m_surprise.Start(0, 0.75f);
            SetSpriteOffset(m_pAnim, tbVector3(0.0f, -HalfBodyHeight(), 1.0f));
            PlayMusic(kMachineSound_DropMusic);
            break;
        }
        case kState_Landing:
            if (camera) camera->AddShake(8.0f, 0.5f);
            Sound(kMachineSound_LargeLand);
            break;
        case kState_JumpIn: {
            Play("run", -1, 0.0f);
            const tbVector3 to(m_bounds.GetMax().x - 12.16f, GetPosition().y + 12.0f, GetPosition().z);
            SetGravity(kGravity);
            SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), to, kGravity, 0.0f, false));
            break;
        }
        case kState_Aboard: {
            DetachMachine(false);
            const f32 h = HalfBodyHeight();
            for (tbAnimComponent* anim : {m_pAnim, m_lower, m_upper, m_muzzle})
                SetSpriteOffset(anim, tbVector3(0.0f, -h, 2.0f));
            m_secondLife = false;
            if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(false);
            m_combat.SetHealthAndMax(PlayerUtil::IsCoop() ? kCoopHealth : kHealth);
            m_combat.SetDead(false);
            StandFacingArenaCentre(tbVector3(m_bounds.GetMax().x - 12.8f, GetPosition().y - 12.0f, GetPosition().z));
            Play("head");
            for (tbAnimComponent* anim : {m_pAnim, m_lower, m_upper})
                if (anim) anim->SetVisible(true);
            m_machinePhase = true;
            SetVelocity(tbVector3());
            m_state.SetState(kState_FightStart);
            break;
        }
        default: break;
    }
}

void ZidizoDovazuBoss::UpdateMachineState(int32 s, f32 dt, f32 t) {
    switch (s) {
        case kState_Walk: UpdateMachineWalk(dt); break;
        case kState_WindUp:
            SetVelocity(tbVector3());
            if (m_lower) m_lower->SetSpeed(0.0f);
            ShakeMachineParts(kMachineRevRumble, kMachineRevRumble, dt);
            if (t >= kMachineWindUpTime) m_state.SetState(kState_BackOff);
            break;
        case kState_BackOff: {
            if (m_lower) m_lower->SetSpeed(-kMachineTreadSpeed);
            ShakeMachineParts(kMachineRollRumble, kMachineRollKnightRumble, dt);
            const f32 goal = m_bounds.GetMax().x - kMachineBackOffMargin;
            const f32 x = std::fmin(goal, GetPosition().x + kMachineBackOffSpeed * dt);
            MoveMachineTo(tbVector3(x, m_machineBase.y, m_machineBase.z), dt);
            if (x >= goal) m_state.SetState(kState_Barrage);
            break;
        }
        case kState_Barrage:
            SetVelocity(tbVector3());
            FireMissileBurst(dt);
            if (m_lower) m_lower->SetSpeed(0.0f);
            ShakeMachineParts(kMachineRevRumble, kMachineRevRumble, dt);
            if (t >= kMachineBarrageTime) m_state.SetState(kState_Charge);
            break;
        case kState_Charge: {
            if (m_lower) m_lower->SetSpeed(kMachineTreadSpeed);
            ShakeMachineParts(kMachineRollRumble, kMachineRollKnightRumble, dt);
            const f32 goal = m_bounds.GetMin().x + kMachineChargeStop;
            const f32 x = std::fmax(goal, GetPosition().x - kMachineChargeSpeed * dt);
            MoveMachineTo(tbVector3(x, m_machineBase.y, m_machineBase.z), dt);
            if (x <= goal) m_state.SetState(kState_Return);
            break;
        }
        case kState_Return: UpdateMachineReturn(dt, t); break;
        case kState_DropIn: {
            m_surprise.Update(dt);
            const f32 k = m_surprise.m_value;
            const tbVector3 from = m_machineDrop;
            const tbVector3 to(from.x, from.y - kMachineDropFall - kMachineDropLand, from.z);
            m_wreck.SetPosition(from + (to - from) * k);
            if (m_surprise.IsDone()) m_state.SetState(kState_Landing);
            break;
        }
        case kState_Landing:
            if (t >= kMachineLandingTime) m_state.SetState(kState_JumpIn);
            break;
        case kState_JumpIn:
            if (GetVelocity().y <= 0.0f && t > 0.0f) m_state.SetState(kState_Aboard);
            break;
        default: break;
    }
}

void ZidizoDovazuBoss::UpdateMachineWalk(f32 dt) {
    const f32 before = m_swayOffset;
    UpdateMachineSway(dt);
    // The treads turn faster on a shorter sway.
    const f32 pace = 1.0f + 0.5f * (1.0f - (m_swayDuration - kMachineSwayShortest) / kMachineSwaySpread);
    if (m_lower) m_lower->SetSpeed(m_swayOffset > before ? pace : -pace);
    MoveMachineTo(tbVector3(m_machineBase.x - m_swayOffset, m_machineBase.y, m_machineBase.z), dt);
    ShakeMachineParts(kMachineRollRumble, kMachineRollKnightRumble, dt);
    FireMissileVolley(dt);
    if (m_round == 1) {
        FireCannonMissile(dt);
    } else if (m_roundDelay > 0.0f) {
        m_roundDelay -= dt;
    } else if (m_round == 2) {
        FireAlternatingCannon(dt);
    } else {
        FireCannonBall(dt);
    }
    const f32 health = m_combat.GetHealthFraction();
    if ((m_round == 1 && health < kMachineThresholdRound1) || (m_round == 2 && health < kMachineThresholdRound2)) {
        m_cannonTimer = kMachineWindUpCannonWait;
        m_cannonCount = 0;
        m_state.SetState(kState_WindUp);
    }
}

void ZidizoDovazuBoss::UpdateMachineReturn(f32 dt, f32 t) {
    ShakeMachineParts(kMachineRollRumble, kMachineRollKnightRumble, dt);
    if (t < kMachineReturnWait) {
        SetVelocity(tbVector3());
        if (m_lower) m_lower->SetSpeed(0.0f);
        return;
    }
    m_beltVelocity = BeltVelocityFor(kState_Return);
    if (m_upper) m_upper->SetSpeed(kMachineReturnUpperSpeed);
    if (m_lower) m_lower->SetSpeed(kMachineReturnTreadSpeed);
    FireMissileRain(dt);
    const f32 x = std::fmin(m_machineBase.x, GetPosition().x + kMachineReturnSpeed * dt);
    MoveMachineTo(tbVector3(x, m_machineBase.y, m_machineBase.z), dt);
    if (x >= m_machineBase.x) m_state.SetState(kState_Walk);
}

// --- The wreck ------------------------------------------------------------------------------

void ZidizoDovazuBoss::EnterMachineDestroyed() {
    m_combat.SetDead(true);
    DetachMachine(true);
    SetSpriteOffset(m_pAnim, tbVector3(0.0f, -HalfBodyHeight(), 1.0f));
    const tbVector3 at = GetPosition() + tbVector3(-1.0f * FacingSign(), 11.0f, 0.0f);
    SetPosition(at);
    if (m_pBody) m_pBody->SetPosition(at);
    m_machineDestroyed = true;
    for (tbPhysicsComponentBox2D* box : {m_hull, m_platform})
        if (box) box->SetCollisionFilter(0, 0);
    SetPartsAttack(false);
    m_beltVelocity = tbVector3();
    m_visualTimer = 0.0f;
    const bool strong = GetEssence() && g_saveSlot.uPlayerType == kPlayerType_Devove;
    StartExplodingDeath(
        {strong ? 1.0f : 2.0f, 5.0f, ExplodingDeath::kDrop_Nothing, 8.0f, 6.0f, strong ? 50.0f : 25.0f, 0.3f});
}

void ZidizoDovazuBoss::StartCrumble(int32 width, int32 rows, Crumble* crumble) {
    crumble->widths.assign(size_t(std::max(0, rows)), width);
    crumble->starts.resize(size_t(std::max(0, rows)));
    for (int32 row = 0; row < rows; ++row) {
        f32 start = (1.0f - f32(row) / f32(rows)) * 0.4f;
        start = row % 5 == 0 ? start * 0.5f : start + 0.2f * tbRandom::UnitF();
        crumble->starts[size_t(row)] = start;
    }
    crumble->elapsed = 0.0f;
    crumble->step = 0.0f;
}

void ZidizoDovazuBoss::CrumbleStep(uint8* pixels, int32 pitch, int32 bpp, Crumble* crumble) {
    const int32 rows = int32(crumble->widths.size());
    for (int32 row = 0; row < rows; ++row) {
        if (crumble->starts[size_t(row)] >= crumble->elapsed) continue;
        const f32 late = 1.0f - f32(row) / f32(rows);
        const int32 shrink = late < 0.25f ? 48 : (late < 0.5f ? 24 : 12);
        int32& width = crumble->widths[size_t(row)];
        // A row that has crumbled away stays at 0: nothing before it is ever written.
        width = std::max(0, width - shrink);
        if (!pixels) continue;
        uint8* line = pixels + size_t(row) * size_t(pitch);
        const int32 from = width * bpp;
        if (from < pitch) std::memset(line + from, 0, size_t(pitch - from));
    }
}

void ZidizoDovazuBoss::UpdateDisintegration(f32 dt) {
    for (int32 part = 0; part < 2; ++part) {
        tbAnimComponent* anim = part == 0 ? m_upper : m_lower;
        if (!anim) continue;
        Crumble& crumble = m_crumble[part];
        if (!crumble.switched) {
            crumble.switched = true;
            anim->SetAnimResource(part == 0 ? kMachineTopFrames : kMachineBottomFrames);
            anim->PlaySequence(part == 0 ? "top" : "bottom", -1, 1.0f, true);
            anim->Update(0.0f);
        }
        SetSpritePalette(anim, kMachineWreckPalette);
        anim->GetRenderObject().m_paletteCyclePhase += 10.0f * dt;
        tbTexture* texture = anim->GetRenderObject().m_texture;
        uint8* pixels = texture ? texture->GetWritableData() : nullptr;
        if (!pixels) continue;
        if (crumble.widths.empty()) StartCrumble(texture->GetWidth(), texture->GetHeight(), &crumble);
        crumble.elapsed += dt;
        crumble.step -= dt;
        if (crumble.step > 0.0f) continue;
        crumble.step = kMachineCrumbleStep;
        const int32 bpp = tbTexture::GetBytesPerPixel(texture->GetFormat());
        const int32 pitch = texture->GetPitch() > 0 ? texture->GetPitch() : texture->GetWidth() * bpp;
        CrumbleStep(pixels, pitch, bpp, &crumble);
        texture->UploadAll();
        texture->RenewId();
    }
}

void ZidizoDovazuBoss::UpdateDeathVisuals(f32 dt) {
    if (!m_deathFlash.IsActive()) return;
    if (g_saveSlot.uPlayerType == kPlayerType_Devedid) {
        // The reaper's wreck crumbles away row by row.
        UpdateDisintegration(dt);
        return;
    }
    m_visualTimer -= dt;
    // A new flash colour is taken up at once.
    const bool flashing = g_saveSlot.uPlayerType != kPlayerType_Devove;
    if (m_visualTimer > 0.0f && !(flashing && m_deathFlash.GetColor() != m_wreckFlash)) return;
    if (g_saveSlot.uPlayerType == kPlayerType_Devove) {
        m_visualTimer = kMachineVisualStep;
        m_visualRow += 1.0f;
        for (tbAnimComponent* anim : {m_lower, m_upper, m_muzzle}) {
            if (!anim) continue;
            SetSpritePalette(anim, kMachineWreckPalette);
            anim->GetRenderObject().m_paletteCyclePhase = anim == m_lower ? m_visualRow : m_visualRow + 1.0f;
        }
        return;
    }
    m_visualTimer = kMachineFlashStep;
    UpdateWreckPalette();
}

void ZidizoDovazuBoss::BuildWreckPalette(uint32 flash, const uint32* base, int32 baseCount,
                                         uint32 out[kWreckPaletteSize]) {
    for (int32 i = 0; i < kWreckPaletteSize; ++i) out[i] = (i >= 1 && i < 15) ? flash : 0u;
    // Two entries show through in the machine's own colours.
    for (int32 k = 0; k < 2; ++k) {
        const int32 i = int32(tbRandom::Next() % 15u);
        if (i >= 1) out[i] = (base && i < baseCount) ? base[i] : 0u;
    }
    out[8] = flash ^ 0x00FFFFFFu;
}

void ZidizoDovazuBoss::UpdateWreckPalette() {
    if (!tbRenderDevice::Exists()) return;
    const uint32 flash = m_deathFlash.GetColor();
    const tbTexture* own =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kMachinePalette, true) : nullptr;
    const bool rgba = own && own->GetData() && own->GetFormat() == tbTexture::kFormat_RGBA8888;
    const auto* base = rgba ? reinterpret_cast<const uint32*>(own->GetData()) : nullptr;
    uint32 colours[kWreckPaletteSize];
    BuildWreckPalette(flash, base, rgba ? own->GetWidth() : 0, colours);
    auto* palette = new tbTexture();
    palette->CreateFromPixels(colours, kWreckPaletteSize, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    palette->SetPaletteLength(15.0f);
    ReleaseWreckPalette();
    m_wreckPalette = palette;
    m_wreckFlash = flash;
    for (tbAnimComponent* anim : {m_lower, m_upper, m_muzzle})
        if (anim) anim->SetOverridePalette(palette);
}

void ZidizoDovazuBoss::ReleaseWreckPalette() {
    if (!m_wreckPalette) return;
    for (tbAnimComponent* anim : {m_lower, m_upper, m_muzzle})
        if (anim && anim->GetOverridePalette() == m_wreckPalette) anim->SetOverridePalette(nullptr);
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->QueueFree(m_wreckPalette);
    } else {
        delete m_wreckPalette;
    }
    m_wreckPalette = nullptr;
}

void ZidizoDovazuBoss::RemoveMachineParts() {
    ReleaseWreckPalette();
    for (tbAnimComponent** anim : {&m_lower, &m_upper, &m_muzzle}) {
        if (!*anim) continue;
        (*anim)->SetVisible(false);
        (*anim)->SetSpeed(0.0f);
        RemoveComponent(*anim);
        delete *anim;
        *anim = nullptr;
    }
    m_lowerCore.SetAnimation(nullptr);
    m_upperCore.SetAnimation(nullptr);
    for (Crumble& crumble : m_crumble) crumble = Crumble();
}
