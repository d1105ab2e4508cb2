// The giant alchemist's movement controllers, its attack script and the two bodies' attack
// machines.

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaDevoveBoss.h"
#include "bosses/GigaDevoveLaser.h"
#include "bosses/GigaDevoveProj.h"
#include "bosses/GigaDevoveVudi.h"
#include "effects/Explosion.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

enum GigaDevoveScriptSound : int32 {
    kGigaDevoveScriptSound_Step = 90,
    kGigaDevoveScriptSound_Dash = 179,
    kGigaDevoveScriptSound_Open = 225,
    kGigaDevoveScriptSound_Open2 = 152,
    kGigaDevoveScriptSound_Open3 = 99,
    kGigaDevoveScriptSound_Open4 = 171,
    kGigaDevoveScriptSound_Shake = 217,
    kGigaDevoveScriptSound_Land = 216,
    kGigaDevoveScriptSound_Charge = 213,
    kGigaDevoveScriptSound_Laser = 214,
    kGigaDevoveScriptSound_Laser2 = 201,
    kGigaDevoveScriptSound_Bubble = 450,
};

constexpr uint32 kGigaDevoveSine = 18, kGigaDevoveInQuad = 0, kGigaDevoveOutQuad = 1, kGigaDevoveInOutQuad = 2;
constexpr int32 kGigaDevoveEndCell = -1;

/// The attack table: picks by health band, pattern and step; kGigaDevoveEndCell rows end with
/// the end pick.
struct GigaDevoveRow {
    int32 picks[6];
    int32 length;
    int32 endPick;
};
constexpr GigaDevoveRow kGigaDevoveTable[2][2] = {
    {{{1, 4, 3, 5, kGigaDevoveEndCell, 0}, 5, 1}, {{2, 4, 1, 5, 3, kGigaDevoveEndCell}, 6, 2}},
    {{{6, 11, 7, 12, 0, 0}, 4, -1}, {{10, 8, 9, 12, 0, 0}, 4, -1}},
};

f32 GigaDevoveRange(f32 a, f32 b) { return tbRandom::Range(a, b); }

}  // namespace

// --- Movement ---------------------------------------------------------------------------------

void GigaDevoveBoss::PickMotionX(GigaDevoveMotion& m) {
    m.m_from.x = m.m_position.x;
    switch (m.m_mode) {
        case GigaDevoveMotion::kMode_Hover:
            m.m_to.x = m.m_xToggle ? m.m_anchor.x + m.FacingSign(2.0f * m.m_amplitude.x) : m.m_anchor.x;
            m.m_xToggle = !m.m_xToggle;
            break;
        case GigaDevoveMotion::kMode_HoverHigh:
            m.m_to.x = m.m_xToggle ? m.m_anchor.x + m.FacingSign(1.5f * m.m_amplitude.x)
                                   : m.m_anchor.x - m.FacingSign(0.5f * m.m_amplitude.x);
            m.m_xToggle = !m.m_xToggle;
            break;
        case GigaDevoveMotion::kMode_Scripted:
        case GigaDevoveMotion::kMode_Arc: break;
        default:
            m.m_to.x = m_arenaCentre.x > GetPosition().x ? m_arena.GetMax().x - 9.6f : m_arena.GetMin().x + 9.6f;
            break;
    }
    m.m_tweenX.m_begin = 0.0f;
    m.m_tweenX.m_change = 1.0f;
    if (m.m_mode == GigaDevoveMotion::kMode_Arc) {
        m.m_tweenX.Start(m.m_curveX, m.m_durationX);
    } else if (m.m_mode == GigaDevoveMotion::kMode_Scripted) {
        m.m_tweenX.Start(m.m_curve, m.m_duration);
    } else {
        m.m_tweenX.Start(kGigaDevoveSine, 3.5f);
    }
    ++m.m_retargets;
}

void GigaDevoveBoss::PickMotionY(GigaDevoveMotion& m) {
    m.m_from.y = m.m_position.y;
    m.m_tweenY.m_begin = 0.0f;
    m.m_tweenY.m_change = 1.0f;
    if (m.m_mode == GigaDevoveMotion::kMode_Arc) {
        m.m_tweenY.Start(m.m_curveY, m.m_durationY);
    } else if (m.m_mode == GigaDevoveMotion::kMode_Scripted) {
        m.m_tweenY.Start(m.m_curve, m.m_duration);
    } else {
        m.m_to.y = m.m_anchor.y + (m.m_upToggle ? m.m_amplitude.y : -m.m_amplitude.y) +
                   (m.m_mode == GigaDevoveMotion::kMode_HoverHigh ? 1.6f : 0.0f);
        m.m_tweenY.Start(kGigaDevoveSine, 2.0f);
        m.m_upToggle = !m.m_upToggle;
    }
    ++m.m_retargets;
}

