#include "objects/TorpedoLauncher.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "math/tbMathUtil.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "objects/TimedPhase.h"
#include "objects/Torpedo.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kLauncherArtOffset(0.0f, 0.0f, 3.1f);
constexpr uint32 kLauncherDefenseMask = 4;
constexpr uint32 kLauncherAttackMask = 1;
constexpr f32 kLauncherDamageTimeout = 0.4f;
constexpr int32 kLauncherPassType1 = 28;
constexpr int32 kLauncherPassType2 = 29;
constexpr int32 kLauncherPathMode = 2;
const tbVector3 kLauncherPathOffset(0.8f, 0.8f, 0.0f);
constexpr f32 kLauncherPointLift = 0.8f;
constexpr f32 kLauncherOnScreenMargin = 0.3f;
/// The tube itself bumps what it touches without hurting it.
constexpr AttackDef kLauncherBump = {0.0f,    10.0f, {1.0f, 0.5f, 0.0f}, 0, 1, 0.0f, kLauncherDamageTimeout, 0,
                                     nullptr, 0.0f};

tbVector3 LauncherHeading(const tbVector3& heading) {
    // Only its sign on each axis turns the tube; a point that gives none fires to the right.
    const f32 x = heading.x < 0.0f ? -1.0f : (heading.x > 0.0f ? 1.0f : 0.0f);
    const f32 y = heading.y < 0.0f ? -1.0f : 0.0f;
    return tbVector3(x == 0.0f && y == 0.0f ? 1.0f : x, y, 0.0f);
}

}  // namespace

TorpedoLauncher::TorpedoLauncher(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& heading, f32 rotation)
    : tbActor(env, spawnPoint), m_state(this), m_heading(LauncherHeading(heading)), m_rotation(rotation) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_angle = Torpedo::HeadingAngle(m_heading, rotation);
    // A launcher travelling a path is rebuilt from its first place, not where the path left it.
    tbVector3 spawnAt = position;
    const bool remembered = spawnPoint && (spawnPoint->GetKeptValue(0) != 0.0f || spawnPoint->GetKeptValue(1) != 0.0f);
    if (remembered) spawnAt = tbVector3(spawnPoint->GetKeptValue(0), spawnPoint->GetKeptValue(1), position.z);
    const tbVector3 at = spawnAt + LevelObjectUtil::TurnedZ(m_heading * -kSetBack, rotation);

    if (spawnPoint) {
        m_timeOn = TimedPhase::ReadTime(spawnPoint, "TIMEON", 0.0f, "TorpedoLauncher");
        m_timeOff = TimedPhase::ReadTime(spawnPoint, "TIMEOFF", 0.0f, "TorpedoLauncher");
        const f32 shake = TimedPhase::ReadTime(spawnPoint, "SHAKE_TIME", 0.0f, "TorpedoLauncher");
        m_shakeTime = shake;
        m_fireOnHit = spawnPoint->HasProperty("HITTABLE") ? 0 : 1;
    }
    const f32 offset = spawnPoint ? spawnPoint->GetPropertyFloat("TIMEOFFSET", 0.0f) : 0.0f;

    AddComponent(&m_state, false);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, kLauncherArtOffset);
    m_anim->PlaySequence("launcherIdle", -1, 1.0f, false);
    m_anim->SetAngle(rotation);
    m_body = PlatformUtil::AttachAnimBody(this, m_anim, at, PlatformUtil::kCategory_Moving, 0, "TorpedoLauncher");
    SetPosition(at);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, kLauncherDefenseMask, 0);
    m_combat->SetAttack(kLauncherBump);
    m_combat->SetFollowFacing(false);
    m_combat->SetAttackMask(kLauncherAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->GetAttackData().SetTimeout(kLauncherDamageTimeout);
    m_combat->SetShapesRotate(true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    // The torpedo waits in the tube's mouth, where the point stands.
    m_loadPosition = GetPosition() + LevelObjectUtil::TurnedZ(m_heading * kSetBack, rotation);
    m_lastPosition = GetPosition();
    bool load = true;
    m_state.ForceState(kState_Loaded);
    if (m_timeOn != 0.0f && m_timeOff != 0.0f) {
        const f32 phase = TimedPhase::OnScreen(env, offset, m_timeOn + m_timeOff);
        if (phase > m_timeOff) {
            load = false;
            m_timeOffset = phase;
            m_state.ForceState(kState_Empty);
        } else {
            m_timeOffset = phase - m_timeOff;
        }
    }
    if (load) Load();

    EntitySplineParams params;
    params.m_loopMode = kLauncherPathMode;
    params.m_offset = kLauncherPathOffset;
    if (spawnPoint && spawnPoint->GetProperty("PATH")) {
        m_path = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_path) AddComponent(m_path, true);
    }
    if (spawnPoint) {
        if (!remembered) {
            spawnPoint->SetKeptValue(0, spawnAt.x);
            spawnPoint->SetKeptValue(1, spawnAt.y);
        }
        spawnPoint->SetPosition(GetPosition() + tbVector3(0.0f, kLauncherPointLift, 0.0f));
    }
}

