#include "anim/tbAnimComponent.h"
#include "effects/AnimTrailComponent.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbGameCamera.h"

// Scene moves: the short scripted drop, and teleporting away (rising, hovering, flying off) and
// back in from below or above with the intro played backwards.

namespace {

constexpr uint32 kTeleportFlags = 0x1000u;
constexpr f32 kScriptDropFall = 3.2f;
constexpr uint32 kScriptDropCurve = 17;
constexpr f32 kScriptDropTime = 0.41666666f;
constexpr f32 kScriptDropDepth = 8.2f;
constexpr f32 kScriptDropEnd = 0.5833333f;
constexpr f32 kTeleportHoverTime = 3.0f;
constexpr f32 kTeleportInBelowOutro = 1.4f;
constexpr f32 kTeleportInAboveOutro = 0.4f;
constexpr int32 kTeleportSound = 111;

void TeleportStartTween(tbTween& tween, f32 from, f32 to, uint32 curve, f32 seconds) {
    tween.m_begin = from;
    tween.m_change = to - from;
    tween.Start(curve, seconds);
}

}  // namespace

bool DoroDoduzu::IsTeleportStateId(int32 s) {
    return s == kState_ScriptedDrop || (s >= kState_TeleportOut && s <= kState_TeleportInAbove);
}

void DoroDoduzu::StartTeleportPath(const tbVector3& from, const tbVector3& to, f32 xTime, f32 yTime) {
    m_pathFrom = from;
    m_pathTo = to;
    TeleportStartTween(m_teleportX, from.x, to.x, 1, xTime);
    TeleportStartTween(m_teleportY, from.y, to.y, 1, yTime);
}

void DoroDoduzu::EnterTeleport(int32 s) {
    const tbVector3 at = GetPosition();
    switch (s) {
        case kState_ScriptedDrop:
            m_flags.SetFlagWord(kTeleportFlags);
            PlayAnim("fall", -1, 1.0f, 0);
            m_pathFrom = at;
            m_pathTo = at - tbVector3(0.0f, kScriptDropFall, 0.0f);
            SetBodyGravity(0.0f);
            TeleportStartTween(m_teleportY, 0.0f, 1.0f, kScriptDropCurve, kScriptDropTime);
            if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, kScriptDropDepth));
            OnLanded();
            return;
        case kState_TeleportOut:
            PlayAnim("teleportIntro", 1, 1.0f, 1);
            m_flags.SetFlagWord(kTeleportFlags);
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            if (m_screen) {
                if (tbGameCamera* camera = m_screen->GetGameCamera()) camera->SetFollowTargets(false);
            }
            PlaySound(kTeleportSound);
            if (m_trail) {
                m_trail->PlayAnim("teleportIdle");
                m_trail->SetEnabled(true);
            }
            return;
        case kState_TeleportHover:
            m_flags.SetFlagWord(kTeleportFlags);
            PlayAnim("teleportIdle", -1, 1.0f, 0);
            m_teleportOrigin = at;
            StartTeleportPath(at, at + tbVector3(0.0f, 2.0f, 0.0f), 0.8f, 0.6f);
            SetBodyGravity(0.0f);
            return;
        case kState_TeleportFlyOff:
            m_flags.SetFlagWord(kTeleportFlags);
            PlayAnim("teleportIdle", -1, 1.0f, 0);
            StartTeleportPath(at, at + tbVector3(2.0f, -4.0f, 0.0f), 0.2f, 0.3f);
            SetBodyGravity(0.0f);
            return;
        case kState_TeleportInBelow:
        case kState_TeleportInAbove: {
            PlayAnim("teleportIdle", -1, 1.0f, 0);
            m_flags.SetFlagWord(kTeleportFlags);
            m_teleportOrigin = at;
            const bool below = s == kState_TeleportInBelow;
            const tbVector3 from = below ? at + tbVector3(-2.0f, -8.0f, 0.0f) : at + tbVector3(0.0f, 12.0f, 0.0f);
            const tbVector3 to = below ? at + tbVector3(1.0f, 8.0f, 0.0f) : at;
            StartTeleportPath(from, to, 0.6f, 0.4f);
            SetPosition(tbVector3(from.x, from.y, 0.0f));
            SetBodyGravity(0.0f);
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            m_teleportOutro = false;
            if (m_trail) {
                m_trail->SetEnabled(true);
                m_trail->PlayAnim("teleportIdle");
            }
            return;
        }
        default: return;
    }
}