void GigaDevoveBoss::UpdateMotion(GigaDevoveMotion& m, f32 dt) {
    m.m_from.z = m.m_position.z;
    if (m.m_restart || m.m_mode != m.m_lastMode) {
        m.m_upToggle = m.m_xToggle = false;
        PickMotionX(m);
        PickMotionY(m);
        m.m_restart = false;
    }
    if (m.m_mode != GigaDevoveMotion::kMode_Scripted) {
        if (m.m_tweenX.IsDone()) PickMotionX(m);
        if (m.m_tweenY.IsDone()) PickMotionY(m);
    }
    const f32 x = m.m_from.x + (m.m_to.x - m.m_from.x) * m.m_tweenX.m_value;
    const f32 y = m.m_from.y + (m.m_to.y - m.m_from.y) * m.m_tweenY.m_value;
    m.m_tweenX.Update(dt);
    m.m_tweenY.Update(dt);
    m.m_wobble.Update(dt);
    const tbVector3 wobble = m.m_wobble.GetOffset();
    m.m_position = tbVector3(x + wobble.x * 0.05f, y + wobble.y * 0.05f, GetPosition().z);
    m.m_lastMode = m.m_mode;
}

void GigaDevoveBoss::UpdateMotions(f32 dt) {
    m_topMotion.m_position = GetPosition();
    m_topMotion.m_facingRight = !IsFacingLeft();
    UpdateMotion(m_topMotion, dt);
    SetPosition(m_topMotion.m_position);
    UpdateMotion(m_bottomMotion, dt);
    if (m_followPosition) m_bottomMotion.m_position = m_topMotion.m_position;
    if (m_followFacing) m_bottomMotion.m_facingRight = !IsFacingLeft();
}

void GigaDevoveBoss::HoverAt(GigaDevoveMotion& m, f32 a, f32 b) {
    m.m_mode = GigaDevoveMotion::kMode_Hover;
    m.m_anchor = ArenaPoint(a, b, m.m_facingRight);
    m.Restart();
}

void GigaDevoveBoss::TweenTo(GigaDevoveMotion& m, const tbVector3& to, uint32 curve, f32 seconds) {
    m.Script(GigaDevoveMotion::kMode_Scripted, curve, seconds);
    m.m_to = tbVector3(to.x, to.y, m.m_position.z);
}

void GigaDevoveBoss::CopyTopIntoBottom(bool keepFacing) { m_bottomMotion.CopyFrom(m_topMotion, keepFacing); }

tbVector3 GigaDevoveBoss::CurrentCoords(const GigaDevoveMotion& m) const {
    return ToArenaCoords(m.m_position, m.m_facingRight);
}

// --- The attack script ------------------------------------------------------------------------

int32 GigaDevoveBoss::TablePick(bool lowHealth, int32 pattern, int32 step, bool* ends, int32* endPick) {
    const GigaDevoveRow& row = kGigaDevoveTable[lowHealth ? 1 : 0][pattern & 1];
    const int32 i = std::min(std::max(step, 0), row.length - 1);
    *endPick = row.endPick;
    *ends = i == row.length - 1;
    return row.picks[i];
}

void GigaDevoveBoss::ChooseAttack() {
    const f32 fraction = TopFraction();
    f32 delay = 1.5f;
    if (fraction <= 0.95f) {
        delay = 1.25f;
        m_topMotion.m_amplitude = m_bottomMotion.m_amplitude = tbVector3(3.2f, 0.4f, 0.0f);
    }
    if (fraction <= 0.85f) delay = 1.0f;
    if (fraction <= 0.6f) delay = 0.75f;
    const bool low = fraction <= 0.5f;
    if (!(m_state.GetTimeInState() > delay)) return;
    m_followPosition = m_followFacing = true;
    m_turned = m_startFacingLeft != IsFacingLeft();
    if (m_step == 0 || (low && !m_lowHealth)) {
        if (low && !m_lowHealth) {
            m_lowHealth = true;
            m_step = 0;
        }
        m_pattern = tbRandom::Next() % 3 == 0 ? 1 : 0;
        m_startFacingLeft = IsFacingLeft();
    }
    bool ends = false;
    int32 endPick = 0;
    int32 pick = TablePick(m_lowHealth, m_pattern, m_step, &ends, &endPick);
    ++m_step;
    if (pick == kGigaDevoveEndCell) pick = (m_turned && m_crossed) ? endPick : 0;
    if (ends) m_step = 0;
    StartPick(pick);
}

