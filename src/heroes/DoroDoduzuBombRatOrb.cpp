#include "heroes/DoroDoduzuBombRatOrb.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "heroes/DoroDoduzuBombRat.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kBombOrbMask = 0x82C7u;
constexpr uint32 kBombOrbPriority = 5;
constexpr uint32 kBombOrbDefense = 1u, kBombOrbAttack = 6u;
constexpr f32 kBombOrbDepth = 0.75f;
constexpr int32 kBombOrbSound_Burst = 128;
constexpr int32 kBombOrbBattleType = 25, kBombOrbSeriesType = 20;
constexpr f32 kBombOrbShake = 3.0f, kBombOrbShakeTime = 0.6f;
constexpr int32 kBombOrbPoof = 0;

}  // namespace

DoroDoduzuBombRatOrb::DoroDoduzuBombRatOrb(tbEnv* env, const tbVector3& position, int32 playerIndex, bool battle)
    : tbActor(env, nullptr), m_combat(this), m_battle(battle) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(battle ? DoroDoduzuBombRat::kBattleBundle : DoroDoduzuBombRat::kBundle);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kBombOrbDepth));
    m_anim->PlaySequence("flash", -1, 1.0f, true);
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    const f32 half = DoroDoduzuBombRat::kHalfSize;
    m_body = LevelObjectUtil::AttachCharacter(this, position, tbVector3(half, half, 1.0f), kBombOrbPriority);
    if (m_body) {
        m_body->SetCollisionFilter(0, kBombOrbMask);
        m_body->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
        m_body->SetContactListener(this);
    }
    m_wind.SetTarget(m_body, 0.6f, 0.6f, 1.0f);
    m_wind.SetActive(true);
    AddComponent(&m_wind, false);
    m_combat.Init(env, m_anim, 1.0f, kBombOrbDefense, kBombOrbAttack);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = DoroDoduzuBombRat::kAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackPlayerIndex(playerIndex);
    AddComponent(&m_combat, false);
}

DoroDoduzuBombRatOrb::~DoroDoduzuBombRatOrb() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_wind);
}

void DoroDoduzuBombRatOrb::Update(float dt) {
    tbActor::Update(dt);
    if (m_body) m_lastVelocity = m_body->GetVelocity();
}

void DoroDoduzuBombRatOrb::Launch(const tbVector3& velocity) {
    if (m_body) m_body->SetVelocity(velocity);
    m_lastVelocity = velocity;
}

tbVector3 DoroDoduzuBombRatOrb::GetGravity() const { return m_body ? m_body->m_acceleration : tbVector3(); }

DoroDoduzuBombRatOrb::BlastDef DoroDoduzuBombRatOrb::MakeBlast(const tbVector3& at, f32 direction, int32 playerIndex,
                                                               bool battle, const CombatCore& core) {
    BlastDef blast;
    blast.at = at;
    blast.direction = direction;
    blast.playerIndex = playerIndex;
    blast.battle = battle;
    blast.attackMask = core.GetAttackMask();
    blast.defenseMask = core.GetDefenseMask();
    return blast;
}

void DoroDoduzuBombRatOrb::Explode(tbEnv* env, tbSoundComponent* sound, const BlastDef& blast) {
    LevelObjectUtil::PlaySound(sound, kBombOrbSound_Burst);
    if (!env) return;
    if (blast.battle) {
        if (Explosion* explosion = Explosion::AddToScreen(env, blast.at, kBombOrbBattleType, 0.0f, blast.playerIndex)) {
            Explosion::Request& request = explosion->GetRequest();
            request.force = 10.0f;
            request.knockback = tbVector3(1.0f, 1.5f, 0.0f);
            request.attackMaskAdd = blast.attackMask;
            request.defenseMaskAdd = blast.defenseMask;
            request.hitFlags = uint64(8) << 32;
            request.unscaledTime = blast.unscaledTime;
        }
        return;
    }
    LevelObjectUtil::ShakeCamera(env, kBombOrbShake, kBombOrbShakeTime);
    Explosion::SpawnSeries(env, blast.at, kBombOrbSeriesType, blast.direction, blast.playerIndex);
}

void DoroDoduzuBombRatOrb::Burst() {
    if (IsDestroyPending()) return;
    m_wind.SetActive(false);
    BlastDef blast =
        MakeBlast(GetPosition(), IsFacingRight() ? 1.0f : -1.0f, m_combat.GetAttackPlayerIndex(), m_battle, m_combat);
    blast.unscaledTime = HasFlag(kFlag_UnscaledTime);
    Explode(GetEnv(), m_sound, blast);
    SetFlag(kFlag_DestroyPending);
}

uint32 DoroDoduzuBombRatOrb::HitFlagsFor(int32 type, int32 attackerIndex, int32 ownIndex, bool battle) {
    if (!battle) return 0;
    if (type == 50 && attackerIndex == ownIndex) return 0;
    if (type == 28) return 0;
    return 1;
}

uint32 DoroDoduzuBombRatOrb::GetHitFlags(const AttackData& attack) {
    return HitFlagsFor(attack.GetType(), attack.GetPlayerIndex(), m_combat.GetAttackPlayerIndex(), m_battle);
}

void DoroDoduzuBombRatOrb::OnDamaged(const AttackData& /*attack*/) { Burst(); }

void DoroDoduzuBombRatOrb::OnKilled(const AttackData& /*attack*/) { Burst(); }

void DoroDoduzuBombRatOrb::OnAttackLanded(CombatCore* /*target*/, uint32 /*flags*/) { Burst(); }

void DoroDoduzuBombRatOrb::OnCollision(const tbCollisionContact& /*contact*/) { Burst(); }

void DoroDoduzuBombRatOrb::OnBattleOver() {
    if (!m_battle || IsDestroyPending()) return;
    if (tbEnv* env = GetEnv()) env->AddActor(new (std::nothrow) AnimEffect(env, GetPosition(), kBombOrbPoof, false));
    SetFlag(kFlag_DestroyPending);
}
