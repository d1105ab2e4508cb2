#include "objects/LanternFlame.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatFlags.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/Explosion.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "math/tbMathUtil.h"
#include "objects/LanternFlameManager.h"
#include "objects/LanternFlameTables.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kLanternFlameDepth = -1.0f;
constexpr uint32 kLanternFlameDefenseMask = 1;
constexpr uint32 kLanternFlameAttackMask = 6;
constexpr uint32 kFiredAttackMask = 2;
constexpr AttackDef kLanternFlameFlameAttack = {
    1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, LanternFlame::kAttackType, 0.0f, LanternFlame::kDamageTimeout, 0,
    nullptr, 0.0f};
constexpr f32 kShrinkTime = 1.0f / 3.0f;
constexpr f32 kLanternFlameShrink = 2.0f;
constexpr f32 kLifeBase = 0.4f, kLifePerSize = 0.4f;
constexpr f32 kLanternFlameViewMargin = 1.0f;
constexpr f32 kBatWeave = 3.2f, kBatPeriodBase = 0.8f, kBatPeriodPerSlot = 0.4f;
constexpr f32 kBatDamage = 3.0f;
constexpr f32 kOutroTime = 1.0f / 12.0f;
constexpr f32 kBlinkFirst = 0.1f, kBlinkAgain = 0.13333334f, kBlinkHideAfter = 0.4f, kBlinkLife = 1.0f;
constexpr f32 kCastQuick = 1.0f / 12.0f, kCastSlow = 1.0f / 3.0f;
constexpr f32 kCastQuickSpeed = 4.0f;
constexpr f32 kCastBack = 4.0f, kCastBackForward = 9.0f;
constexpr int32 kOutroSmallSound = 452, kOutroLargeSound = 558;
constexpr f32 kOutroShake = 2.5f, kOutroShakeTime = 0.8f;
constexpr f32 kCastShake = 8.0f, kCastShakeTime = 1.0f / 6.0f;
constexpr int32 kLanternFlameBlastExplosion = 20;
constexpr int32 kSpreadCapacity = 4;

const char* const kReaperSizes[] = {"small", "idle", "large"};

LanternFlame::CastShotMaker s_lanternCastShotMaker = nullptr;

}  // namespace

LanternFlame::LanternFlame(tbEnv* env, const tbVector3& position, LanternFlameManager* manager, const Def& def)
    : tbActor(env, nullptr), m_state(this), m_variant(def.variant), m_slot(def.slot), m_manager(manager),
      m_kind(def.kind) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    if (def.kind == kKind_King) {
        m_pAnim = LevelObjectUtil::AddSprite(this, kKingBundle, tbVector3(0.0f, 0.0f, kLanternFlameDepth));
        m_pAnim->PlaySequence("projectileL1Small", -1, 1.0f, false);
    } else {
        m_pAnim = LevelObjectUtil::AddSprite(this, kReaperBundle, tbVector3(0.0f, 0.0f, kLanternFlameDepth));
        m_pAnim->PlaySequence("small", -1, 1.0f, false);
        if (PaletteManager::Exists())
            m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kReaperPalette, true));
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kLanternFlameDefenseMask, kLanternFlameAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttack(kLanternFlameFlameAttack);
    m_combat->GetAttackData().SetTimeout(kDamageTimeout);
    m_combat->SetAttackPlayerIndex(def.playerIndex);
    m_combat->SetFollowFacing(false);
    SetPosition(position);
    m_centre = position;
    SetSize(def.size);
    m_state.SetState(kState_Orbit);
}

LanternFlame::~LanternFlame() {
    if (m_manager) m_manager->OnFlameGone(this);
    RemoveComponent(&m_state);
}

int32 LanternFlame::GetAttackId() const { return m_combat->GetAttackData().GetId(); }

void LanternFlame::SetAttackId(int32 id) { m_combat->GetAttackData().SetId(id); }

void LanternFlame::SetOrbit(f32 angle, f32 angularSpeed, f32 radius) {
    m_angle = angle;
    m_angularSpeed = angularSpeed;
    m_radius = radius;
    MoveOnOrbit(0.0f);
}

void LanternFlame::SetSize(uint32 size) {
    if (m_kind == kKind_King) {
        m_size = size > 3 ? 3 : size;
        return;
    }
    m_size = size > 2 ? 2 : size;
    if (m_pAnim) m_pAnim->PlaySequence(kReaperSizes[m_size], -1, 1.0f, false);
}

