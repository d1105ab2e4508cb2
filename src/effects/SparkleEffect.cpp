#include "effects/SparkleEffect.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kNearest = 0.25f;
constexpr f32 kDepthBiasRange = 2.0f, kDepthBiasLow = -3.0f;
constexpr uint8 kGlitterCount = 20, kShortGlitterCount = 10;
constexpr tbVector3 kGlitterSpread = {2.0f, 2.0f, 0.0f};
constexpr f32 kGlitterDepth = -1.0f;

uint8 RandomQuadrant() { return uint8(tbRandom::Next() % 4); }

}  // namespace

SparkleEffect::SparkleEffect(tbEnv* screen, const tbVector3& position, uint8 count, const tbVector3& spread, f32 depth)
    : m_env(screen), m_position(position), m_spread(spread), m_count(count), m_quadrant(RandomQuadrant()),
      m_depth(depth) {}

SparkleEffect* SparkleEffect::MakeGlitter(tbEnv* screen, const tbVector3& position) {
    return new SparkleEffect(screen, position, kGlitterCount, kGlitterSpread, kGlitterDepth);
}

SparkleEffect* SparkleEffect::MakeShortGlitter(tbEnv* screen, const tbVector3& position) {
    return new SparkleEffect(screen, position, kShortGlitterCount, kGlitterSpread, kGlitterDepth);
}

void SparkleEffect::Restart(uint8 count) {
    m_count = count;
    m_quadrant = RandomQuadrant();
    m_timer = 0.0f;
}

void SparkleEffect::Update(float dt) {
    if (m_count == 0 || !m_env) return;
    m_timer += dt;
    if (m_timer < m_interval) return;
    m_timer = 0.0f;

    tbVector3 offset;
    if (m_count != 1) {
        offset.x = tbRandom::Range(kNearest * m_spread.x, m_spread.x);
        offset.y = tbRandom::Range(kNearest * m_spread.y, m_spread.y);
        // The other sides mirror the drawn offset, so every side spreads over the same range.
        const uint8 side = m_quadrant % 4;
        if (side == 1 || side == 3) offset.x = -offset.x;
        if (side == 2 || side == 3) offset.y = -offset.y;
    }
    auto* sparkle = new AnimEffect(m_env, m_position + offset, kBundle, kSequence, 0, false);
    if (m_ignoreTimeScale) sparkle->SetFlag(tbActor::kFlag_UnscaledTime);
    sparkle->SetDepth(m_depth);
    tbAnimComponent* anim = sparkle->GetAnim();
    anim->GetRenderObject().m_drawDepth = kDepthBiasRange * tbRandom::Float(1.0f) + kDepthBiasLow;
    if (m_renderPass) anim->SetRenderPass(m_renderPass);
    m_env->AddActor(sparkle);
    --m_count;
    ++m_quadrant;
}