void GigaDevoveBoss::StartPick(int32 pick) {
    m_pick = pick;
    BodyPart& top = m_parts[kPart_Top];
    BodyPart& bottom = m_parts[kPart_Bottom];
    auto wait = [](BodyPart& part, int32 repeat, int32 next, f32 seconds) {
        part.repeat = repeat;
        part.next = next;
        part.wait = seconds;
        part.machine.SetState(kPart_Wait, true);
    };
    switch (pick) {
        case 0:
            m_followPosition = false;
            m_followFacing = true;
            m_state.SetState(kState_StepBack);
            return;
        case 1:
        case 2:
            top.variant = pick == 1 ? 1 : 0;
            top.machine.SetState(kPart_OpenMouth, true);
            break;
        case 3: top.machine.SetState(kPart_OpenForBombs, true); break;
        case 4: bottom.machine.SetState(kPart_Charge, true); break;
        case 5:
            top.repeat = 3 + int32(tbRandom::Next() % 3);
            top.machine.SetState(kPart_Shake, true);
            break;
        case 6:
            m_followPosition = m_followFacing = false;
            top.repeat = 3 + int32(tbRandom::Next() % 3);
            top.machine.SetState(kPart_Shake, true);
            m_bottomMotion.Restart();
            wait(bottom, top.repeat - 1, kPart_Shake, GigaDevoveRange(3.0f, 3.1f));
            break;
        case 7:
            m_followPosition = m_followFacing = false;
            top.variant = 1;
            top.machine.SetState(kPart_OpenMouth, true);
            m_topMotion.m_mode = GigaDevoveMotion::kMode_HoverHigh;
            m_topMotion.Restart();
            wait(bottom, 3, kPart_Shake, GigaDevoveRange(1.5f, 2.0f));
            break;
        case 8:
            m_followPosition = false;
            top.variant = 0;
            top.machine.SetState(kPart_OpenMouth, true);
            m_topMotion.m_mode = GigaDevoveMotion::kMode_HoverHigh;
            m_topMotion.Restart();
            wait(bottom, 2, kPart_Rise, GigaDevoveRange(1.0f, 1.2f));
            break;
        case 9:
            m_followPosition = false;
            bottom.machine.SetState(kPart_Charge, true);
            m_bottomMotion.m_mode = GigaDevoveMotion::kMode_Hover;
            m_bottomMotion.Restart();
            wait(top, 2, kPart_Rise, GigaDevoveRange(1.0f, 1.2f));
            break;
        case 10:
            m_followPosition = false;
            top.repeat = 2;
            top.machine.SetState(kPart_Rise, true);
            wait(bottom, 2, kPart_Rise, GigaDevoveRange(1.0f, 1.2f));
            break;
        case 11:
            m_followPosition = m_followFacing = false;
            bottom.machine.SetState(kPart_Charge, true);
            m_bottomMotion.m_mode = GigaDevoveMotion::kMode_Hover;
            m_bottomMotion.Restart();
            wait(top, 1, kPart_Rise, GigaDevoveRange(1.0f, 1.2f));
            break;
        case 12:
            top.machine.SetState(kPart_OpenForBombs, true);
            m_followPosition = false;
            m_followFacing = true;
            m_bottomMotion.Restart();
            break;
        default: return;
    }
    m_state.SetState(kState_Attack);
}

void GigaDevoveBoss::UpdateAttackRunning() {
    BodyPart& top = m_parts[kPart_Top];
    BodyPart& bottom = m_parts[kPart_Bottom];
    if (m_state.GetTimeInState() <= 0.0f || top.machine.IsStatePending() || bottom.machine.IsStatePending()) return;
    if (top.machine.GetState() != kPart_Idle || bottom.machine.GetState() != kPart_Idle) return;
    if (!m_followPosition) {
        m_topMotion.Restart();
        m_bottomMotion.Restart();
    }
    if (top.machine.GetPreviousState() == kPart_Land) {
        m_state.SetState(IsFacingTarget() ? kState_ReturnHome : kState_StepBack);
        return;
    }
    if (m_pattern == 0 && m_step == 3 && m_lowHealth) {
        m_followFacing = true;
        m_bottomMotion.m_anchor = ArenaPoint(0.0f, 0.0f, !IsFacingLeft());
        m_bottomMotion.m_facingRight = !IsFacingLeft();
        m_bottomMotion.m_mode = GigaDevoveMotion::kMode_Hover;
        m_bottomMotion.Restart();
    }
    m_state.SetState(kState_Hub);
}

