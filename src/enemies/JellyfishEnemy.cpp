#include "enemies/JellyfishEnemy.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/LightningFlashComponent.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "anim/tbSplineComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kJellyfishEnemyRaise = 2.0f, kJellyfishEnemySmallRaise = 2.4f;
constexpr f32 kJellyfishEnemySpriteDepth = -0.5f;
constexpr f32 kJellyfishEnemyInfiniteHealth = 100.0f, kJellyfishEnemyCoopHealth = 2.0f;
constexpr f32 kWeakHealth = 1.0f;
constexpr f32 kJellyfishEnemyOnScreenMargin = 3.0f;
constexpr f32 kJellyfishEnemyBobPeriod = 0.666668f, kJellyfishEnemyBobSize = 0.085f;
constexpr f32 kLevelRangeX = 2.5f;
constexpr f32 kWindUpSpeed = 5.0f;
constexpr int32 kSplineLoopMode = 2;
enum JellyfishEnemySound : int32 { kJellyfishEnemySound_Shock = 207 };
enum JellyfishEnemyAttackType : int32 {
    kJellyfishEnemyType_Thrust = 4,
    kJellyfishEnemyType_Deflect = 5,
    kJellyfishEnemyType_Launch = 26,
    kJellyfishEnemyType_Clear = 27,
    kJellyfishEnemyType_Spin = 34,
    kJellyfishEnemyType_SpinAlt = 35,
    kJellyfishEnemyType_ThrustAlt = 40,
};

bool JellyfishEnemyIsStrike(int32 type) {
    return type == kJellyfishEnemyType_Thrust || type == kJellyfishEnemyType_Deflect ||
           type == kJellyfishEnemyType_ThrustAlt;
}

/// A hero's blow a charged jellyfish turns back.
bool IsShockedBlow(int32 type) {
    return JellyfishEnemyIsStrike(type) || type == kJellyfishEnemyType_Launch || type == kJellyfishEnemyType_Clear ||
           type == kJellyfishEnemyType_Spin || type == kJellyfishEnemyType_SpinAlt;
}

const tbTexture* JellyfishEnemyPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

/// The hero in player slot `index`, null when there is none.
gkEnvPlayer* PlayerAt(int32 index) {
    return (index >= 0 && index < PlayerUtil::GetPlayerCount()) ? PlayerUtil::GetPlayer(index) : nullptr;
}

CombatCore* CombatOf(gkEnvPlayer* player) {
    tbActor* actor = player ? player->GetActor() : nullptr;
    return actor ? actor->FindComponent<CombatCore>() : nullptr;
}

}  // namespace

JellyfishEnemy::JellyfishEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    f32 health = 1.0f;
    bool small = false;
    if (spawnPoint) {
        m_electric = spawnPoint->HasProperty("ELECTRIC");
        if (spawnPoint->HasProperty("INFINITE_HEALTH")) {
            m_infiniteHealth = true;
            health = kJellyfishEnemyInfiniteHealth;
        }
        const f32 timeOn = spawnPoint->GetPropertyFloat("TIMEON", 0.0f);
        if (timeOn > 0.0f) m_timeOn = timeOn;
        const f32 timeOff = spawnPoint->GetPropertyFloat("TIMEOFF", 0.0f);
        if (timeOff > 0.0f) m_timeOff = timeOff;
        const f32 offset = spawnPoint->GetPropertyFloat("TIMEOFFSET", 0.0f);
        m_timeOffset = offset > 0.0f ? offset + m_timeOn : m_timeOn;
        small = spawnPoint->HasProperty("SMALL");
        if (PlayerUtil::IsCoop() && spawnPoint->HasProperty("coopMultiHit")) health = kJellyfishEnemyCoopHealth;
    } else {
        m_timeOffset = m_timeOn;
    }
    SetPosition(position + tbVector3(0.0f, small ? kJellyfishEnemySmallRaise : kJellyfishEnemyRaise, 0.0f));
    m_state.SetState(kJellyState_Float);
    tbAnimComponent* anim =
        MakeSprite(small ? kSmallBundle : kBundle, tbVector3(0.0f, 0.0f, kJellyfishEnemySpriteDepth));
    m_combat.Init(env, anim, health, 2, 1);
    SetTouchAttack(true);
    UpdatePalette();
    AddEnemyFlags(kEnemyFlag_HazardProof);
    m_baseY = GetPosition().y;
    if (scale.x < 0.0f) FaceLeft();
    m_zapTimer = m_timeOffset + m_timeOn;
    if (m_electric && m_timeOn != 0.0f && m_timeOff != 0.0f) {
        const f32 cycle = m_timeOff + m_timeOn;
        const gkEnv* screen = GetScreen();
        const f32 phase = std::fmod((screen ? screen->GetTime() : 0.0f) + m_timeOffset, cycle);
        if (phase > m_timeOff) {
            m_timeOffset = phase;
            m_zapOn = true;
            m_zapTimer = m_timeOn - (phase - m_timeOff);
            const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
            if (camera &&
                camera->IsPointOnScreen(position.x, position.y, position.z, kJellyfishEnemyOnScreenMargin, false)) {
                PlayShockSound();
            }
        } else {
            m_zapTimer = m_timeOff - phase;
        }
    }
    AddEnemyFlags(kEnemyFlag_NoDrops);
    InitPhysics();
    if (spawnPoint) {
        EntitySplineParams params;
        params.m_loopMode = kSplineLoopMode;
        m_spline = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_spline) AddComponent(m_spline, true);
    }
    if (g_saveSlot.uPlayerType == kPlayerType_Devedid || g_saveSlot.uPlayerType == kPlayerType_Zova) {
        auto* flash = new (std::nothrow) LightningFlashComponent();
        if (flash) {
            flash->SetTargets(this, anim);
            AddComponent(flash, true);
        }
    }
}

