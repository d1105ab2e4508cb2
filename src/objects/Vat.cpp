#include "objects/Vat.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "framework/SaveData.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "objects/TimedPhase.h"
#include "objects/VatLid.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kVatArtOffset(0.0f, 0.0f, 0.4f);
constexpr f32 kVatSetBack = 0.8f;
constexpr uint32 kVatDefenseMask = 4;
constexpr uint32 kVatAttackMask = 1;
constexpr f32 kVatDamageTimeout = 0.4f;
constexpr f32 kVatShakeMagnitude = 20.0f;
constexpr f32 kVatShakeScale = 0.04f;
constexpr f32 kVatTellSpeed = 1.5f;
constexpr f32 kVatBlastSpeed = 1.6f;
/// A lid that has just left counts as landed only once it is on its way down.
constexpr f32 kVatLandingGrace = 0.1f;
constexpr AttackDef kVatBlast = {1.0f, 20.0f, {0.5f, 1.0f, 0.0f}, 0, 1, 1.0f, kVatDamageTimeout, 0, nullptr, 0.0f};

bool VatLateCampaign() {
    const uint32 hero = LevelObjectUtil::GetHeroType();
    return hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
}

/// The vat's body from the first of its boxes the art has, carrying what stands on it.
tbPhysicsCharacterBox2D* AttachVatBody(tbActor* owner, tbAnimComponent* anim, const tbVector3& at, const char* box) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(owner->GetEnv());
    if (!world) return nullptr;
    const char* name = anim->GetRectNodeSize(box).x > 0.0f ? box : "world_collision";
    tbPhysicsCharacterBox2D* body =
        tbPhysicsUtils::CreateCharacterFromAnimShape(world, owner, tbAnimShapeBodyDef(at, anim, name));
    if (!body) return nullptr;
    body->m_pusher = 1;
    body->m_acceleration = tbVector3();
    body->SetCollisionFilter(PlatformUtil::kCategory_Moving, 0);
    owner->AttachPhysicsComponent(body, true);
    return body;
}

}  // namespace

Vat::Vat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    const bool battle = IsBattle();
    if (spawnPoint) {
        m_timeOn = TimedPhase::ReadTime(spawnPoint, "TIMEON", kDefaultTimeOn, "Vat");
        m_timeOff = TimedPhase::ReadTime(spawnPoint, "TIMEOFF", kDefaultTimeOff, "Vat");
        m_shakeTime = TimedPhase::ReadTime(spawnPoint, "SHAKE_TIME", kDefaultShakeTime, "Vat");
        const f32 offset = spawnPoint->GetPropertyFloat("TIMEOFFSET", 0.0f);
        m_timeOffset = std::isfinite(offset) ? offset : 0.0f;
        m_shakeIfOn = spawnPoint->HasProperty("SHAKEIFON") ? 1 : 0;
    }

    AddComponent(&m_state, false);
    m_artOffset = kVatArtOffset;
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, m_artOffset);
    m_anim->PlaySequence("idle", -1, 1.0f, false);

    // A vat is rebuilt where it first stood.
    tbVector3 at = position - tbVector3(kVatSetBack, 0.0f, 0.0f);
    if (spawnPoint && (spawnPoint->GetKeptValue(0) != 0.0f || spawnPoint->GetKeptValue(1) != 0.0f)) {
        at = tbVector3(spawnPoint->GetKeptValue(0), spawnPoint->GetKeptValue(1), position.z);
    } else if (spawnPoint) {
        spawnPoint->SetKeptValue(0, at.x);
        spawnPoint->SetKeptValue(1, at.y);
    }
    const char* box =
        battle ? "world_collision_battle" : (VatLateCampaign() ? "world_collision_ex" : "world_collision");
    m_body = AttachVatBody(this, m_anim, at, box);
    SetPosition(at);
    m_fixedPosition = at;

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, kVatDefenseMask, kVatAttackMask);
    m_combat->SetAttack(kVatBlast);
    m_combat->SetFollowFacing(false);
    m_combat->SetAttackMask(battle ? 0u : kVatAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->GetAttackData().SetTimeout(kVatDamageTimeout);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;

    m_lid = new VatLid(env, spawnPoint, at);
    m_lid->SetVat(this);
    m_lid->SetCullMode(kCull_Never);
    // The lid rests on the rim, not inside the vat where a body could not push it out.
    m_lid->SetPosition(m_lid->GetPosition() + tbVector3(0.0f, GetRimTop() - m_lid->GetBottom(), 0.0f));
    AddChild(m_lid);

    m_state.ForceState(kState_Quiet);
    if (m_timeOn != 0.0f && m_timeOff != 0.0f) {
        const f32 phase = TimedPhase::OnScreen(env, m_timeOffset, GetCycle());
        // Built in the flight part of the cycle: the lid is already where its flight took it.
        if (phase >= m_timeOn + m_shakeTime) {
            m_lid->PlaceInFlight(phase - m_timeOn - m_shakeTime);
            m_state.ForceState(kState_Blast);
        } else if (phase >= m_timeOn) {
            m_inShake = 1;
        }
    }
}

