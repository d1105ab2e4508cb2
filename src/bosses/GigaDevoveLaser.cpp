#include "bosses/GigaDevoveLaser.h"

#include <algorithm>

GigaDevoveLaser::GigaDevoveLaser(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                 const tbVector3& acceleration, f32 limit)
    : GigaDevoveProj(env, position, velocity, acceleration, {kBundle, "bottomLaser", -1.0f}), m_limit(limit),
      m_start(position) {}

tbVector3 GigaDevoveLaser::Limit(const tbVector3& p) const {
    tbVector3 out = p;
    if (m_limit > 0.0f) {
        out.y = std::min(out.y, m_start.y + m_limit);
    } else if (m_limit < 0.0f) {
        out.y = std::max(out.y, m_start.y + m_limit);
    }
    return out;
}
