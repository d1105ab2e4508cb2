#include "maps/MapEntity.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/Explosion.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "maps/LevelMapEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kMapEntityFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

const tbTexture* MapEntityPalette(int32 index) {
    if (index < 0 || !PaletteManager::Exists()) return nullptr;
    return PaletteManager::GetInstance()->GetPalette(index, true);
}

tbVector3 Unit(const tbVector3& v) {
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : tbVector3();
}

}  // namespace

MapEntity::MapEntity(tbEnv* env, const char* animFile, const char* animName, int32 palette, int32 secondPalette)
    : tbActor(env, nullptr), m_state(this), m_revealEntry(this, MapRevealEntry::kKey_Marker) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_anim = new tbAnimComponent(&passWorld);
    // The marker wears the hero's own look (the second palette); without one it keeps the
    // bundle's colours.
    (void)palette;
    m_anim->SetAnimResource(animFile, secondPalette >= 0 ? MapEntityPalette(secondPalette) : nullptr);
    if (animName && m_anim->HasSequence(animName)) m_anim->PlaySequence(animName, -1, 1.0f, false);
    m_anim->SetFollowTarget(&GetTransform(), kMapEntityFollow);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, m_animZ));
    AddComponent(m_anim, true);
    m_state.SetState(kState_Idle);
}

MapEntity::~MapEntity() {
    m_revealEntry.GetNode().Unlink();
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void MapEntity::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

void MapEntity::SetDepth(f32 depth) { m_anim->GetRenderObject().m_drawDepth = depth; }

void MapEntity::SetAnimOffset(f32 x, f32 y) { m_anim->SetOffset(tbVector3(x, y, m_animZ)); }

void MapEntity::WalkTo(f32 x, f32 y, f32 z) {
    m_target = tbVector3(x, y, z);
    if (m_state.GetState() != kState_Walk) m_state.SetState(kState_Walk);
}

void MapEntity::MoveTo(f32 x, f32 y, f32 z, f32 duration, uint32 curve, f32 delay) {
    m_moveFrom = GetPosition();
    m_target = tbVector3(x, y, z);
    m_tweenDelay = delay;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(curve, duration);
    m_state.SetState(kState_Tween);
}

void MapEntity::Bump(const tbVector3& direction) {
    if (m_state.GetState() == kState_Bump) return;
    m_moveFrom = direction;
    m_state.SetState(kState_Bump);
}

bool MapEntity::IsMoving() const { return m_state.GetState() == kState_Walk || GetPendingState() == kState_Walk; }

void MapEntity::StartReveal() {
    const bool hidden = m_state.GetState() == kState_Hidden || GetPendingState() == kState_Hidden;
    m_state.SetState(hidden ? kState_BlinkIn : kState_Celebrate);
}

bool MapEntity::IsRevealing() const {
    const int32 s = m_state.GetState();
    return s == kState_Celebrate || s == kState_Hidden || s == kState_BlinkIn || GetPendingState() == kState_Celebrate;
}

bool MapEntity::StepWalk(f32 speedX, f32 speedY) {
    const tbVector3 at = GetPosition();
    const tbVector3 d = Unit(m_target - at);
    const f32 dt = m_state.GetDeltaTime();
    tbVector3 next = at;
    next.x += d.x * speedX * dt;
    next.y += d.y * speedY * dt;
    // Arrival on either axis ends the walk: the marker is set onto the target.
    const bool passedX = (d.x > 0.0f && next.x >= m_target.x) || (d.x < 0.0f && next.x <= m_target.x);
    const bool passedY = (d.y > 0.0f && next.y >= m_target.y) || (d.y < 0.0f && next.y <= m_target.y);
    if (passedX || passedY || (d.x == 0.0f && d.y == 0.0f)) {
        SetPosition(m_target);
        return true;
    }
    SetPosition(next);
    return false;
}

void MapEntity::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Walk: PlaySound(m_state.GetPreviousState() == kState_Shake ? kSound_WalkBack : kSound_Walk); break;
        case kState_Bump: PlaySound(kSound_Bump); break;
        case kState_Celebrate:
            m_celebrateSoundTimer = 0.0f;
            m_celebrateEffectTimer = 0.0f;
            break;
        case kState_Hidden: m_anim->SetVisible(false); break;
        case kState_BlinkIn:
            m_anim->SetVisible(true);
            m_blinkTimer = 0.0f;
            break;
        default: break;
    }
}

