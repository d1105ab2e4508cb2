#include "bosses/SunfelRuzezeLavaStream.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "objects/LevelObjectUtil.h"

SunfelRuzezeLavaStream::SunfelRuzezeLavaStream(tbEnv* env, int32 flag, int32 segments)
    : tbActor(env, nullptr), m_flag(flag) {
    static bool s_told = false;
    tbLogOnce(s_told, "SunfelRuzezeLavaStream: the lava column's attack is not built; it only shows\n");
    SetCullMode(kCull_Never);
    m_segmentCount = segments < 1 ? 1 : (segments > kMaxSegments ? kMaxSegments : segments);
    for (int32 i = 0; i < m_segmentCount; ++i) {
        m_segments[i] = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, kSegmentHeight * f32(i), 0.0f));
        if (!m_segments[i]) continue;
        m_segments[i]->PlaySequence(kSequence, -1, 1.0f, false);
        m_segments[i]->SetVisible(false);
    }
}

void SunfelRuzezeLavaStream::SetActive(bool on) {
    m_active = on ? 1 : 0;
    for (int32 i = 0; i < m_segmentCount; ++i) {
        if (m_segments[i]) m_segments[i]->SetVisible(on);
    }
}