// --- Crossing the arena -----------------------------------------------------------------------

void GigaDevoveBoss::EnterCross(int32 state) {
    switch (state) {
        case kState_StepBack: {
            Play(m_pAnim, "closed", -1);
            m_crossed = true;
            m_topMotion.SetWobble(20.0f);
            m_topMotion.Script(GigaDevoveMotion::kMode_Scripted, kGigaDevoveInOutQuad, 1.0f);
            CopyTopIntoBottom(true);
            m_topMotion.m_from = m_topMotion.m_position;
            m_bottomMotion.m_from = m_bottomMotion.m_position;
            m_split = !m_followPosition && tbRandom::Next() % 2 == 0;
            m_followFacing = true;
            PlaySound(kGigaDevoveScriptSound_Step);
            const tbVector3 n = CurrentCoords(m_topMotion), n2 = CurrentCoords(m_bottomMotion);
            m_topMotion.m_saved = n;
            m_bottomMotion.m_saved = n2;
            if (m_split) {
                m_topMotion.m_to = ArenaPoint(n.x - 0.05f, 1.5f, m_topMotion.m_facingRight);
                m_bottomMotion.m_to = ArenaPoint(n2.x - 0.05f, -2.0f, m_bottomMotion.m_facingRight);
            } else {
                m_topMotion.m_to = ArenaPoint(n.x - 0.1f, 0.0f, m_topMotion.m_facingRight);
                m_bottomMotion.m_to = ArenaPoint(n2.x - 0.1f, 0.0f, m_bottomMotion.m_facingRight);
            }
            break;
        }
        case kState_Dash: {
            if (m_followPosition) m_split = true;
            PlaySound(kGigaDevoveScriptSound_Dash);
            m_topMotion.m_retargets = m_bottomMotion.m_retargets = 0;
            if (m_split) {
                const f32 seconds = 1.5f + GigaDevoveRange(-0.25f, 0.25f);
                for (GigaDevoveMotion* m : {&m_topMotion, &m_bottomMotion}) {
                    m->Script(GigaDevoveMotion::kMode_Scripted, kGigaDevoveInOutQuad, seconds);
                    m->m_to = ArenaPoint(1.7f, CurrentCoords(*m).y, m->m_facingRight);
                }
            } else {
                tbVector3 n = CurrentCoords(m_topMotion);
                n.x = std::max(n.x, 0.0f);
                m_topMotion.Arc(kGigaDevoveInQuad, kGigaDevoveInOutQuad, 0.7f, 0.7f);
                m_topMotion.m_to = ArenaPoint(n.x + 0.5f, n.y + 4.5f, m_topMotion.m_facingRight);
                m_topMotion.m_saved = n;
                const tbVector3 n2 = CurrentCoords(m_bottomMotion);
                CopyTopIntoBottom(true);
                m_bottomMotion.m_to = ArenaPoint(n2.x + 0.5f, n2.y - 0.5f, m_bottomMotion.m_facingRight);
            }
            break;
        }
        case kState_Settle:
            FaceScreenCenter();
            m_topMotion.Script(GigaDevoveMotion::kMode_Scripted, kGigaDevoveOutQuad, 1.5f);
            CopyTopIntoBottom();
            for (GigaDevoveMotion* m : {&m_topMotion, &m_bottomMotion}) {
                m->m_from = tbVector3(m->m_position.x, m_spawn.y, m->m_position.z);
                m->m_to = ArenaPoint(0.0f, 0.0f, m->m_facingRight);
            }
            break;
        default: break;
    }
}

