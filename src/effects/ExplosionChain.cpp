#include "effects/ExplosionChain.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/EffectHooks.h"
#include "effects/Explosion.h"
#include "effects/ProjectileTracker.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef ExplosionChain::kChainAttack = {1.0f, 100.0f, {0.25f, 0.75f, 0.0f}, 0, 20, 0.0f, 1.0f, 0x802};
const AttackDef ExplosionChain::kChainAttackBattle = {1.0f, 24.0f, {0.6f, 1.28f, 0.0f}, 7, 60, 0.5333f, 1.0f, 0x802};
const AttackDef ExplosionChain::kChainProjectileAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 7, 2, 0.0f, 1.0f, 0x2000};
const AttackDef ExplosionChain::kChainProjectileAttackBattle = {1.0f, 24.0f, {0.6f, 1.28f, 0.0f}, 7, 60, 0.5333f,
                                                                1.0f, 0x2000};

std::vector<tbVector3> ExplosionChain::s_recent;

namespace {

constexpr const char* kExplosionChainBundle = "playerDevove/component.anb";
constexpr const char* kChainNode = "chain";
constexpr const char* kStage1 = "component1";
constexpr const char* kStage2 = "component2";
constexpr const char* kExplosionChainShrink = "componentShrink";
constexpr const char* kCore = "component3core";
constexpr uint32 kExplosionChainFollowAll = 15;
constexpr uint32 kExplosionChainAttackMask = 30;

constexpr int32 kSound_Stage = 561;
constexpr int32 kSound_Core = 560;
constexpr int32 kSound_WindowClosed = 562;

constexpr f32 kExplosionChainReach = 1.6f;
constexpr f32 kReachStage2 = 2.8f;
constexpr f32 kSelfAdvanceStep = 1.0f / 12.0f;
constexpr f32 kCoreLinger = 0.25f;
constexpr uint32 kCoreHitFlag = 0x400;
constexpr int32 kSearch = 5;

struct ExplosionChainShake {
    f32 magnitude, seconds;
};
constexpr ExplosionChainShake kShakeStage1 = {2.0f, 14.0f / 60.0f};
constexpr ExplosionChainShake kShakeStage2 = {3.0f, 14.0f / 60.0f};
constexpr ExplosionChainShake kShakeCore = {5.5f, 0.3f};

// The core blast's projectiles: one per axis direction, the up and down ones turned.
struct Shot {
    f32 x, y, rotation;
};
constexpr Shot kShots[] = {
    {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.5707963f}, {0.0f, -1.0f, -1.5707963f}};
constexpr f32 kExplosionChainShotSpeed = 27.0f;
constexpr f32 kShotRaise = 0.1f;
constexpr uint32 kShotMask = 6;
constexpr f32 kShotLife = 0.6f;
constexpr f32 kShotLifeBattle = 0.2f;

constexpr int32 kEllipseType = 10;
constexpr int32 kEllipseTypeBattle = 34;

}  // namespace

ExplosionChain::ExplosionChain(tbEnv* env, const tbVector3& position, int32 playerIndex, bool battle)
    : tbActor(env, nullptr), m_combat(this), m_battle(battle) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    if (s_recent.size() >= kRecentCount) s_recent.erase(s_recent.begin());
    s_recent.push_back(position);
    m_pAnim = new tbAnimComponent(&passWorld);
    const bool loaded = AnimEffect::LoadBundle(m_pAnim, kExplosionChainBundle);
    if (loaded && m_pAnim->HasSequence(kStage1)) {
        m_pAnim->PlaySequence(kStage1, 1, 1.0f, false);
    } else {
        m_pAnim->SetLoopCount(0);
    }
    m_pAnim->SetFollowTarget(&GetTransform(), kExplosionChainFollowAll);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, m_baseZOffset));
    m_pAnim->SetPosition(position);
    AddComponent(m_pAnim, true);
    m_combat.Init(env, m_pAnim, 0.0f, 0, kExplosionChainAttackMask);
    m_combat.SetAttack(m_battle ? kChainAttackBattle : kChainAttack);
    m_combat.GetAttackData().SetPlayerIndex(playerIndex);
    m_combat.GetAttackData().SetAttacker(this);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    SetPosition(position);
    AddComponent(&m_sound, false);
    PlaySound(kSound_Stage);
    Shake(kShakeStage1.magnitude, kShakeStage1.seconds);
}

