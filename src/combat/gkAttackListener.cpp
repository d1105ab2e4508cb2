#include "combat/gkAttackListener.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "math/tbRandom.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

// Attack types and sub-kinds the hit effects tell apart.
constexpr int32 kType_Default = 2;
constexpr int32 kType_Bounce = 4;
constexpr int32 kType_BurstA = 5;
constexpr int32 kType_BurstB = 26;
constexpr int32 kgkAttackListenerType_Thrust = 27;
constexpr int32 kType_NoDamageSpark = 44;
constexpr int32 kSub_Thrust = 3;
constexpr int32 kSub_Bounce = 4;
constexpr int32 kSub_Special = 5;
constexpr int32 kSub_BounceTyped = 6;
constexpr int32 kSub_Rising = 8;
constexpr int32 kSub_Slash = 10;
constexpr int32 kSub_Heavy = 11;
constexpr int32 kSub_Scatter = 12;
constexpr int32 kSub_LastOwnSpark = 13;

constexpr uint32 kHitFlag_Burst = 0x100;
constexpr uint32 kHitFlag_ReflectedSpark = 0x80000;
constexpr uint32 kHitFlag_Probe = 0x20;

/// How far toward the attack's origin a spark sits, and how far sideways it may stray.
constexpr f32 kTowardOrigin = 0.15f;
constexpr f32 kMaxSideways = 5.0f;
constexpr f32 kSpread = 0.3f;

int32 s_slashSparkCounter = 0;
gkAttackListener::SparkMaker s_sparkMaker = nullptr;