void GigaDevoveBoss::UpdateCross(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_StepBack:
            if (t > 0.0f && m_topMotion.m_tweenX.IsDone()) m_state.SetState(kState_Dash);
            break;
        case kState_Dash:
            if (!m_split) {
                // The arc's second leg: across to beyond the far edge.
                if (m_topMotion.m_retargets == 2 && m_topMotion.m_tweenX.IsDone()) {
                    m_topMotion.Arc(kGigaDevoveOutQuad, kGigaDevoveOutQuad, 1.5f, 1.5f);
                    m_topMotion.m_to = ArenaPoint(m_topMotion.m_saved.x + 1.7f, 0.0f, m_topMotion.m_facingRight);
                }
                if (m_bottomMotion.m_retargets == 2 && m_bottomMotion.m_tweenX.IsDone()) {
                    m_bottomMotion.Arc(kGigaDevoveOutQuad, kGigaDevoveInOutQuad, 1.5f, 1.5f);
                    m_bottomMotion.m_to = ArenaPoint(m_topMotion.m_saved.x + 1.7f, 0.0f, m_bottomMotion.m_facingRight);
                }
            }
            if (t > (m_split ? 1.75f : 2.25f)) m_state.SetState(kState_Settle);
            break;
        case kState_Settle:
            if (t > 0.0f && m_topMotion.m_tweenX.IsDone()) {
                m_topMotion.Restart();
                m_bottomMotion.Restart();
                m_state.SetState(kState_Hub);
            }
            break;
        default: break;
    }
}

// --- The bodies' attack machines --------------------------------------------------------------

void GigaDevoveBoss::PartsIdle() {
    for (BodyPart& part : m_parts) part.machine.SetState(kPart_Idle, true);
}

void GigaDevoveBoss::UpdateParts(f32 dt) {
    const bool facingLeft = IsFacingLeft();
    for (int32 i = 0; i < 2; ++i) UpdatePart(i, dt);
    if (m_topMotion.m_facingRight == facingLeft) FlipFacing();
}

void GigaDevoveBoss::UpdatePartSpray(int32 index, f32 dt) {
    BodyPart& part = m_parts[index];
    part.shotTimer -= dt;
    if (part.shotTimer <= 0.0f) {
        FireBubble(index);
        part.shotTimer = GigaDevoveRange(0.1f, 0.2f);
    }
    part.sprayTime -= dt;
    if (part.sprayTime <= 0.0f) {
        ++part.bursts;
        part.machine.SetState(part.bursts < 3 ? kPart_OpenMouth : kPart_Close, true);
    }
}

void GigaDevoveBoss::UpdatePartShake(int32 index, f32 t) {
    BodyPart& part = m_parts[index];
    GigaDevoveMotion& m = GetMotion(index);
    const f32 wobble = t <= 0.4f ? 40.0f : (t <= 0.6f ? 80.0f : 100.0f);
    if (m_followPosition) {
        m_topMotion.SetWobble(wobble);
        m_bottomMotion.SetWobble(wobble);
    } else {
        m.SetWobble(wobble);
    }
    if (t > 0.8f) {
        m.SetWobble(0.0f);
        if (m_followPosition) m_bottomMotion.SetWobble(0.0f);
        part.machine.SetState(kPart_Hop, true);
    }
}

void GigaDevoveBoss::UpdatePartLasers(int32 index, f32 dt) {
    BodyPart& part = m_parts[index];
    part.shotTimer -= dt;
    if (part.shotTimer <= 0.0f) {
        FireVolley(index);
        part.shotTimer = GigaDevoveRange(1.4f, 1.45f) + (m_followPosition ? 0.0f : 0.2f);
        ++part.bursts;
    }
    if (part.bursts > 3) part.machine.SetState(kPart_EndLasers, true);
}

void GigaDevoveBoss::UpdatePartSweep(int32 index, f32 t) {
    BodyPart& part = m_parts[index];
    GigaDevoveMotion& m = GetMotion(index);
    if (t > 1.65f) {
        ++part.bursts;
        if (part.bursts < part.repeat) {
            m.m_facingRight = !m.m_facingRight;
            part.machine.SetState(kPart_Sweep, true);
        } else {
            part.machine.SetState(kPart_Return, true);
        }
    }
}

