#include "enemies/SkeletonHead.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/ExplodingDeath.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kSkeletonHeadPriority = 5, kSkeletonHeadMask = 0x82E7;
constexpr int32 kSkeletonHeadSpawnPalette = 48;
/// A thrown paper ball is culled once it leaves the screen.
constexpr int32 kSkeletonHeadPaperCullMode = 2;
constexpr uint32 kSkeletonHeadDefence = 2, kSkeletonHeadStrikes = 2;
constexpr uint64 kUnbreakableHitFlag = 0x20000;
/// The contact category of hazards that swallow a head (pits, spikes).
constexpr uint32 kSkeletonHeadHazardContact = 0x20;
constexpr f32 kBounceUp = 14.0f, kPitBurstFall = -1.5f, kPitLife = 2.75f;

enum SkeletonHeadSound : int32 { kSkeletonHeadSound_Strike = 374, kSkeletonHeadSound_Shatter = 131 };

// Hit answers.
constexpr uint32 kHeadAnswer_Batted = 257, kHeadAnswer_Stomped = 33, kHeadAnswer_HeavyStomped = 65,
                 kHeadAnswer_Kicked = 0x40001, kHeadAnswer_None = 0;

AttackDef MakeHeadAttack() {
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_force = 10.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_type = 2;
    def.m_damageTimeout = 0.5f;
    return def;
}

bool IsKingCampaign() { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

f32 SkeletonHeadSign(f32 x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

const SkeletonHead::HeadRow SkeletonHead::kHeads[5] = {
    {"enemies/skeleton.anb", "head", tbVector3(0.5f, 0.5f, 1.0f), 0, 0.7f},
    {"enemies/skeletonHeavy.anb", "head", tbVector3(0.6f, 1.1f, 1.0f), 0, 0.7f},
    {"enemies/skeleton.anb", "head", tbVector3(0.5f, 0.5f, 1.0f), 33, 0.7f},
    {"NPCs/zidev.anb", "paper", tbVector3(0.5f, 0.5f, 1.0f), -1, 3.0f},
    {"enemies/superSkeletonPit.anb", "head", tbVector3(0.6f, 1.1f, 1.0f), -1, 3.0f},
};

const AttackDef SkeletonHead::kHeadAttack = MakeHeadAttack();

SkeletonHead::SkeletonHead(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def)
    : tbActor(env, spawnPoint), m_combat(this), m_lightningFlash(this), m_flip(def.flip) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_palette = def.palette;
    m_type = def.type;
    if (spawnPoint) {
        m_palette = kSkeletonHeadSpawnPalette;
        m_type = kHead_Normal;
        if (const char* name = spawnPoint->GetProperty("TYPE")) {
            if (std::strcmp(name, "HEAVY") == 0) m_type = kHead_Heavy;
            if (std::strcmp(name, "UNBREAKABLE") == 0) m_type = kHead_Unbreakable;
        }
    }
    if (m_type < kHead_Normal || m_type > kHead_Pit) m_type = kHead_Normal;
    const HeadRow& row = kHeads[m_type];
    if (row.palette > 0) m_palette = row.palette;
    if (def.faceLeft) FaceLeft();
    m_pAnim = PickupUtil::AddSprite(this, row.bundle, tbVector3(0.0f, -row.halfSize.y, row.depth));
    m_pAnim->PlaySequence(row.sequence, -1, 1.0f, true);
    if (row.palette >= 0 && PaletteManager::Exists()) {
        if (const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(m_palette, true)) {
            m_pAnim->SetOverridePalette(texture);
        }
    }
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(position, row.halfSize).Gravity(1.0f).Priority(kSkeletonHeadPriority).PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, kSkeletonHeadMask);
        m_pBody->m_acceleration.y = kGravity;
        m_pBody->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("SkeletonHead: no physics world; the head cannot fall\n");
    }
    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetDefenseMask(kSkeletonHeadDefence);
    AttackDef attack = kHeadAttack;
    if (m_type == kHead_Unbreakable) attack.m_flags |= kUnbreakableHitFlag;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    AddComponent(&m_combat, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);
}

