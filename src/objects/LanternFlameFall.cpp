#include "objects/LanternFlameFall.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "objects/LanternFireListener.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kLanternFlameFallSpriteOffset(0.0f, -0.4f, -0.4f);
const tbVector3 kLanternFlameFallHalfSize(0.4f, 0.4f, 0.5f);
constexpr uint32 kLanternFlameFallPriority = 5;
constexpr uint32 kLanternFlameFallBodyMask = kPhysMask_Solid;
constexpr uint32 kLanternFlameFallDefenseMask = 4;
constexpr uint32 kLanternFlameFallAttackMask = 2;
constexpr uint32 kStruckAttackBit = 4;
constexpr AttackDef kFallAttack = {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 0.0f, 1.0f, 0x20, nullptr, 0.0f};
constexpr f32 kSwingThrow = 34.0f, kReaperThrow = 38.0f;
enum LanternFlameFallSound : int32 { kLanternFlameFallSound_Burn = 197, kLanternFlameFallSound_Impact = 455 };

}  // namespace

int32 LanternFlameFall::PaletteFor(uint64 flags) {
    const struct { int32 bit, palette; } rows[] = {{20, 502}, {19, 501}, {18, 498}, {17, 499}};
    for (const auto& r : rows) {
        if ((flags >> r.bit) & 1u) return r.palette;
    }
    return 500;
}

LanternFlameFall::LanternFlameFall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& extents)
    : tbActor(env, spawnPoint) {
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kLanternFlameFallSpriteOffset);
    m_pAnim->PlaySequence("fireFall", -1, 1.0f, false);
    if (PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(
            PaletteManager::GetInstance()->GetPalette(PaletteFor(g_saveSlot.uProgressFlags), true));
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    LevelObjectUtil::PlaySound(m_sound, kLanternFlameFallSound_Burn);
    m_pBody = LevelObjectUtil::AttachCharacter(this, position, kLanternFlameFallHalfSize, kLanternFlameFallPriority);
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, kLanternFlameFallBodyMask);
        m_pBody->m_acceleration.y = kGravity;
        m_pBody->SetVelocity(tbVector3(0.0f, kLaunch, 0.0f));
    } else {
        SetPosition(position);
    }
    LevelObjectUtil::PlaySound(m_sound, kLanternFlameFallSound_Burn);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kLanternFlameFallDefenseMask, kLanternFlameFallAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttack(kFallAttack);
    m_combat->GetAttackData().SetTimeout(kFallAttack.m_damageTimeout);
    if (extents.x < 0.0f) FaceLeft();
}

uint32 LanternFlameFall::GetHitFlags(const AttackData&) { return 0; }

void LanternFlameFall::OnInvulnerabilityHit(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type != 5 && type != 26) return;
    m_combat->AddAttackMask(kStruckAttackBit);
    if (m_pBody) {
        tbVector3 v = m_pBody->GetVelocity();
        v.y = type == 5 ? kSwingThrow : kReaperThrow;
        m_pBody->SetVelocity(v);
    }
}

void LanternFlameFall::OnKilled(const AttackData&) { m_killed = 1; }

void LanternFlameFall::StartImpact() {
    LevelObjectUtil::PlaySound(m_sound, kLanternFlameFallSound_Impact);
    m_pAnim->PlaySequence("fireImpactIntro", 1, 1.0f, true);
    if (m_pBody) {
        m_pBody->SetVelocity(tbVector3());
        m_pBody->m_acceleration.y = 0.0f;
    }
    m_phase = kPhase_Intro;
}

void LanternFlameFall::TryLight() {
    if (m_tried) return;
    m_tried = 1;
    tbActor* npcs[kNpcSearch] = {};
    const uint32 n = GetEnv()->FindActorsByType(kNpcSearch, npcs, kNpcType);
    for (uint32 i = 0; i < n; ++i) {
        auto* fire = npcs[i] ? npcs[i]->FindComponent<LanternFireListener>() : nullptr;
        if (!fire || std::strcmp(fire->GetBehaviorName(), LanternFireListener::kFireBehavior) != 0) continue;
        const tbVector3 at = npcs[i]->GetPosition();
        if (std::fabs(at.x - GetPosition().x) <= kLightReach) {
            npcs[i]->SetPosition(tbVector3(GetPosition().x, at.y, at.z));
            fire->OnLanternLit();
            m_lit = 1;
        } else {
            fire->OnLanternMissed();
        }
        return;
    }
}

void LanternFlameFall::Update(float dt) {
    tbActor::Update(dt);
    switch (m_phase) {
        case kPhase_Falling: {
            const bool landed = m_pBody && m_pBody->IsOnGround() && m_pBody->GetVelocity().y <= 0.0f;
            if (landed || m_killed) StartImpact();
            break;
        }
        case kPhase_Intro:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "fireImpactIntro")) {
                m_pAnim->PlaySequence("fireImpact", kImpactLoops, 1.0f, true);
                m_phase = kPhase_Impact;
            }
            break;
        case kPhase_Impact:
            TryLight();
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "fireImpact")) {
                m_pAnim->PlaySequence("fireImpactOutro", 1, 1.0f, true);
                m_phase = kPhase_Outro;
            }
            break;
        case kPhase_Outro:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "fireImpactOutro")) {
                // A lit fire keeps its lantern broken when the lantern comes back.
                if (m_lit && GetSpawnPoint()) GetSpawnPoint()->SetKeptValue(1, 1.0f);
                SetFlag(kFlag_DestroyPending);
            }
            break;
        default: break;
    }
}
