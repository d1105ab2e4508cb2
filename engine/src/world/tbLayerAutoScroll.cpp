#include "world/tbLayerAutoScroll.h"

#include "core/tbAssert.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerAutoScrollManager.h"
#include "world/tbLayerManager.h"

tbLayerAutoScroll::tbLayerAutoScroll(tbEnv* env, tbSpawnPoint* pSpawnPoint)
    : tbActor(env, pSpawnPoint), m_scrollNode(this) {
    if (!pSpawnPoint) {
        TB_ASSERT_TEXT("pSpawnPoint", "layer auto-scroll without a spawn point");
        return;
    }
    SetPosition(pSpawnPoint->GetPosition());
    const int32 managerIndex = pSpawnPoint->GetPropertyInt("MANAGER", 0);
    m_layers = env ? env->GetLayerManager(managerIndex) : nullptr;
    if (!m_layers) {
        TB_ASSERT_TEXT("GetEnv()->GetLayerManager()", "layer auto-scroll on a screen without layers");
        return;
    }
    const char* layerName = pSpawnPoint->GetProperty("LAYER");
    if (!layerName) {
        TB_ASSERT_TEXT("pProp", "layer auto-scroll without LAYER");
        return;
    }
    m_layerIndex = m_layers->GetLayerIndex(layerName);
    if (m_layerIndex < 0) {
        TB_ASSERT_TEXT("m_layerIndex != ((u32)-1)", "no layer %s", layerName);
        return;
    }
    // The spawn rectangle's full size is the distance after which the layer repeats.
    const tbVector3 half = pSpawnPoint->GetHalfExtents();
    m_wrapWidth = half.x * 2.0f;
    m_wrapHeight = half.y * 2.0f;
    m_speed.x = pSpawnPoint->GetPropertyFloat("XSPEED", 0.0f);
    m_speed.y = pSpawnPoint->GetPropertyFloat("YSPEED", 0.0f);
    m_scrollX = m_speed.x != 0.0f ? 1 : 0;
    m_scrollY = m_speed.y != 0.0f ? 1 : 0;
    m_noWrapX = pSpawnPoint->HasProperty("NOWRAP_X") ? 1 : 0;
    m_noWrapY = pSpawnPoint->HasProperty("NOWRAP_Y") ? 1 : 0;
    m_baseOffset = tbVector3(pSpawnPoint->GetPropertyFloat("OFFSET_X", 0.0f),
                             pSpawnPoint->GetPropertyFloat("OFFSET_Y", 0.0f), 0.0f);
    if (pSpawnPoint->HasProperty("OFFSET")) {
        tbVector3 start = m_baseOffset;
        bool adjustedX = false;
        if (m_scrollX && m_speed.x > 0.0f) {
            start.x -= m_wrapWidth;
            adjustedX = true;
        }
        if (m_scrollY && m_speed.y < 0.0f)
            start.y += m_wrapHeight;
        else if (!adjustedX)
            start.x -= m_wrapWidth;
        // A layer fixed to the screen on an axis cannot be placed by parallax on it.
        const tbVector3 parallax = m_layers->GetLayerParallax(m_layerIndex);
        const tbVector3 current = m_layers->GetLayerOffset(m_layerIndex);
        const f32 x = parallax.x != 1.0f ? start.x / (1.0f - parallax.x) : current.x;
        const f32 y = parallax.y != 1.0f ? start.y / (1.0f - parallax.y) : current.y;
        m_layers->SetLayerOffset(m_layerIndex, x, y, current.z);
    }
    if (tbLayerAutoScrollManager::Exists()) tbLayerAutoScrollManager::GetInstance()->Add(m_scrollNode);
}

tbLayerAutoScroll::~tbLayerAutoScroll() { m_scrollNode.Unlink(); }

f32 tbLayerAutoScroll::Scroll(f32 c, f32 v, f32 limit, bool noWrap) {
    c += v;
    // A zero-sized rectangle cannot wrap: the offset just runs on.
    if (limit <= 0.0f) return c;
    if (v > 0.0f) {
        while (c >= limit) {
            if (noWrap) return limit;
            c -= limit;
        }
    } else {
        while (c <= -limit) {
            if (noWrap) return -limit;
            c += limit;
        }
    }
    return c;
}

void tbLayerAutoScroll::Update(float dt) {
    tbActor::Update(dt);
    if (!m_layers || m_layerIndex < 0 || (!m_scrollX && !m_scrollY)) return;
    const tbVector3 parallax = m_layers->GetLayerParallax(m_layerIndex);
    tbVector3 f(1.0f - parallax.x, 1.0f - parallax.y, 0.0f);
    if (m_zeroParallaxFallback && f.x == 0.0f && f.y == 0.0f) f = tbVector3(0.1f, 0.1f, 0.0f);
    tbVector3 c = m_layers->GetLayerOffset(m_layerIndex) - m_baseOffset;
    m_lastStep = tbVector3();
    const f32 vx = m_speed.x * f.x * dt;
    if (m_scrollX && vx != 0.0f) {
        c.x = Scroll(c.x, vx, m_wrapWidth, m_noWrapX != 0);
        m_lastStep.x = vx;
    }
    const f32 vy = m_speed.y * f.y * dt;
    if (m_scrollY && vy != 0.0f) {
        c.y = Scroll(c.y, vy, m_wrapHeight, m_noWrapY != 0);
        m_lastStep.y = vy;
    }
    const tbVector3 offset = c + m_baseOffset;
    m_layers->SetLayerOffset(m_layerIndex, offset.x, offset.y, offset.z);
}