void GigaDevoveBoss::UpdatePart(int32 index, f32 dt) {
    BodyPart& part = m_parts[index];
    GigaDevoveMotion& m = GetMotion(index);
    part.machine.Update(dt);
    part.summon = false;
    const int32 sub = part.machine.GetState();
    const bool first = part.machine.GetUpdateCount() <= 1;
    const f32 t = part.machine.GetTimeInState();
    const int32 previous = part.machine.GetPreviousState();
    if (first) EnterPart(index, sub);
    switch (sub) {
        case kPart_Idle:
            part.bursts = 0;
            if (index == kPart_Bottom && m_charge) m_charge->SetVisible(false);
            break;
        case kPart_Wait:
            if (t > part.wait) part.machine.SetState(part.next, true);
            break;
        case kPart_OpenMouth:
        case kPart_OpenForBombs:
            if (sub == kPart_OpenForBombs) part.summon = true;
            if (t > (previous == kPart_Spray ? 1.0f : 0.5f))
                part.machine.SetState(sub == kPart_OpenMouth ? kPart_Spray : kPart_Bombs, true);
            break;
        case kPart_Spray: UpdatePartSpray(index, dt); break;
        case kPart_Close:
            if (t > 0.15f) part.machine.SetState(kPart_Idle, true);
            break;
        case kPart_Shake: UpdatePartShake(index, t); break;
        case kPart_Hop: Hop(index, first); break;
        case kPart_Land: {
            const bool apart = !m_followPosition;
            const f32 hold = (apart && part.bursts < part.repeat) ? 0.8f : 0.6f;
            if (t > hold) part.machine.SetState(part.bursts >= part.repeat ? kPart_Idle : kPart_Hop, true);
            break;
        }
        case kPart_Charge:
            if (t > 0.75f) part.machine.SetState(kPart_Lasers, true);
            break;
        case kPart_Lasers: UpdatePartLasers(index, dt); break;
        case kPart_EndLasers:
            if (t > 0.15f) part.machine.SetState(kPart_Idle, true);
            break;
        case kPart_Bombs:
            part.summon = true;
            if (index == kPart_Top && t > 2.0f && !Playing(m_pAnim, "closed")) Play(m_pAnim, "closed", -1);
            if (t > 8.5f) part.machine.SetState(kPart_EndBombs, true);
            break;
        case kPart_EndBombs:
            part.summon = true;
            if (t > 0.15f) part.machine.SetState(kPart_Idle, true);
            break;
        case kPart_Rise:
            if (!first && m.m_tweenX.IsDone()) part.machine.SetState(kPart_Sweep, true);
            break;
        case kPart_Sweep: UpdatePartSweep(index, t); break;
        case kPart_Return:
            if (part.machine.GetUpdateCount() > 2 && m.m_tweenX.IsDone()) {
                part.machine.SetState(kPart_Idle, true);
                m.Restart();
            }
            break;
        default: break;
    }
}

void GigaDevoveBoss::EnterPart(int32 index, int32 sub) {
    BodyPart& part = m_parts[index];
    GigaDevoveMotion& m = GetMotion(index);
    const int32 previous = part.machine.GetPreviousState();
    switch (sub) {
        case kPart_Idle:
            if (index == kPart_Top) {
                Play(m_pAnim, "closed", -1);
                m.SetWobble(0.0f);
            }
            break;
        case kPart_OpenMouth:
        case kPart_OpenForBombs:
            if (!Playing(part.anim, "open")) {
                PlaySound(kGigaDevoveScriptSound_Open);
                PlaySound(kGigaDevoveScriptSound_Open2);
                PlaySound(kGigaDevoveScriptSound_Open3);
                PlaySound(kGigaDevoveScriptSound_Open4);
                Play(part.anim, "open", -1);
            }
            if (sub == kPart_OpenMouth) part.sprayTime = 0.65f;
            if (m.m_mode != GigaDevoveMotion::kMode_Hover && (sub == kPart_OpenForBombs || m_followPosition)) {
                m.m_mode = GigaDevoveMotion::kMode_Hover;
                m.m_anchor = ArenaPoint(0.0f, 0.0f, m.m_facingRight);
                m.Restart();
            }
            (void)previous;
            break;
        case kPart_Spray: part.shotTimer = 0.0f; break;
        case kPart_Shake: PlaySound(kGigaDevoveScriptSound_Shake); break;
        case kPart_Land:
            ++part.bursts;
            if (!(index == kPart_Bottom && m_followPosition)) {
                PlaySound(kGigaDevoveScriptSound_Land);
                if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(8.0f, 0.3f);
            }
            break;
        case kPart_Charge:
            PlaySound(kGigaDevoveScriptSound_Charge);
            if (m_charge) m_charge->SetVisible(true);
            if (m.m_mode != GigaDevoveMotion::kMode_Hover) {
                m.m_mode = GigaDevoveMotion::kMode_Hover;
                m.m_anchor = ArenaPoint(0.0f, 0.0f, m.m_facingRight);
                m.Restart();
            }
            break;
        case kPart_Lasers: part.shotTimer = 0.0f; break;
        case kPart_EndLasers:
            if (m_charge) m_charge->SetVisible(false);
            break;
        case kPart_Bombs: SummonBombs(index); break;
        case kPart_EndBombs: Play(m_pAnim, "closed", -1); break;
        case kPart_Rise: {
            PlaySound(kGigaDevoveScriptSound_Step);
            m.SetWobble(20.0f);
            m_followFacing = false;
            m.Script(GigaDevoveMotion::kMode_Scripted, kGigaDevoveInOutQuad, 1.0f);
            const tbVector3 n = CurrentCoords(m);
            m.m_saved = n;
            m.m_to = ArenaPoint(n.x - 0.05f, index == kPart_Top ? 1.5f : -2.0f, m.m_facingRight);
            break;
        }
        case kPart_Sweep: {
            PlaySound(kGigaDevoveScriptSound_Dash);
            m.SetWobble(0.0f);
            m.Script(GigaDevoveMotion::kMode_Scripted, kGigaDevoveInOutQuad, previous == kPart_Sweep ? 1.9f : 1.5f);
            m.m_retargets = 0;
            m.m_to = ArenaPoint(1.7f, CurrentCoords(m).y, m.m_facingRight);
            break;
        }
        case kPart_Return:
            m.m_facingRight = !m.m_facingRight;
            m.Script(GigaDevoveMotion::kMode_Scripted, kGigaDevoveOutQuad, 1.5f);
            m.m_from.y = m_spawn.y;
            m.m_to = ArenaPoint(0.0f, 0.0f, m.m_facingRight);
            break;
        default: break;
    }
}