Vat::~Vat() {
    m_shake.GetNode().Unlink();
    RemoveComponent(&m_state);
}

bool Vat::IsBattle() const { return LevelObjectUtil::IsBattleScreen(GetEnv()); }

f32 Vat::GetRimTop() const {
    const f32 drop = IsBattle() ? kBattleRimDrop : 0.0f;
    // The rim is the top of the vat's box; without a body, its usual height above the place.
    if (m_body) return PlatformUtil::GetTop(m_body) - drop;
    return m_fixedPosition.y + kRimHeight - drop;
}

void Vat::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void Vat::UpdateTiming() {
    if (m_timeOn == 0.0f || m_timeOff == 0.0f) return;
    const f32 phase = TimedPhase::OnScreen(GetEnv(), m_timeOffset, GetCycle());
    const bool warning = phase >= m_timeOn && phase < m_timeOn + m_shakeTime;
    if (warning && !m_inShake) {
        m_shakeSkip = phase - m_timeOn;
        m_state.SetState(kState_Warning);
    }
    m_inShake = warning ? 1 : 0;
}

void Vat::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Quiet:
            m_combat->SetAttackMask(0);
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            break;
        case kState_Warning: {
            const f32 duration = m_shakeTime - m_shakeSkip;
            m_shake.SetMagnitude(kVatShakeMagnitude);
            m_shake.SetDuration(duration > 0.0f ? duration : 0.0f);
            if (m_lid) m_lid->StartShake(m_shakeTime, m_shakeSkip);
            m_anim->PlaySequence("tell", 1, kVatTellSpeed, true);
            LevelObjectUtil::PlaySound(m_sound, kSound_Tell);
            break;
        }
        case kState_Blast:
            m_combat->SetAttackMask(IsBattle() ? 0u : kVatAttackMask);
            m_anim->PlaySequence("idle", -1, kVatBlastSpeed, false);
            LevelObjectUtil::PlaySound(m_sound, kSound_Blast);
            break;
        default: break;
    }
}

void Vat::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    SetPosition(m_fixedPosition);
    UpdateTiming();
    switch (m_state.GetState()) {
        case kState_Quiet:
            // Something standing on the lid presses its top: the warning starts at once.
            if (m_shakeIfOn && m_lid && m_lid->GetBody() && m_lid->GetBody()->IsTouchingCeiling()) {
                m_shakeSkip = 0.0f;
                m_state.SetState(kState_Warning);
            }
            break;
        case kState_Warning:
            m_shake.Update(dt);
            m_anim->SetOffset(m_artOffset + m_shake.GetOffset() * kVatShakeScale);
            if (m_shake.GetTimeLeft() <= 0.0f) {
                m_anim->SetOffset(m_artOffset);
                m_state.SetState(kState_Blast);
            }
            break;
        case kState_Blast:
            if (m_lid && m_state.GetTimeInState() > kVatLandingGrace && m_lid->GetBody() &&
                m_lid->GetBody()->IsOnGround() && m_lid->GetBody()->GetVelocity().y <= 0.0f) {
                m_lid->GetStateComponent().SetState(VatLid::kState_Resting);
                m_state.SetState(kState_Quiet);
            }
            if (m_lid && m_lid->IsSpiked() && m_lid->GetState() == VatLid::kState_Resting) {
                m_state.SetState(kState_Quiet);
            }
            break;
        default: break;
    }
}