void DoroDoduzu::UpdateTeleport(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const tbVector3 at = GetPosition();
    switch (s) {
        case kState_ScriptedDrop: {
            m_teleportY.Update(dt);
            const f32 k = m_teleportY.m_value;
            SetPosition(m_pathFrom + (m_pathTo - m_pathFrom) * k);
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            ExtendInvulnerability(0.25f);
            if (t >= kScriptDropEnd) RequestState(kPlayerState_Fall);
            break;
        }
        case kState_TeleportOut:
            if (m_anim && m_anim->HasFinished("teleportIntro")) RequestState(kState_TeleportHover);
            break;
        case kState_TeleportHover:
        case kState_TeleportFlyOff: {
            const bool hover = s == kState_TeleportHover;
            m_teleportX.Update(dt);
            m_teleportY.Update(dt);
            if (m_teleportX.IsDone()) {
                const f32 toX =
                    hover ? (at.x >= m_teleportOrigin.x ? m_teleportOrigin.x - 6.0f : m_teleportOrigin.x + 6.0f)
                          : m_teleportOrigin.x - 6.0f;
                TeleportStartTween(m_teleportX, at.x, toX, 2, hover ? tbRandom::Range(0.5f, 0.7f) : 2.0f);
            }
            if (m_teleportY.IsDone()) {
                const f32 toY =
                    hover ? (at.y > m_teleportOrigin.y ? m_teleportOrigin.y - 1.0f : m_teleportOrigin.y + 1.0f)
                          : m_teleportOrigin.y + 30.0f;
                TeleportStartTween(m_teleportY, at.y, toY, 2, hover ? tbRandom::Range(0.5f, 0.7f) : 1.0f);
            }
            SetPosition(tbVector3(m_teleportX.m_value, m_teleportY.m_value, 0.0f));
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            if (hover && t >= kTeleportHoverTime) RequestState(kState_TeleportFlyOff);
            break;
        }
        case kState_TeleportInBelow:
        case kState_TeleportInAbove: {
            const f32 outroAt = s == kState_TeleportInBelow ? kTeleportInBelowOutro : kTeleportInAboveOutro;
            // The level's own start waits on this while he comes down into it.
            if (s == kState_TeleportInAbove) g_sessionManager.GetLevelState().m_teleportIn = true;
            if (!m_teleportOutro) {
                m_teleportX.Update(dt);
                m_teleportY.Update(dt);
                if (m_teleportX.IsDone()) TeleportStartTween(m_teleportX, at.x, m_teleportOrigin.x, 2, 0.8f);
                if (m_teleportY.IsDone()) TeleportStartTween(m_teleportY, at.y, m_teleportOrigin.y, 2, 0.8f);
                SetPosition(tbVector3(m_teleportX.m_value, m_teleportY.m_value, 0.0f));
                tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
                if (t >= outroAt) {
                    // He arrives by playing his departure backwards, from its last frame.
                    m_teleportOutro = true;
                    if (m_trail) m_trail->SetEnabled(false);
                    PlayAnim("teleportIntro", 1, -1.0f, 1);
                    if (m_anim) m_anim->SetFrame(m_anim->GetFrameCount() - 1);
                    PlaySound(kTeleportSound);
                }
            } else if (m_anim && m_anim->HasFinished("teleportIntro")) {
                ResetGravity();
                RequestState(kPlayerState_Idle);
            }
            break;
        }
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitTeleport(int32 left, int32 next) {
    (void)next;
    if (left == kState_ScriptedDrop) {
        ApplyGravity();
        if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, 1.0f));
        return;
    }
    if (m_trail && (left == kState_TeleportInBelow || left == kState_TeleportInAbove)) m_trail->SetEnabled(false);
    ResetGravity();
}