TorpedoLauncher::~TorpedoLauncher() {
    m_shake.GetNode().Unlink();
    RemoveComponent(&m_state);
}

Torpedo* TorpedoLauncher::GetTorpedo() const { return static_cast<Torpedo*>(m_torpedo.Get()); }

void TorpedoLauncher::Load() {
    tbEnv* env = GetEnv();
    if (!env || m_torpedo.Get()) return;
    auto* torpedo = new Torpedo(env, GetSpawnPoint(), m_loadPosition, m_heading, m_rotation);
    env->AddActor(torpedo);
    m_torpedo.Set(torpedo);
    m_loaded = 1;
}

void TorpedoLauncher::LetGo() {
    if (Torpedo* torpedo = GetTorpedo()) {
        torpedo->SetCullMode(GetCullMode());
        torpedo->Launch(m_shakeTime);
    }
    m_torpedo.Set(nullptr);
    m_loaded = 0;
}

uint32 TorpedoLauncher::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    return (type == kLauncherPassType1 || type == kLauncherPassType2) ? 0u : 1u;
}

void TorpedoLauncher::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void TorpedoLauncher::OnDamaged(const AttackData&) {
    if (m_state.GetState() == kState_Loaded && m_fireOnHit) m_state.SetState(kState_Firing);
}

void TorpedoLauncher::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Loaded: m_anim->PlaySequence("launcherIdle", -1, 1.0f, false); break;
        case kState_Firing:
            m_anim->PlaySequence("launcherGo", 1, 1.0f, true);
            LetGo();
            break;
        case kState_Empty:
            m_anim->PlaySequence("launcherGo", 1, 1.0f, true);
            if (m_anim->GetFrameCount() > 1) m_anim->SetFrame(1);
            break;
        case kState_Reloading: {
            m_anim->PlaySequence("launcherGo", 1, -1.0f, true);
            if (m_anim->GetFrameCount() > 0) m_anim->SetFrame(m_anim->GetFrameCount() - 1);
            Load();
            const tbVector3 back(std::cos(m_angle), std::sin(m_angle), 0.0f);
            m_reloadFrom = m_loadPosition - back * kReloadDistance;
            if (Torpedo* torpedo = GetTorpedo()) torpedo->SetPosition(m_reloadFrom);
            m_reload.m_begin = 0.0f;
            m_reload.m_change = 1.0f;
            m_reload.Start(kTweenCurve_Linear, kReloadTime);
            break;
        }
        default: break;
    }
}

void TorpedoLauncher::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Loaded:
            // A torpedo taken away while loaded (culled, removed) leaves the tube empty.
            if (!m_torpedo.Get()) {
                m_loaded = 0;
                m_state.SetState(kState_Empty);
                break;
            }
            if (m_timeOn != 0.0f && t + m_timeOffset > m_timeOn) {
                m_timeOffset = 0.0f;
                m_state.SetState(kState_Firing);
            }
            break;
        case kState_Firing:
            if (LevelObjectUtil::IsSequenceDone(m_anim, "launcherGo")) m_state.SetState(kState_Empty);
            break;
        case kState_Empty:
            if (m_timeOff != 0.0f && t + m_timeOffset > m_timeOff) {
                m_timeOffset = 0.0f;
                m_state.SetState(kState_Reloading);
            }
            break;
        case kState_Reloading: {
            if (m_state.PassedTime(kReloadSoundTime) && m_timeOn == 0.0f &&
                LevelObjectUtil::IsOnScreen(this, kLauncherOnScreenMargin)) {
                LevelObjectUtil::PlaySound(m_sound, kSound_Reload);
            }
            m_reload.Update(m_state.GetDeltaTime());
            Torpedo* torpedo = GetTorpedo();
            if (!torpedo) {
                m_loaded = 0;
                m_state.SetState(kState_Empty);
                break;
            }
            tbVector3 at;
            LerpVector(at, m_reloadFrom, m_loadPosition, m_reload.m_value);
            torpedo->SetPosition(at);
            if (LevelObjectUtil::IsSequenceDone(m_anim, "launcherGo") && m_reload.m_value >= 1.0f) {
                m_state.SetState(kState_Loaded);
            }
            break;
        }
        default: break;
    }
}

void TorpedoLauncher::Update(float dt) {
    tbActor::Update(dt);
    // What the path moved the tube this frame, its mouth and a held torpedo move as well.
    const tbVector3 moved = GetPosition() - m_lastPosition;
    m_lastPosition = GetPosition();
    if (moved.LengthSquared() == 0.0f) return;
    m_loadPosition = m_loadPosition + moved;
    m_reloadFrom = m_reloadFrom + moved;
    if (Torpedo* torpedo = GetTorpedo()) torpedo->SetPosition(torpedo->GetPosition() + moved);
}