f32 gkAttackListenerSignOf(f32 x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

gkAttackListener::gkAttackListener(tbEnv* screen, tbAnimComponent* anim) : m_pScreen(screen), m_pAnim(anim) {}

void gkAttackListener::Spark(const HitSpark& spark) {
    if (!s_sparkMaker) {
        static bool s_told = false;
        tbLogOnce(s_told, "gkAttackListener: no spark maker is installed; hits draw no sparks\n");
        return;
    }
    s_sparkMaker(m_pScreen, spark);
}

void gkAttackListener::SetSparkMaker(SparkMaker maker) { s_sparkMaker = maker; }

void gkAttackListener::OnHit(uint32 flags, const AttackData& attack) {
    if (!m_pScreen || !m_pAnim) return;
    const tbVector3 animPosition = m_pAnim->GetPosition();
    const tbVector3& origin = attack.GetOrigin();
    const tbVector3& knockback = attack.GetKnockbackDir();
    const f32 side = gkAttackListenerSignOf(knockback.x);
    const int32 type = attack.GetType(), sub = attack.GetSubKind();
    const f32 damage = attack.GetDamage();
    const f32 animFacing = m_pAnim->GetScale().x;

    tbVector3 toward = animPosition + (origin - animPosition) * kTowardOrigin;
    const f32 rawX = toward.x;
    if (std::fabs(toward.x - animPosition.x) > kMaxSideways) toward.x = animPosition.x;
    toward.y -= m_pAnim->GetOffset().y;
    toward.z = 0.0f;

    const bool ownSparks = sub == kSub_Heavy || sub == kSub_Scatter || sub == kSub_LastOwnSpark;
    if (m_bSparksOnDamage && (flags & kHitFlag_Damage) && (type != kType_Default || ownSparks)) {
        if (!attack.GetAttacker()) return;
        if (sub == kSub_Scatter) {
            if (m_sparkMode == 1) {
                const f32 firstX = side * (1.0f + tbRandom::Float(kSpread));
                const f32 firstY = 0.5f + tbRandom::Float(kSpread);
                Spark({toward + tbVector3(firstX, firstY, 0.0f), knockback.x, kSpark_Scatter, 0.05f});
                const f32 secondX = side * (-0.6f - tbRandom::Float(kSpread));
                const f32 secondY = 0.5f + tbRandom::Float(kSpread);
                Spark({toward + tbVector3(secondX, secondY, 0.0f), knockback.x, kSpark_Scatter, 0.1f});
            } else {
                const f32 x = tbRandom::Float(kSpread) * side;
                Spark({toward + tbVector3(x, 1.0f, 0.0f), knockback.x, kSpark_Scatter, 0.05f});
            }
            return;
        }
        int32 row = kSpark_Damage;
        if (type == kType_NoDamageSpark || damage == 0.0f) row = kSpark_NoDamage;
        if (sub == kSub_Heavy && damage != 0.0f) row = kSpark_Heavy;
        HitSpark spark{toward, knockback.x, row};
        spark.mirrored = knockback.x < 0.0f;
        spark.lethal = (flags & kHitFlag_Lethal) != 0;
        Spark(spark);
        return;
    }

    if ((flags & kHitFlag_Burst) && (type == kType_BurstA || type == kType_BurstB) && sub != kSub_Special &&
        sub != kSub_BounceTyped) {
        Spark({animPosition, knockback.x, kSpark_Burst});
    }
    if (type == kgkAttackListenerType_Thrust && sub == kSub_Thrust && !(flags & kHitFlag_Special)) {
        const tbVector3 at = origin + tbVector3(knockback.x * 3.3f, knockback.y * 2.4f + 1.4f, 0.0f);
        const int32 row = (flags & kHitFlag_ReflectedSpark) ? kSpark_Reflected : kSpark_Burst;
        HitSpark spark{at, knockback.x, row};
        spark.upsideDown = knockback.y < 0.0f;
        Spark(spark);
    }
    if ((sub == kSub_Bounce || (sub == kSub_BounceTyped && type == kType_Bounce)) &&
        (flags & (kHitFlag_Protection | kHitFlag_Probe | kHitFlag_Bounce))) {
        Spark({origin - tbVector3(0.0f, 1.5f, 0.0f), animFacing, kSpark_Bounce});
    }
    if (sub == kSub_Rising) {
        const int32 rows[3] = {kSpark_Rising, kSpark_RisingSmall, kSpark_Rising};
        const f32 delays[3] = {0.0f, 2.0f / 60.0f, 4.0f / 60.0f};
        tbVector3 at = origin + tbVector3(1.4f * side, 3.0f, 0.0f);
        for (int32 n = 0; n < 3; ++n) {
            at.y += f32(n) * 0.4f;
            tbVector3 spark = at;
            if (n % 2 == 0) spark.x += (tbRandom::Next() % 2 == 0) ? -0.4f : 0.4f;
            Spark({spark, side, rows[n], delays[n]});
        }
    }
    if (sub == kSub_Slash && !(flags & kHitFlag_NotLethalForPrediction)) {
        if (flags & kHitFlag_Protection) return;
        const tbVector3 at(rawX, toward.y, 0.0f);
        const tbActor* attacker = attack.GetAttacker();
        const f32 facing = attacker ? attacker->GetTransform().GetScale().x : animFacing;
        const int32 row = (s_slashSparkCounter++ % 2 == 0) ? kSpark_SlashA : kSpark_SlashB;
        Spark({at, facing, row});
    }
    if (sub == kSub_Special && (flags & (kHitFlag_Damage | kHitFlag_Protection)) && !(flags & kHitFlag_Lethal)) {
        Spark({animPosition + tbVector3(0.0f, 0.4f, 0.0f), animFacing, kSpark_Special});
    }
}

bool AttackTypeMatches(uint32 mask, const AttackData& attack) {
    const uint32 teams = mask & kCombatMask_Teams;
    if (teams == 0) return false;
    const AttackShape* shape = attack.GetSourceShape();
    const CombatCore* core = shape ? shape->GetOwner() : nullptr;
    if (!core) return false;
    return (core->GetDefenseMask() & kCombatMask_Teams) == teams;
}