void GigaDevoveBoss::Hop(int32 index, bool first) {
    BodyPart& part = m_parts[index];
    GigaDevoveMotion& m = GetMotion(index);
    const bool apart = !m_followPosition;
    const f32 playerX = PlayerPosition().x;
    if (first) {
        if (m_followPosition) {
            m_topMotion.SetWobble(0.0f);
            m_bottomMotion.SetWobble(0.0f);
        }
        part.hops = 0;
        const f32 seconds = apart ? 0.5f : 0.45f;
        m.Arc(kGigaDevoveInQuad, kGigaDevoveOutQuad, seconds, seconds);
        m.m_hopStep = apart ? GigaDevoveRange(0.2f, 0.22f) : GigaDevoveRange(0.15f, 0.2f);
        m.m_hopHold = 0.0f;
        const tbVector3 n = CurrentCoords(m);
        const f32 b = apart ? (index == kPart_Top ? 2.0f : 3.5f) : 5.0f;
        const f32 a = m.IsPlayerAhead(playerX) ? n.x + m.m_hopStep : n.x - m.m_hopStep;
        m.m_from = m.m_position;
        m.m_to = ArenaPoint(a, b, m.m_facingRight);
        m.m_saved = tbVector3(a, b, 0.0f);
        return;
    }
    if (!m.m_tweenX.IsDone() || m.m_restart) return;
    if (m.m_hopHold > 0.0f) {
        m.m_tweenX.m_value = m.m_tweenY.m_value = 0.9999f;
        m.m_hopHold -= part.machine.GetDeltaTime();
        return;
    }
    if (part.hops == 1) {
        part.machine.SetState(kPart_Land, true);
        return;
    }
    const tbVector3 n = CurrentCoords(m);
    const bool forward = m.m_to.x != m.m_from.x && ((m.m_to.x > m.m_from.x) == m.m_facingRight);
    const f32 seconds = apart ? 0.5f : 0.425f;
    m.Arc(kGigaDevoveOutQuad, kGigaDevoveInQuad, seconds, seconds);
    const f32 b = (apart && index == kPart_Top) ? -4.5f : -2.0f;
    const f32 a = forward ? n.x + m.m_hopStep : n.x - m.m_hopStep;
    m.m_from = m.m_position;
    m.m_to = ArenaPoint(a, b, m.m_facingRight);
    ++part.hops;
}

void GigaDevoveBoss::FireBubble(int32 index) {
    BodyPart& part = m_parts[index];
    const GigaDevoveMotion& m = GetMotion(index);
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 node = part.anim ? part.anim->GetNodePosition("mouth_pos") : tbVector3();
    const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    tbVector3 at =
        node + offset + GetPosition() + tbVector3(GigaDevoveRange(-0.6f, 0.6f), GigaDevoveRange(-0.6f, 0.6f), 0.0f);
    at.z = 0.0f;
    tbVector3 velocity(m.FacingSign(GigaDevoveRange(16.0f, 24.0f)), GigaDevoveRange(-40.0f, -33.0f), 0.0f);
    tbVector3 acceleration(0.0f, GigaDevoveRange(60.0f, 70.0f), 0.0f);
    if (part.variant == 1) {
        const int32 k = int32(tbRandom::Next() % 8);
        velocity = tbVector3(m.FacingSign(k == 0 ? 1.5f : 3.0f * f32(k)), 20.0f, 0.0f);
        acceleration.y = -30.0f;
        at.y -= 0.25f;
    }
    PlaySound(kGigaDevoveScriptSound_Bubble);
    if (auto* bubble = new (std::nothrow) GigaDevoveProj(env, at, velocity, acceleration)) env->AddActor(bubble);
}

