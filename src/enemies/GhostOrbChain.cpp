#include "enemies/GhostOrbChain.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "enemies/Projectile.h"
#include "math/tbMathUtil.h"
#include "pickups/PickupUtil.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kHang = 1.5f * kPi;
constexpr f32 kGhostOrbChainTile = 1.6f, kGhostOrbChainHalfTile = 0.8f, kGhostOrbChainLinkSpacing = 0.6f;
constexpr f32 kGhostOrbChainDefaultHeight = 3.0f, kGhostOrbChainDefaultWidth = 5.0f, kGhostOrbChainWidthScale = 0.8f;
constexpr f32 kRestMargin = 0.35f * kPi;
constexpr f32 kGhostOrbChainSpriteZ = 3.0f, kGhostOrbChainLinkDepth = 3.1f, kGhostOrbChainBaseFront = -0.5f;
constexpr int32 kGhostOrbChainPathTurnsAround = 2;
constexpr f32 kGhostOrbChainPhasedOutTime = 1.0f, kGhostOrbChainBlinkPeriod = 1.0f / 60.0f;
constexpr f32 kBounceKeep = -0.6f, kStopSpeed = 0.1f, kRestSpeed = 0.001f, kLimitSpeed = 20.0f;
constexpr f32 kMinFactor = 0.3f;
constexpr int32 kMaxBounces = 5;
constexpr f32 kGhostOrbChainShake = 3.5f, kGhostOrbChainShakeTime = 0.4f;
constexpr f32 kGhostOrbChainWaveSpeed = 27.0f, kGhostOrbChainWaveStart = 0.6f;
constexpr uint64 kGhostOrbChainHitFlag_FromOrigin = 0x2;

/// Attack types that knock the orb; type 1 only from a player.
constexpr int32 kKnockTypes[] = {5, 19, 20, 26, 27, 33};
constexpr int32 kGhostOrbChainAttack_Sword = 1, kGhostOrbChainAttack_ChargeA = 34, kGhostOrbChainAttack_ChargeB = 35,
                kGhostOrbChainAttack_Thrust = 4, kGhostOrbChainAttack_KingThrust = 40;

ProjectileParams WaveParams() {
    ProjectileParams p;
    p.anbPath = GhostOrbChain::kWaveBundle;
    p.animName = "Default";
    p.palette = -1;
    p.attackMask = 2;
    p.collisionCategory = 0;
    p.collisionMask = 0;
    p.size = tbVector3(0.2f, 0.2f, 0.0f);
    p.hitSound = -1;
    p.lifetime = 0.2f;
    p.flags = Projectile::kFlag_SilentEnd | Projectile::kFlag_Front;
    p.endFlags = 0;
    p.attack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 1.0f, 0x8000, nullptr, 0.0f};
    return p;
}

}  // namespace

int32 GhostOrbChain::LinkCountFor(f32 height) {
    const int32 count =
        int32(std::trunc((height * kGhostOrbChainTile - kGhostOrbChainTile) / kGhostOrbChainLinkSpacing)) + 1;
    return std::clamp(count, 0, kMaxLinks - 1);
}

