#include "enemies/WindBlower.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/CombatCore.h"
#include "effects/ParticlePresets.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"

namespace {

struct DirectionKey {
    const char* key;
    uint8 dir;
};
constexpr DirectionKey kDirectionKeys[] = {
    {"UP", WindBlower::kBlowDir_Up},       {"DOWN", WindBlower::kBlowDir_Down}, {"LEFT", WindBlower::kBlowDir_Left},
    {"RIGHT", WindBlower::kBlowDir_Right}, {"ANY", WindBlower::kBlowDir_Any},   {"XDIR", WindBlower::kBlowDir_XDir},
};

/// The tries of each trigger direction (up to four, 0xff ends a row).
constexpr uint8 kEnd = 0xff;
constexpr uint8 kTries[6][4] = {
    {WindBlower::kBlowDir_Up, kEnd, kEnd, kEnd},
    {WindBlower::kBlowDir_Right, kEnd, kEnd, kEnd},
    {WindBlower::kBlowDir_Down, kEnd, kEnd, kEnd},
    {WindBlower::kBlowDir_Left, kEnd, kEnd, kEnd},
    {WindBlower::kBlowDir_Up, WindBlower::kBlowDir_Right, WindBlower::kBlowDir_Down, WindBlower::kBlowDir_Left},
    {WindBlower::kBlowDir_Left, WindBlower::kBlowDir_Right, kEnd, kEnd},
};

f32 EdgeAt(const WindBlower::Edge& e, f32 p, f32 w, f32 h, f32 d) { return p + e.w * w + e.h * h + e.d * d + e.c; }

/// Directions past left blow up, as the area table's last fallback.
uint8 AreaIndex(uint8 dir) { return dir <= WindBlower::kBlowDir_Left ? dir : uint8(WindBlower::kBlowDir_Up); }

}  // namespace

WindBlower::WindBlower(const AreaTable& table, const tbVector3& blowSize, f32 distance)
    : m_blowSize(blowSize), m_blowDistance(distance), m_table(table) {
    m_wind.m_strength = kStrength;
}

uint8 WindBlower::ReadDirectionKeys(const tbSpawnPoint* point, uint8 blowDir) {
    if (!point) return blowDir;
    for (const DirectionKey& k : kDirectionKeys) {
        if (point->HasProperty(k.key)) blowDir = k.dir;
    }
    return blowDir;
}

tbVector3 WindBlower::DirectionVector(uint8 dir) {
    switch (dir) {
        case kBlowDir_Right: return tbVector3(1.0f, 0.0f, 0.0f);
        case kBlowDir_Down: return tbVector3(0.0f, -1.0f, 0.0f);
        case kBlowDir_Left: return tbVector3(-1.0f, 0.0f, 0.0f);
        default: return tbVector3(0.0f, 1.0f, 0.0f);
    }
}

uint8 WindBlower::Opposite(uint8 dir) {
    switch (dir) {
        case kBlowDir_Up: return kBlowDir_Down;
        case kBlowDir_Right: return kBlowDir_Left;
        case kBlowDir_Down: return kBlowDir_Up;
        case kBlowDir_Left: return kBlowDir_Right;
        default: return dir;
    }
}

void WindBlower::OrientBlowSize() {
    if (m_blowDir == kBlowDir_Left || m_blowDir == kBlowDir_Right) {
        m_blowSize = tbVector3(-m_blowSize.y, m_blowSize.x, m_blowSize.z);
    }
}

tbShape WindBlower::GetBlowArea(const tbVector3& p) const {
    const AreaRow& row = m_table[AreaIndex(m_blowDir)];
    const f32 w = std::fabs(m_blowSize.x), h = std::fabs(m_blowSize.y), d = m_blowDistance;
    tbShape area;
    area.SetFromCorners(tbVector3(EdgeAt(row.minX, p.x, w, h, d), EdgeAt(row.minY, p.y, w, h, d), p.z),
                        tbVector3(EdgeAt(row.maxX, p.x, w, h, d), EdgeAt(row.maxY, p.y, w, h, d), p.z));
    return area;
}

f32 WindBlower::GetBlowReach(const tbVector3& p, bool suckForm) const {
    const tbShape area = GetBlowArea(p);
    const tbVector3 size = area.GetSize();
    const uint8 dir = AreaIndex(m_blowDir);
    if (suckForm && m_suck) {
        switch (dir) {
            case kBlowDir_Right: return -size.x;
            case kBlowDir_Down: return size.y;
            case kBlowDir_Left: return size.x;
            default: return -size.y;
        }
    }
    switch (dir) {
        case kBlowDir_Right: return area.GetMax().x - p.x;
        case kBlowDir_Down: return area.GetMin().y - p.y;
        case kBlowDir_Left: return area.GetMin().x - p.x;
        default: return area.GetMax().y - p.y;
    }
}