SkeletonHead::~SkeletonHead() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_combat);
}

void SkeletonHead::PlaySound(int32 event) { PickupUtil::PlaySound(m_sound, event, -1.0f); }

tbActor* SkeletonHead::ThrowPaper(tbEnv* env, const tbVector3& position, bool faceLeft) {
    SkeletonHead::Def def;
    def.faceLeft = faceLeft;
    def.type = kHead_Paper;
    auto* paper = new SkeletonHead(env, nullptr, position, def);
    paper->SetCullMode(kSkeletonHeadPaperCullMode);
    paper->SetVelocity(tbVector3(kPaperSpeedX, 0.0f, 0.0f));
    env->AddActor(paper);
    return paper;
}

void SkeletonHead::SetVelocity(const tbVector3& velocity) {
    if (m_pBody) m_pBody->SetVelocity(velocity);
}

tbVector3 SkeletonHead::GetVelocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }

void SkeletonHead::Stop() {
    SetVelocity(tbVector3());
    m_combat.SetAttackMask(0);
}

void SkeletonHead::Shatter() {
    if (IsDestroyPending()) return;
    PlaySound(kSkeletonHeadSound_Shatter);
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(m_palette, true) : nullptr;
    if (GetEnv()) DebrisEffect::SpawnSkullPieces(GetEnv(), GetPosition(), 0xffffffffu, false, palette);
    SetFlag(kFlag_DestroyPending);
}

void SkeletonHead::Update(float dt) {
    tbActor::Update(dt);
    if (IsDestroyPending() || !m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    if (m_type == kHead_Pit) {
        if (!m_burst && v.y < kPitBurstFall) {
            m_burst = true;
            auto* death =
                new ExplodingDeath(GetEnv(), ExplodingDeath::Def(GetPosition() - tbVector3(0.0f, 2.0f, 0.0f), 1.8f)
                                                 .Box(tbVector3(0.0f, 3.0f, 0.0f), 3.0f, 4.0f)
                                                 .Bursts(3.0f, 0.3f));
            AddComponent(death, true);
            Stop();
            m_pBody->m_acceleration.y = 0.0f;
        }
        if (m_burst) {
            m_burstTime += dt;
            if (m_burstTime >= kPitLife) SetFlag(kFlag_DestroyPending);
            return;
        }
    }
    const bool heavy = m_type == kHead_Heavy;
    const bool wallLeft = m_pBody->IsTouchingWallLeft() && m_storedVelocity.x < 0.0f;
    const bool wallRight = m_pBody->IsTouchingWallRight() && m_storedVelocity.x > 0.0f;
    if (wallLeft || wallRight) {
        v.x = -m_storedVelocity.x;
        if (!heavy) {
            ++m_bounces;
            if (m_bounces >= kShatterBounces) {
                Shatter();
                return;
            }
            PlaySound(kSkeletonHeadSound_Strike);
            if (v.y < kBounceUp) v.y = kBounceUp;
        }
        m_pBody->SetVelocity(v);
    }
    const bool onGround = m_pBody->IsOnGround();
    if (onGround && m_storedVelocity.y < 0.0f && v.y <= 0.0f) {
        if (m_bounces < 0) {
            Stop();
            v = tbVector3();
        } else if (m_type == kHead_Normal) {
            Shatter();
            return;
        } else if (m_bounces <= 1) {
            ++m_bounces;
            Stop();
            v = tbVector3();
        } else {
            v.x *= 0.5f;
            v.y = -m_storedVelocity.y * 0.5f;
            m_pBody->SetVelocity(v);
        }
    } else if (m_pBody->IsTouchingCeiling() && m_storedVelocity.y > 0.0f) {
        v.y = -std::fabs(m_storedVelocity.y);
        m_pBody->SetVelocity(v);
    }
    const f32 half = kHeads[m_type].halfSize.y;
    if (m_pBody->GetContactFlags() & kSkeletonHeadHazardContact) {
        if (!m_heightRecorded) {
            m_heightRecorded = true;
            m_recordedHeight = GetPosition().y;
        }
    } else if (m_heightRecorded) {
        if (GetPosition().y <= m_recordedHeight - half) {
            if (heavy && GetEnv()) {
                GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition() - tbVector3(0.0f, 0.5f, 0.0f), 0, false));
                GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition() + tbVector3(0.0f, 0.5f, 0.0f), 0, false));
            }
            SetFlag(kFlag_DestroyPending);
            return;
        }
        if (GetPosition().y > m_recordedHeight) m_heightRecorded = false;
    }
    m_storedVelocity = v;
    m_combat.GetAttackData().SetKnockbackDirX(SkeletonHeadSign(v.x));
}