void LanternFlame::Fire(f32 direction, f32 speed) {
    m_angularSpeed = kFiredAngularSpeed;
    if (m_state.GetState() != kState_Orbit) return;
    if (direction < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_velocity = tbVector3((speed + kFireSpeedBonus) * direction, 0.0f, 0.0f);
    m_state.SetState(kState_Fired);
}

void LanternFlame::Cast(const tbVector3& target) {
    m_velocity = target;
    m_state.SetState(kState_Cast);
}

void LanternFlame::Blink() { m_state.SetState(kState_Blink); }

void LanternFlame::Update(float dt) { tbActor::Update(dt); }

void LanternFlame::MoveOnOrbit(f32 dt) {
    m_centre += m_velocity * dt;
    if (!m_pAnim || !m_pAnim->IsPlaying("soulShotBat")) m_angle += m_angularSpeed * dt;
    f32 radius = m_radius;
    if (m_state.GetState() == kState_Fired && !IsBat()) {
        radius -= kLanternFlameShrink * m_state.GetProgress(kShrinkTime);
    }
    // The vector (0, radius) turned by the angle about z.
    SetPosition(m_centre + tbVector3(-std::sin(m_angle) * radius, std::cos(m_angle) * radius, 0.0f));
}

bool LanternFlame::IsOutOfView() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    const tbVector3 p = GetPosition();
    return !camera->IsPointOnScreen(p.x, p.y, p.z, kLanternFlameViewMargin, true);
}

void LanternFlame::OnEnterState() {
    AttackData& attack = m_combat->GetAttackData();
    switch (m_state.GetState()) {
        case kState_Fired:
            SetCullMode(kCull_OutsideActive);
            m_firedY = m_centre.y;
            attack.SetType(kFiredAttackType);
            FaceDirection(m_velocity.x);
            m_combat->SetFollowFacing(true);
            if (m_size >= 1) attack.AddFlags(kHitFlag_Special);
            if (IsBat()) {
                m_angularSpeed = 0.0f;
                if (m_pAnim) m_pAnim->PlaySequence("soulShotBat", -1, 1.0f, true);
                attack.SetTimeout(kBatDamageTimeout);
                attack.SetDamage(kBatDamage);
            } else if (m_size > 1) {
                attack.SetDamage(0.0f);
                attack.AddFlags(uint32(kAttackFlag_Probe));
            }
            break;
        case kState_Outro:
            if (m_size == 1) LevelObjectUtil::PlaySound(m_sound, kOutroSmallSound);
            if (m_slot == 0 && !IsBat() && m_size > 1) {
                LevelObjectUtil::PlaySound(m_sound, kOutroLargeSound);
                GetEnv()->AddActor(new Explosion(
                    GetEnv(),
                    ExplosionDef(m_centre, kLanternFlameBlastExplosion).Player(m_combat->GetAttackPlayerIndex())));
                LevelObjectUtil::ShakeCamera(GetEnv(), kOutroShake, kOutroShakeTime);
            }
            if (m_pAnim) m_pAnim->PlaySequence("projectileOutro", 1, 1.0f, true);
            break;
        case kState_Blink:
            m_combat->SetDefenseMask(0);
            m_combat->SetAttackEnabled(false);
            m_blinkTimer = kBlinkFirst;
            break;
        case kState_Cast: {
            m_centre = GetPosition();
            m_castX.m_begin = 0.0f;
            m_castX.m_change = 1.0f;
            m_castY.m_begin = 0.0f;
            m_castY.m_change = 1.0f;
            if (m_size <= 1) {
                m_castX.Start(kTweenCurve_Linear, kCastQuick);
                m_castY.Start(kTweenCurve_Linear, kCastQuick);
                m_castAnimSpeed = kCastQuickSpeed;
            } else {
                m_castX.m_shape.overshoot = (m_size == 3 && m_slot == 0) ? kCastBackForward : kCastBack;
                m_castX.Start(kTweenCurve_InBack, kCastSlow);
                m_castY.Start(kTweenCurve_OutSine, kCastSlow);
                m_castAnimSpeed = 1.0f;
            }
            if (m_pAnim) {
                m_pAnim->SetVisible(true);
                m_pAnim->PlaySequence("projectileL1SmallCast", 1, m_castAnimSpeed, true);
            }
            m_combat->SetAttackEnabled(false);
            break;
        }
        default: break;
    }
}

