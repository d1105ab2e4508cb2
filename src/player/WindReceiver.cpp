#include "player/WindReceiver.h"

#include <cmath>

#include "core/tbList.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/WindSource.h"
#include "scene/tbActor.h"
#include "world/tbGameCamera.h"

namespace {

/// Actor flag bits the wrap reads: a skipped actor and a paused one.
constexpr uint32 kWindNoWrapFlag = 16;
constexpr uint32 kWindPausedFlag = 3;
constexpr f32 kWindViewMargin = -1.0f;

enum WindGather : int32 { kGather_Up, kGather_Down, kGather_Left, kGather_Right, kGatherCount };

f32 Dot(const tbVector3& a, const tbVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// Takes off whatever of v along d passes the limit.
tbVector3 ClampAlong(const tbVector3& v, const tbVector3& d, f32 limit) {
    const f32 along = Dot(v, d);
    return along > limit ? v - d * (along - limit) : v;
}

}  // namespace

void WindReceiver::SetTarget(tbPhysicsComponentBox2D* body, f32 hx, f32 hy, f32 hz) {
    m_body = body;
    m_halfExtents = tbVector3(hx, hy, hz);
}

void WindReceiver::SetTargetActor(tbActor* actor, f32 hx, f32 hy, f32 hz) {
    m_actor = actor;
    m_halfExtents = tbVector3(hx, hy, hz);
}

tbShape WindReceiver::GetBox() const {
    tbVector3 centre;
    if (m_body) {
        centre = m_body->GetPosition();
        centre.z = 0.0f;
    } else if (m_actor) {
        centre = m_actor->GetPosition();
    } else {
        return tbShape();
    }
    tbShape box;
    box.SetFromCorners(centre - m_halfExtents, centre + m_halfExtents);
    return box;
}

void WindReceiver::Update(float) {
    m_pushedLast = m_pushed;
    m_pushed = false;
    m_pushedVertically = false;
    if (!m_enabled || (!m_body && !m_actor)) {
        m_windVelocity = tbVector3();
        return;
    }
    const tbShape boxA = GetBox();
    tbShape boxB = GetBox();
    m_windVelocity.y = 0.0f;
    m_pushedSideways = 0;

    Gathered gathered[kGatherCount];
    gathered[kGather_Up].direction = tbVector3(0.0f, 1.0f, 0.0f);
    gathered[kGather_Down].direction = tbVector3(0.0f, -1.0f, 0.0f);
    gathered[kGather_Left].direction = tbVector3(-1.0f, 0.0f, 0.0f);
    gathered[kGather_Right].direction = tbVector3(1.0f, 0.0f, 0.0f);

    bool wrapped = false;
    if (ScreenWrapArea::AnyActive()) {
        tbActor* actor = m_actor ? m_actor : (m_body ? reinterpret_cast<tbActor*>(m_body->GetUserIndex()) : nullptr);
        if (actor && !actor->HasFlag(kWindNoWrapFlag)) {
            const bool entering = m_wrapOffset.z == 2.0f;
            m_wrapOffset.z = 0.0f;
            const bool found =
                ScreenWrapArea::WrapBox(boxB, entering, !actor->HasFlag(kWindPausedFlag), 0, &m_wrapOffset);
            m_wrapOffset.z = found ? 1.0f : 0.0f;
            if (m_wrapOffset.y != 0.0f) m_wrapOffset.z = 2.0f;
            // Only the offset moves the box: the status word in z is no distance.
            boxB.SetCenter(boxB.GetCenterRef() + tbVector3(m_wrapOffset.x, m_wrapOffset.y, 0.0f));
            wrapped = m_wrapOffset.z != 0.0f;
        }
    }

    tbListIterator it(WindSource::GetSourceList());
    while (WindSource* source = it.NextItem<WindSource>()) {
        const bool touches = source->GetArea().Overlaps(boxA) || (wrapped && source->GetArea().Overlaps(boxB));
        if (!touches || !MasksMeet(source->m_categoryMask, m_categoryMask)) continue;
        if (m_onWind) m_onWind(m_userWord, this, source);
        const tbVector3& d = source->m_direction;
        const tbVector3& step = source->GetStep();
        Gathered* g = nullptr;
        if (d.y > 0.0f) {
            g = &gathered[kGather_Up];
            g->step.y = std::fmax(g->step.y, step.y);
        } else if (d.y < 0.0f) {
            g = &gathered[kGather_Down];
            g->step.y = std::fmin(g->step.y, step.y);
        } else if (d.x < 0.0f) {
            g = &gathered[kGather_Left];
            g->step.x = std::fmin(g->step.x, step.x);
        } else if (d.x > 0.0f) {
            g = &gathered[kGather_Right];
            g->step.x = std::fmax(g->step.x, step.x);
        }
        if (g) g->maxSpeed = std::fmax(g->maxSpeed, source->m_maxSpeed);
    }
    for (const Gathered& g : gathered) {
        if (g.maxSpeed != 0.0f) ApplyWind(g);
    }

    if (!tbPhysicsCharacterBox2D::IsCharacter(m_body)) return;
    auto* character = static_cast<tbPhysicsCharacterBox2D*>(m_body);
    if (m_pushed) PushCharacterSideways();
    if (m_pushedLast && !m_pushed) {
        // The wind has just stopped: where the body and the wind pull apart, the weaker gives way.
        tbVector3 v = character->GetVelocity();
        const f32 wind = m_windVelocity.x;
        if ((v.x > 0.0f && wind < 0.0f) || (v.x < 0.0f && wind > 0.0f)) {
            if (std::fabs(v.x) <= std::fabs(wind))
                v.x = 0.0f;
            else
                m_windVelocity.x = 0.0f;
            character->SetVelocity(v);
        }
    }
    if (!m_pushedSideways && m_windVelocity.x != 0.0f) {
        // The lingering wind decays by a fixed amount an update, whatever the frame time.
        const f32 magnitude = std::fmax(std::fabs(m_windVelocity.x) - m_windDecay, 0.0f);
        m_windVelocity.x = m_windVelocity.x < 0.0f ? -magnitude : magnitude;
        PushCharacterSideways();
    }
}

void WindReceiver::PushCharacterSideways() {
    f32 vx = m_windVelocity.x;
    if (m_keepInView && g_currentEnv) {
        if (const tbGameCamera* camera = g_currentEnv->GetGameCamera()) {
            const f32 x = m_body->GetPosition().x;
            if ((vx > 0.0f && camera->IsRightOfView(x, kWindViewMargin, 1.0f, false)) ||
                (vx < 0.0f && camera->IsLeftOfView(x, kWindViewMargin, 1.0f, false)))
                vx = -vx;
        }
    }
    m_windVelocity.x = vx;
    m_body->AddMovement(tbVector3(vx, 0.0f, 0.0f));
}

void WindReceiver::ApplyWind(const Gathered& g) {
    const tbVector3& d = g.direction;
    if (std::fabs(d.y) > 0.0f) m_pushedVertically = true;
    m_pushed = true;
    if (!m_body) {
        m_windVelocity = ClampAlong(g.step, d, g.maxSpeed);
        if (std::fabs(d.x) > 0.0f) m_pushedSideways = 1;
        return;
    }
    if (tbPhysicsCharacterBox2D::IsCharacter(m_body)) {
        auto* character = static_cast<tbPhysicsCharacterBox2D*>(m_body);
        const bool vertical = d.x == 0.0f;
        const tbVector3 c = vertical ? character->GetVelocity() : m_windVelocity;
        tbVector3 p = c + g.step;
        f32 limit = g.maxSpeed;
        // An upward wind never slows a faster rise.
        if (d.y > 0.0f && character->GetVelocity().y > limit) limit = character->GetVelocity().y;
        if (g_currentEnv) limit *= g_currentEnv->GetTimeScale();
        p = ClampAlong(p, d, limit);
        m_windVelocity += p - c;
        if (vertical)
            character->SetVelocity(p);
        else
            m_pushedSideways = 1;
        return;
    }
    const tbVector3 c = m_body->GetLinearVelocity();
    const tbVector3 p = ClampAlong(c + g.step, d, g.maxSpeed);
    m_windVelocity += p - c;
    if (std::fabs(d.x) > 0.0f) m_pushedSideways = 1;
    m_body->SetLinearVelocity(p);
}
