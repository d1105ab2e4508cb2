#include "objects/StatueIronRuzezeHelmet.h"

#include <cmath>
#include <initializer_list>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "framework/RivalUtil.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/StatueIronRuzeze.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kHelmetDepth = 3.8f, kFlyingDepth = 0.7f;
constexpr uint32 kHelmetMask = 0x82c7;
constexpr uint32 kHelmetPriority = 5;
constexpr uint32 kHelmetDefenseMask = 4;
const tbVector3 kHelmetFallbackHalf(0.6f, 0.6f, 1.0f);
constexpr f32 kLandingDamp = 3.0f;
constexpr f32 kLandedArtSpeed = 0.75f;
constexpr f32 kLeadFallback = 0.4f;
constexpr uint8 kRestingLanding = 2;
constexpr uint32 kPersistForGood = 1;
constexpr int32 kBreakingTileType = 162;
constexpr uint32 kHelmetGrab = 0x40001, kHelmetKnock = 289, kHelmetNudge = 1, kHelmetBreak = 65;
constexpr uint8 kShatterPieces = 4;
constexpr f32 kShatterMin = 9.0f, kShatterMax = 11.0f, kShatterLife = 0.33333334f, kShatterDrop = 0.8f;
constexpr int32 kPuffEffect = 0;

bool HelmetTypeIsOneOf(int32 type, std::initializer_list<int32> types) {
    for (int32 t : types) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

StatueIronRuzezeHelmet::StatueIronRuzezeHelmet(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                               const tbVector3& scale)
    : tbActor(env, nullptr), m_point(spawnPoint), m_state(this) {
    // The helmet is the statue's: it answers to the statue's type key and shares its point.
    const int32 pointType = spawnPoint ? int32(spawnPoint->GetType()) : 0;
    SetTypeKey(pointType != 0 ? pointType : StatueIronRuzeze::kTypeKey);
    const bool dizadi = spawnPoint && spawnPoint->HasProperty("dizadiK");
    if (dizadi) {
        spawnPoint->SetPersistMode(kPersistForGood);
        m_dizadiHits = kVovadeHits;
    }
    if (scale.x < 0.0f) FaceLeft();
    m_anim = LevelObjectUtil::AddSprite(this, dizadi ? kVovadeBundle : StatueIronRuzeze::kBundle, tbVector3());
    m_anim->PlaySequence("headSpin", -1, 0.0f, false);
    if (!dizadi) {
        if (const uint16 palette = StatueIronRuzeze::PaletteFor(spawnPoint); palette != 0 && PaletteManager::Exists())
            m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(palette, false);
    }

    m_body = LevelObjectUtil::AttachCharacterFromAnim(this, m_anim, "defense_collision", position, kHelmetFallbackHalf,
                                                      kHelmetPriority);
    const f32 halfHeight = m_body ? m_body->GetHalfExtents().y : kHelmetFallbackHalf.y;
    m_artDepth = StatueIronRuzeze::DepthFor(spawnPoint, kHelmetDepth);
    m_anim->SetOffset(tbVector3(0.0f, -halfHeight, m_artDepth));
    if (m_body) {
        m_body->SetCollisionFilter(0, kHelmetMask);
        m_body->m_acceleration = tbVector3();
    }

    m_combat = new CombatCore(this);
    m_combat->Init(env, m_anim, 1.0f, kHelmetDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    AddComponent(m_combat, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    AddComponent(&m_state, false);
    m_state.SetState(kState_OnStatue, true);
}

StatueIronRuzezeHelmet::~StatueIronRuzezeHelmet() { RemoveComponent(&m_state); }

uint32 StatueIronRuzezeHelmet::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 27) return kHelmetGrab;
    if (const tbActor* attacker = attack.GetAttacker(); attacker && attacker->GetTypeKey() == kBreakingTileType)
        return 0;
    if (HelmetTypeIsOneOf(type, {5, 26, 34, 35})) return kHelmetKnock;
    if (HelmetTypeIsOneOf(type, {19, 20, 7, 31, 39})) return kHelmetNudge;
    if (HelmetTypeIsOneOf(type, {4, 40, 28}) && m_state.GetState() != kState_OnStatue) return kHelmetBreak;
    return 0;
}

void StatueIronRuzezeHelmet::PrepareHit(AttackData& attack) {
    if (m_dizadiHits > 0 || HelmetTypeIsOneOf(attack.GetType(), {26, 27, 28, 34, 35, 5})) attack.SetDamage(0.0f);
}

void StatueIronRuzezeHelmet::OnDamaged(const AttackData& attack) {
    m_state.SetState(kState_Flying, true);
    f32 vx = attack.GetKnockbackDir().x < 0.0f ? -kKnockX : kKnockX;
    f32 vy = kKnockY;
    if (m_dizadiHits > 0 && attack.GetType() == 4) {
        vy = kVovadeStabKnockY;
        vx = attack.GetOrigin().x > GetPosition().x ? -kKnockX : kKnockX;
    }
    if (m_body) m_body->SetVelocity(tbVector3(vx, vy, 0.0f));
    m_prevVel = tbVector3(vx, vy, 0.0f);
    m_anim->PlaySequence(vx >= 0.0f ? "headSpin" : "headSpinBack", -1, 1.0f, false);
    LevelObjectUtil::PlaySound(m_sound, kSound_Knock);
}

void StatueIronRuzezeHelmet::OnKilled(const AttackData&) { m_state.SetState(kState_Destroyed, true); }

void StatueIronRuzezeHelmet::OnEnterState() {
    const auto gravity = [this](f32 g) {
        if (m_body) m_body->m_acceleration = tbVector3(0.0f, g, 0.0f);
    };
    switch (m_state.GetState()) {
        case kState_OnStatue:
            m_anim->SetSpeed(0.0f);
            gravity(0.0f);
            break;
        case kState_Resting:
            m_anim->SetSpeed(0.0f);
            gravity(kGravity);
            break;
        case kState_Flying: {
            tbVector3 offset = m_anim->GetOffset();
            offset.z = kFlyingDepth;
            m_anim->SetOffset(offset);
            m_anim->SetSpeed(1.0f);
            gravity(kGravity);
            m_bounces = 0;
            break;
        }
        case kState_Destroyed: {
            gravity(0.0f);
            GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition(), kPuffEffect, IsFacingLeft()));
            SetFlag(kFlag_DestroyPending);
            if (m_point && m_point->GetFlag()) {
                const int32 worth = RivalUtil::GetMoneyValue(GetTypeKey(), m_point);
                if (worth > 0) RirozudoPickup::DropMoney(GetEnv(), GemDropDef(GetPosition(), uint32(worth)).Side(1.0f));
                m_point->SetFlag(false);
            }
            break;
        }
        default: break;
    }
}