void LanternFlame::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Orbit: {
            if (m_manager) m_centre = m_manager->GetAnchor();
            m_combat->GetAttackData().SetKnockbackDirX(m_centre.x < GetPosition().x ? 1.0f : -1.0f);
            if (m_pAnim && m_pAnim->HasFinished("projectileL1SmallIntro"))
                m_pAnim->PlaySequence("projectileL1Small", -1, 1.0f, true);
            MoveOnOrbit(dt);
            break;
        }
        case kState_Fired: {
            m_combat->SetAttackMask(kFiredAttackMask);
            MoveOnOrbit(dt);
            if (IsBat()) {
                const f32 period = f32(m_slot) * kBatPeriodPerSlot + kBatPeriodBase;
                m_centre.y = m_firedY + kBatWeave * std::sin(2.0f * kPi * t / period);
            }
            if (IsOutOfView() || t > f32(m_size) * kLifePerSize + kLifeBase) {
                if (IsBat()) {
                    m_state.SetState(kState_Outro);
                } else {
                    if (m_manager) m_manager->EndVolley(GetAttackId());
                    if (!m_state.IsStatePending()) m_state.SetState(kState_Outro);
                }
            }
            break;
        }
        case kState_Outro: {
            if (m_size >= 1 && !IsBat()) {
                const f32 progress = t >= kOutroTime ? 1.0f : t / kOutroTime;
                const f32 radius = 1.0f + 3.0f * progress;
                SetPosition(m_centre + tbVector3(-std::sin(m_angle) * radius, std::cos(m_angle) * radius, 0.0f));
            }
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "projectileOutro")) SetFlag(kFlag_DestroyPending);
            break;
        }
        case kState_Blink: {
            if (m_blinkTimer > 0.0f && m_pAnim) {
                m_pAnim->ToggleVisible();
                m_blinkTimer = kBlinkAgain;
                if (t > kBlinkHideAfter && !m_pAnim->IsVisible()) m_blinkTimer = 0.0f;
            }
            if (t >= kBlinkLife) SetFlag(kFlag_DestroyPending);
            break;
        }
        case kState_Cast: {
            m_castX.Update(dt);
            m_castY.Update(dt);
            const tbVector3 change = m_velocity - m_centre;
            SetPosition(tbVector3(m_centre.x + change.x * m_castX.m_value, m_centre.y + change.y * m_castY.m_value,
                                  m_centre.z));
            if (m_pAnim && m_pAnim->HasFinished("projectileL1SmallCast"))
                m_pAnim->PlaySequence("projectileL1", -1, 1.0f, true);
            if (m_castX.IsDone() && !IsDestroyPending()) {
                SpawnCastProjectiles();
                SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        default: break;
    }
}

void LanternFlame::InstallCastShotMaker(CastShotMaker maker) { s_lanternCastShotMaker = maker; }

void LanternFlame::SpawnCastProjectiles() {
    LanternFlameTables::Projectile rows[kSpreadCapacity];
    const bool tripled = g_sessionManager.IsFlagSet(kSessionFlag_Tripled);
    const int32 n = LanternFlameTables::CastSpread(m_size, m_slot, tripled, rows, kSpreadCapacity);
    if (n == 0) return;
    if (m_size != 3 || m_slot == 0) LevelObjectUtil::PlaySound(m_sound, LanternFlameTables::CastSound(m_size));
    if (m_size == 3 && m_slot == 0) LevelObjectUtil::ShakeCamera(GetEnv(), kCastShake, kCastShakeTime);
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    const tbVector3 at = GetPosition();
    for (int32 i = 0; i < n; ++i) {
        const LanternFlameTables::Projectile& p = rows[i];
        const int32 count = p.pair ? 2 : 1;
        for (int32 k = 0; k < count; ++k) {
            const CastShot shot = {p.kind,
                                   tbVector3(at.x + p.x * facing, at.y + p.y, at.z),
                                   p.speed * facing,
                                   p.spin * facing,
                                   f32(k) * kPi,
                                   int32((m_slot + k) & 3),
                                   m_combat->GetAttackPlayerIndex(),
                                   GetAttackId()};
            if (!s_lanternCastShotMaker) {
                static bool s_told = false;
                tbLogOnce(s_told, "LanternFlame: no cape projectile maker is installed; the cast throws nothing\n");
                continue;
            }
            if (s_lanternCastShotMaker(GetEnv(), shot)) ++m_projectiles;
        }
    }
}

uint32 LanternFlame::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    const bool absorbs = type == kFiredAttackType || (type == 0 && attack.HasFlags(kHitFlag_Absorb));
    if (!absorbs) return 0;
    if (m_state.GetState() != kState_Orbit) return 0;
    if (attack.GetAttacker() && attack.GetAttacker()->GetTypeKey() == kPassThroughKey) return 0;
    if (attack.HasFlags(kHitFlag_Special)) return 0;
    return kAnswer_Absorb;
}

void LanternFlame::OnInvulnerabilityHit(const AttackData& attack) {
    if (m_manager) m_manager->OnFlameAbsorbedHit(attack);
}

void LanternFlame::OnKilled(const AttackData& /*attack*/) {
    if (m_state.GetState() == kState_Orbit && m_manager) m_manager->AddCharge();
}

void LanternFlame::OnAttackLanded(CombatCore* /*target*/, uint32 flags) {
    if (!(flags & 1u)) return;
    if (m_state.GetState() == kState_Orbit) {
        if (m_manager) m_manager->AddCharge();
    } else if (m_state.GetState() == kState_Fired && !IsBat()) {
        if (m_manager) m_manager->EndVolley(GetAttackId());
    }
}
