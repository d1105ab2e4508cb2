#include "menus/IconAnim.h"

#include <cstring>

#include "framework/MenuAnim.h"

IconAnim::IconAnim(tbRenderPass* pass) : tbAnimComponent(pass) { SetScale(tbVector3(1.0f, 1.0f, 0.0f)); }

void IconAnim::SetLook(const char* bundle, int32 animPalette) {
    m_bundle = bundle ? bundle : "";
    m_sequence = "";
    m_animPalette = animPalette;
    ++m_bundleSets;
    const bool blank = m_bundle[0] == '\0' || std::strcmp(m_bundle, " ") == 0;
    m_loaded = !blank && MenuAnim::Load(this, m_bundle);
    if (m_loaded && animPalette != -1) MenuAnim::SetPalette(this, animPalette);
}

void IconAnim::PlayLook(const char* sequence, int32 loops, f32 rate) {
    m_sequence = sequence ? sequence : "";
    if (m_loaded) PlaySequence(m_sequence, loops, rate, true);
}

void IconAnim::SetLookFrame(int32 frame) {
    m_frame = frame;
    if (m_loaded) SetFrame(frame);
}

void IconAnim::SetRenderPalette(int32 palette) {
    m_renderPalette = palette;
    if (m_loaded) MenuAnim::SetPalette(this, palette);
}

bool IconAnim::IsPlayingLook(const char* sequence) const {
    return sequence && m_sequence[0] != '\0' && std::strcmp(m_sequence, sequence) == 0;
}
