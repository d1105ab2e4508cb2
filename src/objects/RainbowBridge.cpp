#include "objects/RainbowBridge.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kBridgeHalfTile = 0.8f;
constexpr f32 kBridgeSegmentDepth = -0.59f;
/// The body's box sits this much inside the span's top, below the shapes' rounding radius.
constexpr f32 kBridgeBodyInset = 0.002f;
/// Carried like a one-way platform: players land on it from above and jump through it.
constexpr uint32 kBridgeCarryCategory = kPhysCategory_Soft;

bool IsSegmentPlaying(const tbAnimComponent* segment) { return segment->GetLoopsRemaining() != 0; }

}  // namespace

RainbowBridge::RainbowBridge(tbEnv* env, const tbVector3& point) : tbActor(env, nullptr) {
    (void)point;
    SetTypeKey(kTypeKey);
    for (tbAnimComponent*& segment : m_segments) {
        segment = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kBridgeSegmentDepth));
        segment->PlaySequence("fade", 1, -1.0f, true);
        segment->SetVisible(false);
    }
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        const tbVector3 half(kBridgeHalfTile, kBridgeHalfTile, 0.0f);
        m_body =
            tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(tbVector3(0.0f, -half.y, 0.0f), half));
    }
    if (m_body) {
        m_body->m_acceleration = tbVector3();
        m_body->SetCollisionFilter(m_persistent ? kPhysCategory_Platform : 0, 0);
        m_body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
        AttachPhysicsComponent(m_body, true);
    }
    SetCullMode(kCull_OnAreaChange);
}

void RainbowBridge::SetMinCorner(const tbVector3& point, bool update) {
    m_min = point;
    if (update)
        UpdateSpan();
    else
        m_anchorMin = true;
}

void RainbowBridge::SetMaxCorner(const tbVector3& point, bool update) {
    m_max = point;
    if (update)
        UpdateSpan();
    else
        m_anchorMin = false;
}

uint32 RainbowBridge::GetVisibleSegmentCount() const {
    uint32 shown = 0;
    for (uint32 i = 0; i < m_segmentCount; ++i) shown += m_segments[i]->IsVisible() ? 1u : 0u;
    return shown;
}

void RainbowBridge::UpdateSpan() {
    const f32 left = std::min(m_min.x, m_max.x), right = std::max(m_min.x, m_max.x);
    const f32 bottom = std::min(m_min.y, m_max.y), top = std::max(m_min.y, m_max.y);
    const tbShape span(tbVector3((left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f), (right - left) * 0.5f,
                       (top - bottom) * 0.5f, 1.0f);
    if (!m_hasLimit || span.Overlaps2D(m_limit)) {
        const f32 width = right - left;
        while (width >= f32(m_segmentCount + 1) * kTile - kBridgeHalfTile) {
            if (m_segmentCount == kMaxSegments) {
                // The body still covers the whole span; only the picture stops.
                static bool s_told = false;
                tbLogOnce(s_told, "RainbowBridge: a span of %.1f units is longer than %u segments\n", width,
                          kMaxSegments);
                break;
            }
            const f32 step = kBridgeHalfTile + f32(m_segmentCount) * kTile;
            tbAnimComponent* segment = m_segments[m_segmentCount];
            m_segmentAt[m_segmentCount] = tbVector3(m_anchorMin ? left + step : right - step, top, kBridgeSegmentDepth);
            segment->SetVisible(true);
            segment->PlaySequence("fade", 1, -1.0f, true);
            ++m_segmentCount;
        }
    }
    PlaceBody();
}

void RainbowBridge::PlaceBody() {
    const f32 left = std::min(m_min.x, m_max.x), right = std::max(m_min.x, m_max.x);
    const f32 top = std::max(m_min.y, m_max.y);
    f32 boxLeft = left, boxRight = right;
    // Grown away from the anchor, so that the end the bridge was laid from stays put.
    if (boxRight - boxLeft < kMinBodyWidth) {
        if (m_anchorMin)
            boxRight = boxLeft + kMinBodyWidth;
        else
            boxLeft = boxRight - kMinBodyWidth;
    }
    const tbVector3 target((boxLeft + boxRight) * 0.5f, top - kBridgeHalfTile, 0.0f);
    if (m_body) {
        m_body->SetCollisionFilter(kBridgeCarryCategory, 0);
        m_body->SetBoxSize(tbVector3((boxRight - boxLeft) * 0.5f, kBridgeHalfTile - kBridgeBodyInset, 0.0f));
        const bool still = (m_lastBodyPosition.x == 0.0f && m_lastBodyPosition.y == 0.0f) || m_lastDt <= 0.0f;
        if (still) {
            m_body->SetPosition(target);
            m_body->CopyPositionToTransform();
        } else {
            // Moved rather than placed, so that players standing on it are carried along.
            m_body->AddMovement((target - m_lastBodyPosition) * (1.0f / m_lastDt));
        }
    } else {
        SetPosition(target);
    }
    m_lastBodyPosition = target;
    PlaceSegments();
}

void RainbowBridge::PlaceSegments() {
    // The segments stay where they were laid while the actor follows the body.
    const tbVector3 at = GetPosition();
    for (uint32 i = 0; i < m_segmentCount; ++i) m_segments[i]->SetOffset(m_segmentAt[i] - tbVector3(at.x, at.y, 0.0f));
}

void RainbowBridge::Update(float dt) {
    m_lastDt = dt;
    m_life -= dt;
    if (m_body) m_body->SetVelocity(m_velocity);
    if (m_velocity.x != 0.0f || m_velocity.y != 0.0f) UpdateSpan();
    const bool spent = m_life <= 0.0f && !m_persistent;
    if (spent) {
        for (uint32 i = 0; i < m_segmentCount; ++i) {
            if (m_fadingOut[i] || m_life > -kFadeStagger * f32(i)) continue;
            m_segments[i]->PlaySequence("fade", 1, 1.0f, true);
            m_fadingOut[i] = true;
        }
    }
    bool alive = false;
    bool shrank = false;
    for (uint32 i = 0; i < m_segmentCount; ++i) {
        tbAnimComponent* segment = m_segments[i];
        if (!segment->IsVisible()) continue;
        if (spent && m_fadingOut[i] && !IsSegmentPlaying(segment)) {
            segment->SetVisible(false);
            // The span gives up the faded tile on its anchor side.
            if (m_anchorMin)
                m_min.x += kTile;
            else
                m_max.x -= kTile;
            shrank = true;
            continue;
        }
        alive = true;
        if (!m_fadingOut[i] && !IsSegmentPlaying(segment)) segment->PlaySequence("idle", -1, 1.0f, false);
    }
    if (shrank) PlaceBody();
    if (spent && !alive) SetFlag(kFinishedFlag);
    PlaceSegments();
    tbActor::Update(dt);
}