void GigaDevoveBoss::FireVolley(int32 index) {
    BodyPart& part = m_parts[index];
    const GigaDevoveMotion& m = GetMotion(index);
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 node = part.anim ? part.anim->GetNodePosition("laser_shot") : tbVector3();
    const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    tbVector3 origin =
        node + offset + m.m_position + tbVector3(GigaDevoveRange(-0.2f, 0.2f), GigaDevoveRange(-0.2f, 0.2f), 0.0f);
    origin.z = 0.0f;
    PlaySound(kGigaDevoveScriptSound_Laser);
    PlaySound(kGigaDevoveScriptSound_Laser2);
    for (int32 k = 0; k < 9; ++k) {
        const tbVector3 at = origin - tbVector3(1.44f, 1.44f, 0.0f) +
                             tbVector3(f32(k / 3) * 0.96f + GigaDevoveRange(-0.2f, 0.2f),
                                       f32(k % 3) * 0.96f + GigaDevoveRange(-0.3f, 0.3f), -1.0f);
        const int32 type = tbRandom::Next() % 2 == 0 ? 17 : 18;
        if (auto* blast = new (std::nothrow) Explosion(env, ExplosionDef(at, type).Delay(GigaDevoveRange(0.0f, 0.2f))))
            env->AddActor(blast);
    }
    static const f32 kPairs[4][4] = {{10.0f, 4.0f, -10.0f, -3.2f},
                                     {10.0f, 1.2f, -10.0f, -1.2f},
                                     {10.0f, 4.8f, -10.0f, -1.6f},
                                     {10.0f, 4.8f, 10.0f, 2.4f}};
    const f32* pair = kPairs[tbRandom::Next() % 4];
    const f32 vx = m.FacingSign(15.0f);
    for (int32 i = 0; i < 2; ++i) {
        auto* laser = new (std::nothrow)
            GigaDevoveLaser(env, origin, tbVector3(vx, pair[2 * i], 0.0f), tbVector3(), pair[2 * i + 1]);
        if (laser) env->AddActor(laser);
    }
}

void GigaDevoveBoss::SummonBombs(int32 index) {
    BodyPart& part = m_parts[index];
    const GigaDevoveMotion& m = GetMotion(index);
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 cam = camera->GetPosition();
    const f32 halfW = view.GetSize().x * 0.5f, halfH = view.GetSize().y * 0.5f;
    f32 left = cam.x - halfW + 0.8f, right = cam.x + halfW - 0.8f;
    if (m.m_facingRight) {
        left += 9.6f;
    } else {
        right -= 9.6f;
    }
    const f32 bottom = cam.y - halfH + 3.2f, top = cam.y + halfH - 7.2f;
    const f32 cellW = std::fabs(right - left) / 6.0f, cellH = std::fabs(top - bottom) / 5.0f;
    int32 columns[7] = {0, 1, 2, 3, 4, 5, 6};
    for (int32 i = 0; i < 14; ++i) {
        const int32 a = int32(tbRandom::Next() % 7), b = int32(tbRandom::Next() % 7);
        if (a != b) std::swap(columns[a], columns[b]);
    }
    f32 delays[6] = {0.0f, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f};
    for (int32 i = 0; i < 12; ++i) {
        const int32 a = int32(tbRandom::Next() % 6), b = int32(tbRandom::Next() % 6);
        if (a != b) std::swap(delays[a], delays[b]);
    }
    const tbVector3 node = part.anim ? part.anim->GetNodePosition("vudi_pos") : tbVector3();
    const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    for (int32 k = 0; k < 6; ++k) {
        const tbVector3 target(left + f32(columns[k]) * cellW + GigaDevoveRange(-0.1f, 0.1f),
                               bottom + f32(k) * cellH + GigaDevoveRange(-0.1f, 0.1f), 0.0f);
        const tbVector3 start =
            node + offset + GetPosition() + tbVector3(GigaDevoveRange(-0.6f, 0.6f), GigaDevoveRange(-0.6f, 0.6f), 0.0f);
        if (auto* bomb = new (std::nothrow) GigaDevoveVudi(env, start, target, this, delays[k])) env->AddActor(bomb);
    }
}
