#include "objects/Bimben.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kBimbenSpriteOffset(0.0f, 0.0f, -0.6f);
constexpr f32 kBimbenTile = 1.6f;
constexpr f32 kChainShort = 0.5f;
constexpr f32 kLinkStep = 0.8f;
constexpr f32 kLinkBehind = 0.5f;
constexpr uint32 kBimbenDefenseMask = 4;
constexpr uint32 kBimbenAttackMask = 4;
constexpr f32 kBimbenCrushTimeout = 0.4f;
constexpr f32 kLinkFling = 5.0f, kLinkFlingDepth = 4.0f;
constexpr f32 kFarReach = 1.92f;
constexpr uint32 kBimbenPersistGoneForVisit = 1;
constexpr AttackDef kBimbenCrushAttack = {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, 0.0f, 0, nullptr, 0.0f};
constexpr AttackDef kBattleCrushAttack = {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, 0.0f, 0, nullptr, 0.0f};

bool BimbenIsKing() { return LevelObjectUtil::GetHeroType() == kPlayerType_Zova; }

}  // namespace

int32 Bimben::CountLinksPerChain(f32 chainLength) {
    const int32 n = int32((chainLength - kBimbenTile) / kLinkStep);
    // A short chain gives none (a negative count would ask for fewer than no anims), a long one
    // no more than the anims there are.
    return n < 0 ? 0 : (n > kMaxLinksPerChain ? kMaxLinksPerChain : n);
}

f32 Bimben::LinkFraction(int32 i, int32 n) {
    // A single link hangs at the chain's top end.
    if (n <= 1) return 1.0f;
    return f32(i) / f32(n - 1);
}

Bimben::Bimben(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    TB_ASSERT(spawnPoint, "pSpawnPoint");
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kBimbenSpriteOffset);
    m_pAnim->PlaySequence("Default", -1, 1.0f, false);
    m_pBody = PlatformUtil::AttachAnimBody(this, m_pAnim, position, PlatformUtil::kCategory_Moving, 0, "Bimben");

    const f32 height = spawnPoint ? spawnPoint->GetPropertyFloat("HEIGHT", kDefaultHeight) : kDefaultHeight;
    const f32 chain = height * kBimbenTile - kChainShort;
    m_linkCount = CountLinksPerChain(chain);
    m_linkAnims = m_linkCount > 0 ? 2 * m_linkCount + 1 : 0;
    for (int32 i = 0; i < m_linkAnims; ++i) {
        m_links[i] = LevelObjectUtil::AddSprite(this, kBundle, kBimbenSpriteOffset);
        m_links[i]->PlaySequence("chain", -1, 1.0f, false);
    }
    m_anchor = GetPosition();
    m_pivot = m_anchor + tbVector3(0.0f, chain, 0.0f);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kBimbenDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    const bool battle = LevelObjectUtil::IsBattleScreen(env);
    m_combat->SetAttack(battle ? kBattleCrushAttack : kBimbenCrushAttack);
    m_combat->SetFollowFacing(false);
    m_combat->SetAttackMask(kBimbenAttackMask);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->GetAttackData().SetTimeout(kBimbenCrushTimeout);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (battle) {
        const gkEnvBattle* manager = LevelObjectUtil::GetBattleManager(env);
        if (manager && manager->IsNoHazards()) {
            if (spawnPoint) spawnPoint->SetPersistMode(kBimbenPersistGoneForVisit);
            SetFlag(kFlag_DestroyPending);
        }
    }
    LayOutChains();
    m_state.SetState(kState_Sway);
}

Bimben::~Bimben() { RemoveComponent(&m_state); }

uint32 Bimben::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (!BimbenIsKing() || m_state.GetState() != kState_Fall || (type != 34 && type != 35)) return 0;
    const f32 x = GetPosition().x;
    if (const tbActor* attacker = attack.GetAttacker()) {
        const f32 side = attacker->GetPosition().x - x;
        const tbActorBody* body = attacker->GetActorBody();
        const tbPhysicsComponentBox2D* physics = body ? static_cast<const tbPhysicsComponentBox2D*>(body) : nullptr;
        const f32 vx = LevelObjectUtil::GetBodyVelocity(physics).x;
        if ((side > 0.0f && vx > 0.0f) || (side < 0.0f && vx < 0.0f)) return 0;
    }
    return std::fabs(x - attack.GetOrigin().x) >= kFarReach ? 5 : 0;
}

void Bimben::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void Bimben::StartSwing(f32 angularSpeed, int32 bounces) {
    m_angularSpeed = angularSpeed;
    m_bounces = bounces;
    m_swingFlag = 0;
    m_state.SetState(kState_Swing);
}

void Bimben::StartSway() {
    m_swayStart = kPi;
    m_swayEnd = 2.0f * kPi;
    m_amplitude = 1.0f;
    m_sway.m_begin = 0.0f;
    m_sway.m_change = 1.0f;
    m_sway.Start(kSwayCurve, kSwayTime);
    m_sway.m_progress = tbRandom::Range(0.0f, 1.0f);
}