GhostOrbChain::GhostOrbChain(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kOrbState_Hanging);
    SetCullMode(kCull_OnAreaChange);
    m_swingMargin = kRestMargin;
    f32 height = kGhostOrbChainDefaultHeight, width = kGhostOrbChainDefaultWidth;
    if (spawnPoint) {
        m_bossPath = spawnPoint->HasProperty("BOSS");
        height = spawnPoint->GetPropertyFloat("HEIGHT", kGhostOrbChainDefaultHeight);
        width = spawnPoint->GetPropertyFloat("WIDTH", kGhostOrbChainDefaultWidth);
        m_halfTile = spawnPoint->HasProperty("HALFTILE");
        m_chainBack = spawnPoint->HasProperty("CHAIN_BACK");
    }
    m_anim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGhostOrbChainSpriteZ));
    m_anim->PlaySequence("idleTethered", -1, 1.0f);
    m_combat.Init(env, m_anim, 1.0f, 4, 0x400);
    m_combat.SetOwnerEntity(this);
    SetPosition(position + tbVector3(0.0f, kGhostOrbChainTile, 0.0f));
    tbVector3 pathOffset;
    if (m_halfTile) pathOffset.x += kGhostOrbChainHalfTile;
    if (m_anim->HasNode("half_x")) pathOffset.x -= kGhostOrbChainHalfTile;
    if (scale.x < 0.0f) FaceLeft();
    AddComponent(&m_state, false);
    AddComponent(&m_combat, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    m_chainLength = height * kGhostOrbChainTile;
    m_swingWidth = width * kGhostOrbChainWidthScale;
    const int32 unclamped = int32(std::trunc((m_chainLength - kGhostOrbChainTile) / kGhostOrbChainLinkSpacing)) + 1;
    m_linkCount = LinkCountFor(height);
    if (m_linkCount != unclamped) {
        // Beyond these heights the chain would need more links than the orb holds, or fewer than none.
        tbLog("GhostOrbChain: \"HEIGHT\" %g needs %d links; %d are hung\n", double(height), unclamped, m_linkCount);
    }
    for (int32 i = 0; i <= m_linkCount; ++i) {
        tbAnimComponent* link = PickupUtil::AddSprite(this, kBundle, tbVector3());
        link->SetFollowTarget(nullptr, 0);
        link->PlaySequence(i == m_linkCount ? "chainBase" : "chain", -1, 1.0f);
        m_links[i] = link;
    }
    if (spawnPoint) {
        EntitySplineParams params;
        params.m_loopMode = kGhostOrbChainPathTurnsAround;
        params.m_offset = pathOffset;
        m_path = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_path && m_bossPath && HasPath()) {
            m_path->Update(0.0f);
            if (tbSplineComponent* mover = m_path->GetMover()) mover->SetPaused(true);
        }
    }
    m_home = GetPosition();
    m_anchor = m_home + tbVector3(0.0f, m_chainLength, 0.0f);
    m_swingHeight = m_swingWidth * 0.5f;
    m_swingAngle = kHang;
    SwingStep(0.0f);
}

GhostOrbChain::~GhostOrbChain() {
    delete m_path;
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

bool GhostOrbChain::HasPath() const { return m_path && m_path->GetSpline(); }

bool GhostOrbChain::IsPathPaused() const {
    const tbSplineComponent* mover = m_path ? m_path->GetMover() : nullptr;
    return mover && mover->IsPaused();
}

void GhostOrbChain::OffsetStoredPositions(const tbVector3& offset) {
    m_home = m_home + offset;
    m_anchor = m_anchor + offset;
    if (tbSplineComponent* mover = m_path ? m_path->GetMover() : nullptr) mover->SetOffset(mover->GetOffset() + offset);
}

void GhostOrbChain::SetPathSpeed(f32 value) {
    if (!HasPath()) return;
    tbSplineComponent* mover = m_path->GetMover();
    mover->SetPaused(false);
    mover->SetTimeScale(value);
}

uint32 GhostOrbChain::GetHitFlags(const AttackData& attack) {
    if (!m_hittable || m_state.GetState() == kOrbState_PhasedOut) return 0;
    const int32 type = attack.GetType();
    for (int32 knock : kKnockTypes) {
        if (type == knock) return kAnswer_Knock;
    }
    if (type == kGhostOrbChainAttack_Sword && attack.IsFromPlayer()) return kAnswer_Knock;
    if (type == kGhostOrbChainAttack_ChargeA || type == kGhostOrbChainAttack_ChargeB) return kAnswer_Charge;
    if (type == kGhostOrbChainAttack_Thrust || type == kGhostOrbChainAttack_KingThrust) return kAnswer_Thrust;
    return 0;
}

void GhostOrbChain::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void GhostOrbChain::OnDamaged(const AttackData& attack) {
    m_hitPlayer = attack.GetPlayerIndex();
    const bool fromOrigin = attack.HasFlags(uint32(kGhostOrbChainHitFlag_FromOrigin));
    const bool left = fromOrigin ? attack.GetOrigin().x < GetPosition().x : attack.GetKnockbackDir().x > 0.0f;
    m_swingDir = left ? -1.0f : 1.0f;
    m_swingSpeed = attack.GetType() == kGhostOrbChainAttack_ChargeA ? kChargeHitSpeed : kHitSpeed;
    m_swingMargin = kPi * 0.5f;
    m_bounces = 0;
    m_swingFactor = 0.0f;
    m_state.SetState(kOrbState_PhasedOut, true);
}

void GhostOrbChain::Burst() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
        camera->AddShake(kGhostOrbChainShake, kGhostOrbChainShakeTime);
    PickupUtil::PlaySound(m_sound, kSound_Burst, -1.0f);
    if (!GetEnv()) return;
    struct Ray {
        f32 x, y, angle;
    };
    const Ray rays[] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, kPi * 0.5f}, {0.0f, -1.0f, -kPi * 0.5f}};
    const ProjectileParams params = WaveParams();
    for (const Ray& ray : rays) {
        const tbVector3 dir(ray.x, ray.y, 0.0f);
        auto* wave = new Projectile(GetEnv(), GetPosition() + dir * kGhostOrbChainWaveStart,
                                    dir * kGhostOrbChainWaveSpeed, params);
        wave->GetCombat().SetAttackPlayerIndex(m_hitPlayer);
        if (ray.angle != 0.0f) wave->SetRotation(ray.angle);
        GetEnv()->AddActor(wave);
    }
}