bool WindBlower::Test(uint8 dir, const tbVector3& p, const tbShape& box) {
    m_blowDir = dir;
    return GetBlowArea(p).Overlaps(box);
}

bool WindBlower::TryDirections(const tbVector3& p, const tbVector3& target) {
    const tbShape box(target, kTargetHalf, kTargetHalf, kTargetHalf);
    const uint8 row = m_triggerDir <= kBlowDir_XDir ? m_triggerDir : uint8(kBlowDir_Up);
    for (uint8 dir : kTries[row]) {
        if (dir == kEnd) break;
        if (Test(dir, p, box)) return true;
    }
    return false;
}

void WindBlower::ShowBlow(tbActor* owner, tbAnimComponent* anim, bool facesAway, tbEnv* env) {
    const uint8 dir = m_blowDir;
    if (anim) anim->PlaySequence(dir == kBlowDir_Up || dir == kBlowDir_Down ? "blowUp" : "blowHorizontal");
    if (dir == kBlowDir_Down) {
        const tbVector3 s = owner->GetTransform().GetScale();
        owner->GetTransform().SetScale(tbVector3(s.x, -1.0f, 1.0f));
    } else if (dir == kBlowDir_Left || dir == kBlowDir_Right) {
        if ((dir == kBlowDir_Left) != facesAway) {
            owner->FaceLeft();
        } else {
            owner->FaceRight();
        }
    }
    StartBlow(owner, env);
}

void WindBlower::ShowLurk(tbActor* owner, tbAnimComponent* anim, CombatCore& combat, const tbVector3& home,
                          bool facingRight) {
    owner->SetPosition(home);
    if (anim) {
        anim->PlaySequence("swoopDown");
        anim->SetVisible(false);
    }
    combat.SetAttackMask(0);
    combat.SetDefenseMask(0);
    if (facingRight) {
        owner->FaceRight();
    } else {
        owner->FaceLeft();
    }
}

void WindBlower::StartBlow(tbActor* owner, tbEnv* env) {
    const tbVector3 p = owner->GetPosition();
    m_wind.SetArea(GetBlowArea(p));
    m_wind.SetActive(true);
    const uint8 windDir = m_suck ? Opposite(m_blowDir) : AreaIndex(m_blowDir);
    m_wind.m_direction = DirectionVector(windDir);
    if (!m_effect) {
        m_effect = ParticlePresets::GustSparkles(env, std::fabs(m_blowSize.x) * 0.5f, std::fabs(m_blowSize.y) * 0.5f);
        if (m_effect) {
            m_effect->SetEffectOffset(tbVector3(0.0f, 0.0f, kSparkleDepth));
            owner->AddComponent(m_effect, true);
        }
    }
    if (!m_effect) return;
    const f32 reach = GetBlowReach(p, true);
    if (m_suck) {
        const tbVector3 far = DirectionVector(m_blowDir) * std::fabs(GetBlowReach(p, false));
        m_effect->SetEffectOffset(tbVector3(far.x, far.y, kSparkleDepth));
    }
    m_effect->SetEmitting(true);
    ParticlePresets::SetVelocity(m_effect, m_wind.m_direction * (m_wind.m_maxSpeed * kSparkleVelocityFactor), windDir,
                                 reach);
}

void WindBlower::StopBlow() {
    if (m_effect) m_effect->SetEmitting(false);
    m_wind.SetActive(false);
}

void WindBlower::StartMove(uint32 curveX, f32 secondsX, uint32 curveY, f32 secondsY, const tbVector3& vector) {
    m_tweenX.m_begin = m_tweenY.m_begin = 0.0f;
    m_tweenX.m_change = m_tweenY.m_change = 1.0f;
    m_tweenX.Start(curveX, secondsX);
    m_tweenY.Start(curveY, secondsY);
    m_prevTweenValues = tbVector3(m_tweenX.m_value, m_tweenY.m_value, 0.0f);
    m_moveVector = vector;
}

void WindBlower::StepMove(tbActor* owner, f32 dt, bool bothOnY) {
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    const f32 dy = m_tweenY.m_value - m_prevTweenValues.y;
    const f32 dx = bothOnY ? dy : m_tweenX.m_value - m_prevTweenValues.x;
    owner->Translate(tbVector3(dx * m_moveVector.x, dy * m_moveVector.y, 0.0f));
    m_prevTweenValues = tbVector3(m_tweenX.m_value, m_tweenY.m_value, 0.0f);
}