ExplosionChain::~ExplosionChain() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_combat);
}

bool ExplosionChain::IsVersus() const { return Explosion::IsBattleScreen(GetEnv()); }

void ExplosionChain::PlaySound(int32 event) {
    m_played.push_back(event);
    Explosion::PlayEvent(m_sound, event);
}

void ExplosionChain::Shake(f32 magnitude, f32 seconds) {
    if (IsVersus()) return;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void ExplosionChain::FreshAttack() {
    // A fresh attack id: targets struck by the earlier stage can be struck again.
    const int32 player = m_combat.GetAttackData().GetPlayerIndex();
    m_combat.SetAttack(m_battle ? kChainAttackBattle : kChainAttack);
    m_combat.GetAttackData().SetPlayerIndex(player);
    m_combat.GetAttackData().SetAttacker(this);
}

void ExplosionChain::Advance() {
    PlaySound(kSound_Stage);
    ++m_stage;
    if (m_stage == 2) {
        m_pAnim->PlaySequence(kStage2, 1, 1.0f, true);
        FreshAttack();
        Shake(kShakeStage2.magnitude, kShakeStage2.seconds);
    } else if (m_stage == kCoreStage) {
        m_pAnim->PlaySequence(kExplosionChainShrink, 1, 1.0f, true);
        FreshAttack();
    }
}

bool ExplosionChain::IsInChainRange(const tbVector3& point) const {
    if (!m_pAnim || !m_pAnim->HasNode(kChainNode)) return false;
    const f32 reach = m_stage == 2 ? kReachStage2 : kExplosionChainReach;
    const tbVector3 d = point - GetPosition();
    return d.x * d.x + d.y * d.y + d.z * d.z < reach * reach;
}

bool ExplosionChain::LinkToNeighbour() {
    tbActor* found[kSearch] = {};
    const uint32 n = GetEnv()->FindActorsByType(kSearch, found, kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        auto* other = static_cast<ExplosionChain*>(found[i]);
        if (other == this || other->IsDestroyPending()) continue;
        if (!other->IsInChainRange(GetPosition())) continue;
        other->Advance();
        return true;
    }
    return false;
}

void ExplosionChain::EnableSelfAdvance() {
    m_selfAdvance = true;
    m_autoTimer = 0.0f;
}

void ExplosionChain::SetKnockbackX(f32 x) {
    m_combat.SetFollowFacing(false);
    m_combat.GetAttackData().SetKnockbackDir(tbVector3(x, 0.0f, 0.0f));
}

void ExplosionChain::SetTracker(tbActor* owner, ProjectileTracker* tracker) {
    m_trackerOwner.Set(owner);
    m_pTracker = tracker;
}

void ExplosionChain::OnBattleOver() {
    if (!IsVersus()) return;
    AnimEffect* puff = new AnimEffect(GetEnv(), GetPosition(), 0, false);
    puff->SetFlag(kFlag_UnscaledTime);
    GetEnv()->AddActor(puff);
    SetFlag(kFlag_DestroyPending);
}

void ExplosionChain::Update(float dt) {
    Explosion::ApplyVersusOutline(GetEnv(), m_pAnim, m_combat, 0);
    if (m_pAnim->HasNode(kChainNode)) {
        m_chainWindow = 1;
        if (LinkToNeighbour()) SetFlag(kFlag_DestroyPending);
        if (m_selfAdvance) {
            m_autoTimer += dt;
            if (m_autoTimer >= kSelfAdvanceStep) {
                Advance();
                m_autoTimer = 0.0f;
            }
        }
    } else if (m_chainWindow == 1) {
        m_chainWindow = 2;
        PlaySound(kSound_WindowClosed);
    }
    if (m_pAnim->GetLoopsRemaining() == 0) {
        if (m_pAnim->IsPlaying(kExplosionChainShrink)) {
            FireCore();
        } else if (m_linger > 0.0f) {
            m_pAnim->SetVisible(false);
            m_combat.SetAttackEnabled(false);
            m_linger -= dt;
            if (m_linger <= 0.0f) SetFlag(kFlag_DestroyPending);
        } else {
            SetFlag(kFlag_DestroyPending);
        }
    }
    tbActor::Update(dt);
}

void ExplosionChain::FireCore() {
    m_coreFired = true;
    PlaySound(kSound_Core);
    if (m_pAnim->HasSequence(kCore)) m_pAnim->PlaySequence(kCore, 1, 1.0f, true);
    FreshAttack();
    m_combat.GetAttackData().AddFlags(kCoreHitFlag);
    Shake(kShakeCore.magnitude, kShakeCore.seconds);
    FireProjectiles();
    m_linger = kCoreLinger;
    const bool versus = IsVersus();
    const f32 zOffset = m_pAnim->GetOffset().z - m_baseZOffset;
    ExplosionPatternDef ellipse(GetEnv(), GetPosition(), versus ? kEllipseTypeBattle : kEllipseType);
    ellipse.attackId = m_combat.GetAttackData().GetId();
    ellipse.zOffset = zOffset;
    ellipse.depthBias = m_pAnim->GetRenderObject().m_drawDepth;
    ellipse.playerIndex = m_combat.GetAttackData().GetPlayerIndex();
    ellipse.ignoreTimeScale = versus && HasFlag(kFlag_UnscaledTime);
    ellipse.maskOverride = versus ? int32(m_combat.GetAttackMask()) : -1;
    Explosion::SpawnEllipse(ellipse);
}

void ExplosionChain::FireProjectiles() {
    EffectHooks& hooks = EffectHooks::Get();
    if (!hooks.spawnChainProjectile) {
        static bool s_told = false;
        tbLogOnce(s_told, "ExplosionChain: no projectile maker is installed; the core blast fires none\n");
        return;
    }
    // A tracker whose owner is gone takes nothing, and neither does a chain without one.
    ProjectileTracker* tracker = m_trackerOwner.Get() ? m_pTracker : nullptr;
    const bool versus = IsVersus();
    AttackDef attack = versus ? kChainProjectileAttackBattle : kChainProjectileAttack;
    attack.m_knockbackDir.x = 1.0f;
    const uint32 mask = kShotMask | (versus ? m_combat.GetAttackMask() : 0u);
    const AttackData& own = m_combat.GetAttackData();
    EffectHooks::ChainShot chain;
    chain.attackMask = mask;
    chain.lifetime = versus ? kShotLifeBattle : kShotLife;
    chain.attack = &attack;
    chain.attackId = own.GetId();
    chain.playerIndex = own.GetPlayerIndex();
    chain.zOffset = m_pAnim->GetOffset().z - m_baseZOffset;
    chain.depthBias = m_pAnim->GetRenderObject().m_drawDepth;
    for (const Shot& shot : kShots) {
        const tbVector3 direction(shot.x, shot.y, 0.0f);
        chain.position = GetPosition() + tbVector3(0.0f, kShotRaise, 0.0f) + direction;
        chain.velocity = direction * kExplosionChainShotSpeed;
        chain.rotation = shot.rotation;
        tbActor* projectile = hooks.spawnChainProjectile(GetEnv(), chain);
        if (projectile && tracker) tracker->Add(projectile);
    }
}