JellyfishEnemy::~JellyfishEnemy() = default;

void JellyfishEnemy::OffsetStoredPositions(const tbVector3& offset) {
    if (m_spline && m_spline->GetSpline() && m_spline->GetMover())
        m_spline->GetMover()->SetOffset(m_spline->GetMover()->GetOffset() + offset);
    EnemyEntity::OffsetStoredPositions(offset);
}

void JellyfishEnemy::PlayShockSound() {
    if (m_sound && m_sound->IsPlaying(kJellyfishEnemySound_Shock)) return;
    PlaySound(kJellyfishEnemySound_Shock);
}

uint16 JellyfishEnemy::PaletteFor(f32 health) const {
    if (m_infiniteHealth) return kPalette_Infinite;
    const bool strong = health > kWeakHealth;
    if (m_electric) return strong ? kPalette_Electric : kPalette_ElectricWeak;
    return strong ? kPalette_Plain : kPalette_PlainWeak;
}

void JellyfishEnemy::UpdatePalette() {
    const uint16 index = PaletteFor(m_combat.GetHealth());
    SetPalette(index);
    if (m_fHurtFlashTime <= 0.0f && m_pAnim) {
        m_shownPalette = index;
        m_pAnim->SetOverridePalette(JellyfishEnemyPalette(index));
    }
}

uint32 JellyfishEnemy::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kJellyState_WindUp) return 0;
    if (EnemyEntity::GetHitFlags(attack) == 0) return 0;
    const int32 type = attack.GetType();
    bool immune = false;
    if (m_zapOn && m_shockCooldown <= 0.0f && attack.IsFromPlayer() && JellyfishEnemyIsStrike(type)) {
        gkEnvPlayer* hero = PlayerAt(attack.GetPlayerIndex());
        CombatCore* core = CombatOf(hero);
        immune = hero && hero->IsActive() && core && !(core->TestHit(m_combat.GetAttackData(), 0) & 0x1);
    }
    if (m_zapOn && attack.IsFromPlayer() && !immune && IsShockedBlow(type)) {
        m_pendingShockPlayer = attack.GetPlayerIndex();
        return 0;
    }
    switch (type) {
        case kJellyfishEnemyType_Launch:
        case kJellyfishEnemyType_Clear: return 0x40041;
        case kJellyfishEnemyType_Spin:
        case kJellyfishEnemyType_SpinAlt:
        case kJellyfishEnemyType_Thrust:
        case kJellyfishEnemyType_ThrustAlt: return 0x41;
        default: return 1;
    }
}

void JellyfishEnemy::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    if (m_infiniteHealth) m_combat.RefillHealth();
    UpdatePalette();
}

f32 JellyfishEnemy::Bob(f32 dt) const {
    return std::sin(kPi * m_state.GetTimeInState() / kJellyfishEnemyBobPeriod) * kJellyfishEnemyBobSize * (dt * 60.0f);
}

