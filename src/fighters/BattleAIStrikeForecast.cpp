#include "fighters/BattleAIStrikeForecast.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatShape.h"
#include "fighters/btPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"

namespace {

/// A sequence longer than this is read no further ahead (a long loop holds nothing sooner).
constexpr int32 kForecastFrameLimit = 64;

bool ForecastBoxesMeet(const tbVector3& a, const tbVector3& ah, const tbVector3& b, const tbVector3& bh) {
    return std::fabs(a.x - b.x) <= ah.x + bh.x && std::fabs(a.y - b.y) <= ah.y + bh.y;
}

}  // namespace

const BattleAIStrikeForecast::Sequence* BattleAIStrikeForecast::Find(const tbAnimComponent* anim,
                                                                     const CombatCore& core) {
    const void* bundle = anim->GetBundle();
    const uint32 hash = anim->GetSequenceNameHash();
    for (const Sequence& s : m_sequences) {
        if (s.bundle == bundle && s.hash == hash) return &s;
    }
    Sequence s;
    s.bundle = bundle;
    s.hash = hash;
    const int32 count = std::min(anim->GetFrameCount(), kForecastFrameLimit);
    const int32 slots = std::min(int32(core.GetAttackShapeCount()), kMaxBoxes);
    s.frames.resize(size_t(count));
    for (int32 i = 0; i < count; ++i) {
        FrameBoxes& f = s.frames[size_t(i)];
        f.duration = anim->GetFrameDuration(i);
        for (int32 slot = 0; slot < slots; ++slot) {
            const char* name = core.GetAttackBoxName(slot);
            if (!name) continue;
            tbAnimComponent::RectNodeFields rect;
            if (!tbAnimComponent::ReadRectNode(anim->GetNodeProperty(name, i), &rect)) continue;
            // A turned box is taken as the box round it.
            const f32 c = std::fabs(std::cos(rect.angle)), sn = std::fabs(std::sin(rect.angle));
            const f32 ex = std::fabs(rect.extentX), ey = std::fabs(rect.extentY);
            f.centre[f.count] = tbVector3(rect.x, rect.y, 0.0f) * CombatShape::kPixelsToUnits;
            f.half[f.count] = tbVector3(ex * c + ey * sn, ex * sn + ey * c, 0.0f) * CombatShape::kPixelsToUnits;
            ++f.count;
            s.strikes = true;
        }
    }
    m_sequences.push_back(s);
    return &m_sequences.back();
}

template <typename Visit>
bool BattleAIStrikeForecast::Walk(const tbAnimComponent* anim, const Sequence& sequence, f32 horizon, Visit visit) {
    const int32 count = int32(sequence.frames.size());
    if (count == 0) return false;
    const f32 speed = anim->GetSpeed() > 0.0f ? anim->GetSpeed() : 1.0f;
    int32 frame = std::min(std::max(anim->GetFrame(), 0), count - 1);
    int32 loops = anim->GetLoopsRemaining();
    // The current frame shows now; the next one when its time is up.
    f32 t = 0.0f;
    f32 left = std::max(0.0f, sequence.frames[size_t(frame)].duration - anim->GetFrameElapsed()) / speed;
    for (int32 steps = 0; steps <= kForecastFrameLimit && t <= horizon; ++steps) {
        if (visit(sequence.frames[size_t(frame)], t)) return true;
        t += left;
        if (++frame >= count) {
            // A sequence played once holds its last frame; a looping one starts again.
            if (loops >= 0 && --loops <= 0) return false;
            frame = 0;
        }
        left = std::max(0.0f, sequence.frames[size_t(frame)].duration) / speed;
    }
    return false;
}

f32 BattleAIStrikeForecast::TimeToStrike(const btPlayer* attacker, const tbVector3& centre, const tbVector3& half,
                                         f32 horizon) {
    const tbAnimComponent* anim = attacker ? attacker->GetAnim() : nullptr;
    const CombatCore& core = attacker->GetCombat();
    const AttackShape* shape = anim ? core.GetAttackShape() : nullptr;
    if (!shape) return -1.0f;
    const Sequence* sequence = Find(anim, core);
    if (!sequence->strikes) return -1.0f;
    const tbVector3 scale = anim->GetScale();
    const tbVector3 origin = anim->GetPosition() + shape->GetOffset();
    const tbPhysicsComponentBox2D* body = attacker->GetBody();
    const tbVector3 velocity = body ? body->GetLinearVelocity() : tbVector3();
    f32 found = -1.0f;
    Walk(anim, *sequence, horizon, [&](const FrameBoxes& f, f32 t) {
        for (int32 i = 0; i < f.count; ++i) {
            const f32 boxScale = i == 0 ? shape->GetBoxScale() : 1.0f;
            const tbVector3 at(origin.x + f.centre[i].x * scale.x * boxScale + velocity.x * t,
                               origin.y + f.centre[i].y * scale.y * boxScale + velocity.y * t, 0.0f);
            const tbVector3 size(f.half[i].x * std::fabs(scale.x) * boxScale,
                                 f.half[i].y * std::fabs(scale.y) * boxScale, 0.0f);
            if (ForecastBoxesMeet(at, size, centre, half)) {
                found = t;
                return true;
            }
        }
        return false;
    });
    return found;
}

bool BattleAIStrikeForecast::HasStrikeFrames(const btPlayer* attacker) {
    const tbAnimComponent* anim = attacker ? attacker->GetAnim() : nullptr;
    return anim && attacker->GetCombat().GetAttackShape() && Find(anim, attacker->GetCombat())->strikes;
}

bool BattleAIStrikeForecast::HasStrikeAhead(const btPlayer* attacker, f32 horizon) {
    if (!HasStrikeFrames(attacker)) return false;
    const tbAnimComponent* anim = attacker->GetAnim();
    return Walk(anim, *Find(anim, attacker->GetCombat()), horizon,
                [](const FrameBoxes& f, f32) { return f.count > 0; });
}

f32 BattleAIStrikeForecast::TimeToEnd(const btPlayer* attacker, f32 horizon) {
    const tbAnimComponent* anim = attacker ? attacker->GetAnim() : nullptr;
    if (!anim || !attacker->GetCombat().GetAttackShape()) return 0.0f;
    if (anim->GetLoopsRemaining() != 1) return anim->GetLoopsRemaining() == 0 ? 0.0f : horizon;
    const Sequence* sequence = Find(anim, attacker->GetCombat());
    f32 last = 0.0f;
    Walk(anim, *sequence, horizon, [&](const FrameBoxes& f, f32 t) {
        last = t + f.duration / (anim->GetSpeed() > 0.0f ? anim->GetSpeed() : 1.0f);
        return false;
    });
    return std::min(last, horizon);
}