void Bimben::FollowAngle(f32 dt) {
    // The swing turns about the anchor, where the chandelier hangs: about the pivot it would
    // ride up to the ceiling.
    const tbVector3 target = m_anchor + tbVector3(std::cos(m_angle) * m_radius * m_amplitude,
                                                  (std::sin(m_angle) + 1.0f) * m_lift * m_amplitude, 0.0f);
    if (dt == 0.0f) {
        SetPosition(target);
    } else {
        MoveByVelocity((target - GetPosition()) * (1.0f / dt));
    }
}

void Bimben::UpdateSway(f32 dt) {
    const tbVector3 at = GetPosition();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        if (PlatformUtil::StandsOn(player, m_pBody)) {
            m_state.SetState(kState_Shake);
            break;
        }
        const tbVector3 p = player->GetActor()->GetPosition();
        if (at.y - p.y > kUnderDepth && std::fabs(at.x - p.x) <= kUnderReach) {
            m_quickDrop = 1;
            m_state.SetState(kState_Shake);
            break;
        }
    }
    m_sway.Update(dt);
    m_angle = m_swayStart + (m_swayEnd - m_swayStart) * m_sway.m_value;
    if (m_sway.IsDone()) {
        const f32 start = m_swayStart;
        m_swayStart = m_swayEnd;
        m_swayEnd = start;
        m_sway.Start(kSwayCurve, kSwayTime);
    }
    FollowAngle(dt);
}

void Bimben::UpdateSwing(f32 dt) {
    const f32 before = m_angle;
    m_angle += m_angularSpeed * dt;
    const f32 high = kHangAngle + m_amplitude * kPi * 0.5f;
    const f32 low = kPi + (1.0f - m_amplitude) * kPi * 0.5f;
    if ((m_angle > high && m_angularSpeed > 0.0f) || (m_angle < low && m_angularSpeed < 0.0f)) {
        m_angle = m_angularSpeed > 0.0f ? high : low;
        m_angularSpeed *= kSwingDamping;
        --m_bounces;
        m_swingFlag = 1;
    }
    const bool crossed =
        (before - kHangAngle) * (m_angle - kHangAngle) < 0.0f || (before != m_angle && m_angle == kHangAngle);
    if (crossed) {
        if (m_swingFlag) {
            m_swingFlag = 0;
            m_amplitude *= kAmplitudeDecay;
        }
        if (m_bounces <= 0) {
            m_angularSpeed = 0.0f;
            m_state.SetState(kState_Reset);
            return;
        }
    }
    FollowAngle(dt);
}

void Bimben::LayOutChains() {
    if (m_linkAnims == 0) return;
    const tbVector3 at = GetPosition();
    const char* const nodes[2] = {"link_left", "link_right"};
    for (int32 c = 0; c < 2; ++c) {
        const tbVector3 node = m_pAnim->GetNodePosition(nodes[c]);
        const tbVector3 low(at.x + node.x, at.y + node.y, at.z);
        for (int32 i = 0; i < m_linkCount; ++i) {
            m_linkPositions[c * m_linkCount + i] = low + (m_pivot - low) * LinkFraction(i, m_linkCount);
        }
    }
    m_linkPositions[m_linkAnims - 1] = m_pivot;
    PlaceLinks();
}

void Bimben::PlaceLinks() {
    const tbVector3 at = GetPosition();
    for (int32 i = 0; i < m_linkAnims; ++i) {
        const tbVector3 p = m_linkPositions[i];
        m_links[i]->SetOffset(tbVector3(p.x - at.x, p.y - at.y, kBimbenSpriteOffset.z + kLinkBehind));
    }
}

void Bimben::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Reset:
            m_angle = kHangAngle;
            m_angularSpeed = 0.0f;
            SetPosition(m_anchor);
            StartSway();
            break;
        case kState_Sway: StartSway(); break;
        case kState_Shake:
            m_wobble.Start(m_pAnim, kShakeMagnitude, m_quickDrop ? kQuickShakeTime : kShakeTime);
            LevelObjectUtil::PlaySound(m_sound, kSound_Shake);
            break;
        case kState_Fall:
            if (BimbenIsKing()) m_combat->SetDefenseMask(kBimbenDefenseMask);
            m_wobble.Stop();
            if (m_pBody) {
                m_pBody->SetCollisionFilter(kFallCategory, 0);
                m_pBody->m_acceleration = tbVector3(0.0f, kFallGravity, 0.0f);
            }
            for (int32 i = 0; i < m_linkAnims; ++i) {
                m_linkVelocities[i] =
                    tbVector3(tbRandom::Range(-kLinkFling, kLinkFling), tbRandom::Range(-kLinkFling, kLinkFling),
                              tbRandom::Range(-kLinkFlingDepth, 0.0f));
            }
            LevelObjectUtil::PlaySound(m_sound, kSound_Fall);
            break;
        default: break;
    }
}

void Bimben::UpdateState() {
    const f32 dt = GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Reset:
        case kState_Sway: UpdateSway(dt); break;
        case kState_Shake:
            if (!m_wobble.Update(dt)) m_state.SetState(kState_Fall);
            break;
        case kState_Fall:
            m_combat->SetAttackMask(kFallAttackMask);
            for (int32 i = 0; i < m_linkAnims; ++i) {
                m_linkVelocities[i].y += kFallGravity * dt;
                m_linkPositions[i] += m_linkVelocities[i] * dt;
            }
            PlaceLinks();
            return;
        case kState_Swing: UpdateSwing(dt); break;
        default: break;
    }
    LayOutChains();
}