void JellyfishEnemy::UpdateShock() {
    if (m_pendingShockPlayer < 0) return;
    gkEnvPlayer* hero = PlayerAt(m_pendingShockPlayer);
    // A hero who is not there yet keeps the shock waiting for the next update.
    if (!hero) return;
    if (hero->IsActive()) {
        if (CombatCore* core = CombatOf(hero)) core->ReceiveHit(m_combat.GetAttackData(), 0);
    }
    m_pendingShockPlayer = -1;
    m_shockCooldown = kShockCooldown;
}

void JellyfishEnemy::UpdateChargeCycle(f32 dt) {
    // A timer already at 0 (a phase that lands on the end of the off time) switches now rather
    // than never.
    if (m_zapTimer > 0.0f) m_zapTimer -= dt;
    if (m_zapTimer <= 0.0f) {
        m_zapOn = !m_zapOn;
        if (m_zapOn) {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 at = GetPosition();
            if (camera && camera->IsPointOnScreen(at.x, at.y, at.z, kJellyfishEnemyOnScreenMargin, false))
                PlayShockSound();
        } else {
            m_pAnim->SetSequenceByName("idle");
            UpdatePalette();
        }
        m_zapTimer = m_zapOn ? m_timeOn : m_timeOff;
    }
    if (m_zapOn) {
        m_flickerTimer -= dt;
        if (m_flickerTimer <= 0.0f) {
            m_flickerTimer = kFlickerTime;
            if (m_pAnim->IsPlaying("zap")) {
                m_pAnim->SetSequenceByName("idle");
                UpdatePalette();
            } else {
                m_pAnim->SetSequenceByName("zap");
            }
        }
    }
    if (m_fHurtFlashTime <= 0.0f) {
        if (m_pAnim->IsPlaying("idle")) {
            UpdatePalette();
        } else if (m_pAnim->IsPlaying("zap")) {
            m_shownPalette = kPalette_ElectricWeak;
            m_pAnim->SetOverridePalette(JellyfishEnemyPalette(kPalette_ElectricWeak));
        }
    }
}

void JellyfishEnemy::UpdateChase(f32 dt) {
    m_chaseTween.Update(dt);
    const f32 speed = m_chaseTween.m_value * kChaseSpeed;
    const tbVector3 fromTarget = GetVectorFromTarget();
    tbVector3 d(-fromTarget.x, -fromTarget.y, 0.0f);
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    d = length > 0.0f ? d * (1.0f / length) : tbVector3();
    if (std::fabs(fromTarget.x) <= kLevelRangeX && m_chaseDir.x != 0.0f) d.x = m_chaseDir.x;
    m_baseY = GetPosition().y;
    tbVector3 at = GetPosition();
    at.y = m_baseY + Bob(dt);
    SetPosition(at);
    MoveByVelocity(d * speed);
    m_chaseDir = d;
    if (d.x < 0.0f) {
        FaceLeft();
    } else if (d.x > 0.0f) {
        FaceRight();
    }
}

void JellyfishEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kJellyState_Float:
            m_pAnim->PlaySequence("idle", 1, 1.0f, false);
            m_baseY = GetPosition().y;
            break;
        case kJellyState_WindUp: m_pAnim->PlaySequence("idle", 1, kWindUpSpeed, false); break;
        case kJellyState_Chase:
            m_pAnim->PlaySequence("idle", -1, 1.0f, true);
            m_chaseTween.m_begin = 0.0f;
            m_chaseTween.m_change = 1.0f;
            m_chaseTween.Start(kTweenCurve_InQuad, kChaseRampTime);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void JellyfishEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_shockCooldown > 0.0f) m_shockCooldown -= dt;
    switch (m_state.GetState()) {
        case kJellyState_Float: {
            UpdateShock();
            if (m_pAnim->HasFinished("idle")) m_pAnim->Restart(1, 1.0f);
            const tbVector3 offset = m_pAnim->GetOffset();
            m_pAnim->SetOffset(tbVector3(offset.x, Bob(dt), offset.z));
            if (m_electric) UpdateChargeCycle(dt);
            break;
        }
        case kJellyState_WindUp:
            if (m_pAnim->HasFinished("idle")) m_state.SetState(kJellyState_Chase);
            break;
        case kJellyState_Chase: UpdateChase(dt); break;
        default: EnemyEntity::UpdateState(); break;
    }
}
