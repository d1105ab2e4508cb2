#include "maps/MapCloudLayer.h"

#include <cmath>

#include "framework/MenuSound.h"
#include "framework/SessionManager.h"
#include "render/tbRenderDevice.h"
#include "world/tbLayerManager.h"

MapCloudLayer::MapCloudLayer()
    : m_start(0.0f, 0.0f, kLayerZ), m_target(0.0f, 0.0f, kLayerZ), m_revealEntry(this, MapRevealEntry::kKey_Cloud) {
    m_revealEntry.m_needsCameraPan = 1;
}

MapCloudLayer::~MapCloudLayer() { m_revealEntry.GetNode().Unlink(); }

void MapCloudLayer::Init(tbLayerManager* layers, const char* name) {
    m_layers = layers;
    m_layer = layers ? layers->GetLayerIndex(name) : -1;
    if (m_layer >= 0 && g_sessionManager.IsFlagSet(kHiddenFlag)) m_layers->SetLayerVisible(m_layer, false);
}

void MapCloudLayer::SetX(f32 x) {
    m_start.x = x - m_base.x;
    m_swayStep = -1.0f;
    Apply(m_start);
}

void MapCloudLayer::SetMove(f32 fromX, f32 toX) {
    m_start.x = fromX;
    m_target.x = toX - m_base.x;
    Apply(m_start);
}

void MapCloudLayer::SetTarget(f32 value, bool vertical) {
    if (vertical) {
        m_target.y = value - m_base.y;
    } else {
        m_target.x = value - m_base.x;
    }
}

void MapCloudLayer::SetVisible(bool visible) {
    m_visible = visible ? 1 : 0;
    if (m_layer >= 0) m_layers->SetLayerVisible(m_layer, visible);
}

void MapCloudLayer::StartReveal() {
    // A move started on top of a running one restarts the slide without a second rumble.
    if (!m_moving) m_rumbleDelay = kRumbleDelay;
    m_moving = 1;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kMoveCurve, kMoveTime);
}

void MapCloudLayer::SnapToPixels(tbVector3& out, f32 x, f32 y, f32 z) {
    static f32 s_pixel = 0.0f;
    if (s_pixel == 0.0f) {
        int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
        if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
        s_pixel = 0.1f * 400.0f / f32(width > 0 ? width : tbRenderDevice::kBaseWidth);
    }
    out = tbVector3(std::round(x / s_pixel) * s_pixel, std::round(y / s_pixel) * s_pixel, z);
}

void MapCloudLayer::Apply(const tbVector3& offset) {
    if (m_layer < 0) return;
    tbVector3 snapped;
    SnapToPixels(snapped, offset.x, offset.y, offset.z);
    m_layers->SetLayerOffset(m_layer, snapped.x, snapped.y, snapped.z);
}

void MapCloudLayer::Update(float dt) {
    m_sound.Update(dt);
    if (m_rumbleDelay > 0.0f) {
        m_rumbleDelay -= dt;
        if (m_rumbleDelay <= 0.0f) {
            m_rumbleDelay = 0.0f;
            MenuSound::Play(m_sound, kSound_Rumble, MenuSound::kScene_Game);
        }
    }
    if (m_moving) {
        m_tween.Update(dt);
        const f32 t = m_tween.m_value;
        Apply(m_start + (m_target - m_start) * t);
        if (m_tween.IsDone()) {
            m_moving = 0;
            m_start = m_target;
        }
        return;
    }
    if (m_layer < 0) return;
    m_swayTimer += dt;
    if (m_swayTimer <= kSwayPeriod) return;
    m_swayTimer = 0.0f;
    if (m_verticalSway) {
        m_start.y += kSwayStep * m_swayStep;
    } else {
        m_start.x += kSwayStep * m_swayStep;
    }
    m_swayStep = -m_swayStep;
    Apply(m_start);
}