void MapEntity::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (left == kState_Bump || left == kState_Shake) SetAnimOffset(0.0f, 0.0f);
}

void MapEntity::UpdateCelebrate() {
    if (m_state.PassedTime(kBurstAt) && GetEnv()) {
        const tbVector3 at = GetPosition() + tbVector3(0.0f, kBurstRise, 0.0f);
        if (g_saveSlot.uPlayerType == kAlchemistHero)
            Explosion::SpawnMapBombs(GetEnv(), at);
        else
            Explosion::SpawnMapBurst(GetEnv(), at);
    }
    LevelMapEnv* screen = dynamic_cast<LevelMapEnv*>(GetEnv());
    if (m_state.PassedTime(kOthersAt) && screen) screen->RevealOtherMarkers();
    if (m_state.PassedTime(kShakeAt) && GetEnv() && GetEnv()->GetGameCamera())
        GetEnv()->GetGameCamera()->AddShake(kCameraShake, kCameraShakeTime);
    const f32 t = m_state.GetTimeInState();
    if (t < kCelebrateTime) {
        SetAnimOffset(0.0f, std::fmax(0.0f, kHopHeight * std::sin(4.0f * kPi * t)));
        return;
    }
    SetAnimOffset(0.0f, 0.0f);
    m_state.SetState(kState_Idle);
}

void MapEntity::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Walk:
            if (StepWalk(kWalkSpeedX, kWalkSpeedY)) m_state.SetState(kState_Idle);
            break;
        case kState_Tween: {
            if (m_tweenDelay > 0.0f) {
                m_tweenDelay -= dt;
                break;
            }
            if (std::fabs(m_target.x - m_moveFrom.x) > 1.0f) {
                if (m_target.x < m_moveFrom.x)
                    FaceLeft();
                else
                    FaceRight();
            }
            m_tween.Update(dt);
            tbVector3 p = m_moveFrom + (m_target - m_moveFrom) * m_tween.m_value;
            p.z = GetPosition().z;
            SetPosition(p);
            if (m_tween.IsDone()) {
                FaceRight();
                m_state.SetState(kState_Idle);
            }
            break;
        }
        case kState_Bump: {
            const f32 s = std::sin(kPi * t / kBumpTime);
            SetAnimOffset(s * m_moveFrom.x * kBumpReach, s * m_moveFrom.y * kBumpReach);
            if (t >= kBumpTime) m_state.SetState(kState_Idle);
            break;
        }
        case kState_Celebrate: UpdateCelebrate(); break;
        case kState_Clash:
            FaceLeft();
            SetAnimOffset(std::fmax(0.5f * std::sin(4.0f * kPi * t) + 0.4f, 0.25f), 0.0f);
            break;
        case kState_Shake:
            SetAnimOffset(tbRandom::Range(-kShakeReach, kShakeReach), 0.0f);
            if (t >= kShakeTime) m_state.SetState(kState_Idle);
            break;
        case kState_BlinkIn:
            m_blinkTimer += dt;
            while (m_blinkTimer >= kBlinkPeriod) {
                m_blinkTimer -= kBlinkPeriod;
                m_anim->ToggleVisible();
            }
            if (t >= kBlinkTime) {
                m_anim->SetVisible(true);
                m_state.SetState(kState_Idle);
            }
            break;
        case kState_Hop: SetAnimOffset(0.0f, std::fmax(0.0f, kHopHeight * std::sin(4.0f * kPi * t))); break;
        default: break;
    }
}