void GhostOrbChain::OnEnterState() {
    if (m_state.GetState() == kOrbState_Hanging) {
        m_anim->PlaySequence("idleTethered", -1, 1.0f);
        return;
    }
    m_blinkTime = 0.0f;
    PickupUtil::PlaySound(m_sound, kSound_Hit, -1.0f);
    Burst();
    m_anim->PlaySequence("phaseOutIntro", 1, 1.0f, true);
}

void GhostOrbChain::ShowAll(bool orbVisible) {
    m_anim->SetVisible(orbVisible);
    for (int32 i = 0; i <= m_linkCount; ++i) m_links[i]->SetVisible(orbVisible);
}

void GhostOrbChain::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_state.GetState() != kOrbState_PhasedOut) {
        ShowAll(true);
    } else {
        m_blinkTime -= dt;
        if (m_blinkTime <= 0.0f) {
            m_blinkTime = kGhostOrbChainBlinkPeriod;
            m_anim->ToggleVisible();
            const bool links = !m_anim->IsVisible();
            for (int32 i = 0; i <= m_linkCount; ++i) m_links[i]->SetVisible(links);
        }
        if (m_anim->HasFinished("phaseOutIntro")) m_anim->PlaySequence("phaseOutIdle", -1, 1.0f);
        if (m_state.GetTimeInState() > kGhostOrbChainPhasedOutTime) {
            ShowAll(true);
            m_state.SetState(kOrbState_Hanging);
        }
    }
    if (HasPath()) {
        const tbVector3 before = GetPosition();
        m_path->Update(GetDeltaTime());
        const tbVector3 moved = GetPosition() - before;
        m_home = m_home + moved;
        m_anchor = m_anchor + moved;
        SetPosition(before);
    }
    SwingStep(GetDeltaTime());
}

void GhostOrbChain::SwingStep(f32 dt) {
    const tbVector3 offset(std::cos(m_swingAngle) * m_swingWidth, (std::sin(m_swingAngle) + 1.0f) * m_swingHeight,
                           0.0f);
    const f32 step = m_swingSpeed * m_swingDir * dt;
    m_swingAngle += step;
    const f32 lower = kPi + m_swingMargin, upper = 2.0f * kPi - m_swingMargin;
    const bool below = m_swingAngle < lower && step<0.0f, above = m_swingAngle> upper && step > 0.0f;
    if (below || above) {
        m_swingAngle = below ? lower : upper;
        m_swingSpeed *= kBounceKeep;
        if (std::fabs(m_swingSpeed) < kStopSpeed) m_swingSpeed = 0.0f;
        const f32 slow = 1.0f - std::fabs(m_swingSpeed) / kLimitSpeed;
        const f32 f = std::clamp(slow * slow, kMinFactor, 1.0f);
        m_bounces = std::min(m_bounces + 1, kMaxBounces);
        m_swingFactor = f;
        m_swingMargin = f * kPi * 0.5f;
    }
    if (std::fabs(m_swingSpeed) < kRestSpeed) m_swingAngle = kHang;
    const tbVector3 target = m_home + offset;
    if (dt == 0.0f) {
        SetPosition(target);
    } else {
        MoveByVelocity((target - GetPosition()) * (1.0f / dt));
    }
    PlaceChain();
}

void GhostOrbChain::PlaceChain() {
    const tbVector3 node = m_anim->HasNode("link_pos") ? m_anim->GetNodePosition("link_pos") : tbVector3();
    const tbVector3 a = GetPosition() + m_anim->GetOffset() + node;
    for (int32 i = 0; i < m_linkCount; ++i) {
        const f32 along = m_linkCount > 1 ? f32(i) / f32(m_linkCount - 1) : 0.0f;
        tbVector3 p = a + (m_anchor - a) * along;
        p.z = kGhostOrbChainLinkDepth;
        m_links[i]->SetPosition(p);
    }
    tbVector3 base = m_anchor;
    base.z = m_chainBack ? m_anchor.z + kGhostOrbChainLinkDepth : m_anchor.z + kGhostOrbChainBaseFront;
    m_links[m_linkCount]->SetPosition(base);
}
