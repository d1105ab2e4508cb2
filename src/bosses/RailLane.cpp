#include "bosses/RailLane.h"

#include <cmath>
#include <new>

#include "bosses/GigaRirirBoss.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/InfiniteSlashObject.h"
#include "player/GrindRail.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kRailLaneStartLeft = 6.8f, kRailLaneAhead = 6.4f, kRailLaneBandEdge = 0.2f;
constexpr f32 kRailLaneCloseLanes = 3.2f, kRailLaneLowest = 4.8f, kRailLaneLanternTop = 4.8f;
constexpr f32 kRailLaneShortGapBelow = 0.51f;

}  // namespace

GrindRail* RailLane::GetLastPiece() const { return static_cast<GrindRail*>(m_lastPiece.Get()); }

tbVector3 RailLane::NextPoint() const {
    if (const GrindRail* last = GetLastPiece()) {
        tbVector3 p = last->GetEndPoint();
        p.z = 0.0f;
        return p;
    }
    if (!m_boss) return tbVector3();
    const tbShape& bounds = m_boss->GetCourseBounds();
    return tbVector3(bounds.GetMin().x - kRailLaneStartLeft, bounds.GetMin().y + kBaseLift + m_height, 0.0f);
}

GrindRail* RailLane::SpawnPiece(int32 kind) {
    tbVector3 at = NextPoint();
    if (m_pendingJump != 0.0f) {
        at.y = m_baseY + m_pendingJump;
        m_pendingJump = 0.0f;
    }
    m_lastKind = kind;
    if (!m_env) return nullptr;
    auto* piece = new (std::nothrow) GrindRail(m_env, at, kind);
    if (!piece) return nullptr;
    m_env->AddActor(piece);
    m_lastPiece.Set(piece);
    piece->SetCullMode(tbActor::kCull_Never);
    piece->SetCourse(true);
    piece->SetLaneId(m_index);
    return piece;
}

void RailLane::SpawnLantern(f32 dx, f32 dy, f32 dz) {
    if (!m_env) return;
    tbVector3 at = NextPoint() + tbVector3(dx, dy, dz);
    if (const tbGameCamera* camera = m_env->GetGameCamera()) {
        tbShape view;
        camera->GetViewBounds(view);
        const f32 top = camera->GetPosition().y + view.GetHalfExtentsRef().y - kRailLaneLanternTop;
        if (at.y > top) at.y = top;
    }
    auto* lantern = new (std::nothrow) InfiniteSlashObject(m_env, nullptr, at, tbVector3());
    if (!lantern) return;
    lantern->FaceRight();
    m_env->AddActor(lantern);
}

void RailLane::Init(GigaRirirBoss* boss, gkEnv* env, int32 index, RailLane* other) {
    if (m_active) return;
    m_active = 1;
    m_boss = boss;
    m_env = env;
    m_pendingGaps = 0.0f;
    m_index = index;
    m_height = f32(index) * kLaneHeight;
    m_baseY = boss ? boss->GetCourseBounds().GetMin().y + kBaseLift + m_height : m_height;
    m_offset = 0.0f;
    m_band = kStartBand;
    for (int32 i = 0; i < kFirstPieces; ++i) SpawnPiece(kKind_Flat);
    m_lastKind = kKind_Flat;
    m_other = other;
}

bool RailLane::OtherUsable() const {
    return m_other && !m_other->m_halted && !m_other->m_stopped && GetLastPiece() && m_other->GetLastPiece();
}

int32 RailLane::ChooseKind(bool up, bool down, uint32 r) {
    if (!up && !down) return kKind_Flat;
    if (r == 0) return up ? kKind_Up : kKind_Down;
    if (r == 1) return down ? kKind_Down : kKind_Up;
    return kKind_Flat;
}

void RailLane::Update(GigaRirirBoss* boss) {
    if (!m_active || m_halted || !m_env || !boss) return;
    const tbGameCamera* camera = m_env->GetGameCamera();
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    const tbVector3 cam = camera ? camera->GetPosition() : tbVector3();
    const f32 halfW = view.GetHalfExtentsRef().x, halfH = view.GetHalfExtentsRef().y;
    const GrindRail* last = GetLastPiece();
    if (last && !(last->GetPosition().x < cam.x + halfW + kRailLaneAhead)) return;
    if (m_stopped) {
        SpawnPiece(kKind_Gap);
        boss->SetPieceLaid();
        return;
    }
    if (m_pendingGaps > 0.0f) {
        const int32 kind = m_lastKind == kKind_Down
                               ? kKind_Flat
                               : (m_pendingGaps < kRailLaneShortGapBelow ? kKind_ShortGap : kKind_Gap);
        SpawnPiece(kind);
        m_pendingGaps -= 1.0f;
        boss->SetPieceLaid();
        return;
    }
    bool up = true, down = true;
    if (last) {
        const f32 y = last->GetPosition().y;
        if (y >= m_baseY + m_offset + m_band - kRailLaneBandEdge) up = false;
        if (y <= m_baseY + m_offset - m_band + kRailLaneBandEdge) down = false;
        if (OtherUsable() && std::fabs(y - m_other->GetLastPiece()->GetPosition().y) <= kRailLaneCloseLanes) {
            if (m_index == 1) down = false;
            if (m_index == 0) up = false;
        }
        if (m_index == 0 && y < cam.y - halfH + kRailLaneLowest) down = false;
    }
    if (m_lastKind == kKind_Up) down = false;
    if (m_lastKind == kKind_Down) up = false;
    const uint32 r = uint32(tbRandom::Next()) % 6u;
    SpawnPiece(ChooseKind(up, down, r));
    boss->SetPieceLaid();
}