uint32 SkeletonHead::HitFlagsFor(int32 headType, int32 attackType, bool flagged, bool king) {
    const bool heavy = headType == kHead_Heavy;
    if (attackType == 5 || attackType == 19 || attackType == 20 || attackType == 26 || attackType == 33 || flagged ||
        (attackType == 1 && king)) {
        return kHeadAnswer_Batted;
    }
    if (attackType == 4 || attackType == 40) return (heavy && king) ? kHeadAnswer_HeavyStomped : kHeadAnswer_Stomped;
    if (attackType == 34 || attackType == 35) return heavy ? kHeadAnswer_HeavyStomped : kHeadAnswer_Kicked;
    return kHeadAnswer_None;
}

uint32 SkeletonHead::GetHitFlags(const AttackData& attack) {
    return HitFlagsFor(m_type, attack.GetType(), attack.HasFlags(0x4000000), IsKingCampaign());
}

void SkeletonHead::OnDamaged(const AttackData& attack) {
    if (m_type == kHead_Pit) return;
    const bool heavy = m_type == kHead_Heavy;
    const int32 type = attack.GetType();
    const f32 side = SkeletonHeadSign(attack.GetKnockbackDir().x);
    tbVector3 v = GetVelocity();
    if (type == 20) {
        if (heavy) PlaySound(kSkeletonHeadSound_Strike);
        v = tbVector3((heavy ? 8.0f : 14.0f) * side, heavy ? 20.0f : 24.0f, 0.0f);
        if (attack.IsFromPlayer()) {
            m_combat.SetAttackMask(kSkeletonHeadStrikes);
            m_combat.SetAttackPlayerIndex(attack.GetPlayerIndex());
        }
        m_bounces = 0;
    } else if (type == 4 || type == 40) {
        if (!(m_pBody && m_pBody->IsOnGround()) && !IsKingCampaign()) return;
        if (m_type == kHead_Normal) {
            Shatter();
            return;
        }
        v = tbVector3(0.0f, 12.0f, 0.0f);
        m_bounces = 1;
    } else {
        m_combat.SetAttackMask(kSkeletonHeadStrikes);
        PlaySound(kSkeletonHeadSound_Strike);
        f32 x = heavy ? 8.0f : 12.0f, y = heavy ? 20.0f : 18.0f;
        if (type == 34) {
            x = 19.0f;
            y = 16.0f;
        }
        v = tbVector3(x * side, y, 0.0f);
        m_bounces = 0;
        if (attack.IsFromPlayer()) m_combat.SetAttackPlayerIndex(attack.GetPlayerIndex());
    }
    SetVelocity(v);
    m_storedVelocity = v;
}

void SkeletonHead::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    if (!(flags & 1) || (m_type != kHead_Normal && m_type != kHead_Unbreakable)) return;
    tbVector3 v = GetVelocity();
    v.x = -v.x;
    if (v.y < kBounceUp) v.y = kBounceUp;
    SetVelocity(v);
    m_storedVelocity = v;
}