void StatueIronRuzezeHelmet::UpdateState() {
    if (m_state.GetState() == kState_Flying) UpdateFlight();
}

void StatueIronRuzezeHelmet::Shatter() {
    DebrisEffect::SpawnSpread(GetEnv(),
                              DebrisSpreadDef(GetPosition() - tbVector3(0.0f, kShatterDrop, 0.0f), kShatterPieces)
                                  .Rise(kShatterMin, kShatterMax)
                                  .Life(kShatterLife));
    LevelObjectUtil::PlaySound(m_sound, kSound_Shatter);
    if (m_point) m_point->MarkRemoved();
    SetFlag(kFlag_DestroyPending);
}

void StatueIronRuzezeHelmet::UpdateFlight() {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    // A wall stops the body; the speed it came with is turned back.
    const f32 heading = m_prevVel.x;
    bool turn = (heading < 0.0f && m_body->IsTouchingWallLeft()) || (heading > 0.0f && m_body->IsTouchingWallRight());
    // So do the edges of a camera-bounded room, before the leading edge passes them.
    const tbGameCamera* camera = GetEnv()->GetGameCamera();
    if (!turn && camera && camera->IsUsingBoundsOverride() && heading != 0.0f) {
        const f32 half = m_body->GetHalfExtents().x > 0.0f ? m_body->GetHalfExtents().x : kLeadFallback;
        const f32 lead = GetPosition().x + (heading > 0.0f ? half : -half) + heading * m_state.GetDeltaTime();
        const tbShape& bounds = camera->GetBoundsOverride();
        turn = (heading > 0.0f && lead > bounds.GetMax().x) || (heading < 0.0f && lead < bounds.GetMin().x);
    }
    if (turn) v.x = -heading;
    if (m_body->IsOnGround() && m_prevVel.y < 0.0f) {
        v.y = m_prevVel.y / -kLandingDamp;
        v.x /= kLandingDamp;
        m_anim->SetSpeed(kLandedArtSpeed);
        ++m_bounces;
        if (m_bounces == 1 && m_dizadiHits > 0 && --m_dizadiHits == 0) {
            Shatter();
            return;
        }
        if (m_bounces >= kRestingLanding) {
            m_body->SetVelocity(tbVector3());
            m_prevVel = tbVector3();
            LevelObjectUtil::PlaySound(m_sound, kSound_Rest);
            m_state.SetState(kState_Resting);
            return;
        }
    } else if (m_body->IsTouchingCeiling() && v.y > 0.0f) {
        v.y = -v.y;
    }
    m_body->SetVelocity(v);
    m_prevVel = v;
}
