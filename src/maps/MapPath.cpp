#include "maps/MapPath.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/MenuSound.h"
#include "maps/MapNode.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "world/tbLayerManager.h"

namespace {

const tbVector3 kTileCentre(0.8f, 0.8f, 0.0f);
constexpr f32 kKeyNudge = 0.001f;

tbVector3 MapPathNormalised(const tbVector3& v) {
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : tbVector3();
}

}  // namespace

int32 MapPath::CountDots(f32 length, bool kingMap) {
    const f32 span = kingMap ? length + 0.5f : length;
    const int32 count = int32(std::floor(span / kDotSpacing)) + 1;
    if (count < 1) return 1;
    return count > kMaxDots ? kMaxDots : count;
}

MapPath::MapPath(const tbVector3& start, const tbVector3& end, int32 revealMode, int32 kind, bool kingMap)
    : m_start(start), m_end(end), m_revealMode(revealMode), m_stepTimer(0.0f), m_revealEntry(this, 0.0f),
      m_kingMap(kingMap ? 1 : 0), m_kind(kind) {
    const tbVector3 d = MapPathNormalised(m_end - m_start);
    const bool alongX = std::fabs(d.x) > std::fabs(d.y);
    const f32 length = std::fabs(alongX ? m_end.x - m_start.x : m_end.y - m_start.y);
    m_dotCount = CountDots(length, kingMap);

    f32 key = m_start.x < m_end.x ? m_start.x : m_end.x;
    if (m_start.x == m_end.x) key -= kKeyNudge;
    if (!(key > 0.0f)) key = kKeyNudge;
    m_revealEntry.SetKey(key);
    m_stepTimer = GetRevealStep();
    if (kind == kKind_Tiles) return;

    tbVector3 lead = kingMap ? tbVector3() : d * kLeadIn;
    if (kind == kKind_Dirt) lead.y = lead.z = 0.0f;
    for (int32 i = 0; i < m_dotCount; ++i) {
        tbAnimComponent* dot = new tbAnimComponent(&passWorld);
        dot->SetAnimResource(kingMap ? MapNode::kKingBundle : MapNode::kBundle);
        const char* sequence = kind == kKind_Hesmalin ? "hesmalinPath" : "dirtPath";
        if (dot->HasSequence(sequence)) {
            dot->PlaySequence(sequence, -1, 1.0f, false);
            int32 frame = i == m_dotCount - 1 ? 0 : 1;
            if (kind == kKind_Dirt && i == 0) frame = 2;
            dot->SetFrame(frame);
            dot->SetSpeed(0.0f);
        }
        dot->GetRenderObject().m_drawDepth = kDotDepth;
        tbVector3 at = m_start + d * (kDotSpacing * f32(i)) + lead;
        at.z = kDotZ;
        if (kingMap) {
            if (d.y > 0.0f) {
                dot->SetAngle(0.0f);
            } else if (d.y < 0.0f) {
                dot->SetAngle(kPi);
                at = at + tbVector3(kDotSpacing, kDotSpacing, 0.0f);
            } else if (d.x < 0.0f) {
                dot->SetAngle(kHalfPi);
                at.x += kDotSpacing;
            } else {
                dot->SetAngle(-kHalfPi);
                at.y += kDotSpacing;
            }
        }
        dot->SetPosition(at);
        dot->SetVisible(revealMode == kReveal_Shown);
        m_dots[i] = dot;
    }
}

MapPath::~MapPath() {
    m_revealEntry.GetNode().Unlink();
    for (tbAnimComponent*& dot : m_dots) {
        delete dot;
        dot = nullptr;
    }
}

void MapPath::GetDirection(tbVector3& out) const { out = MapPathNormalised(m_end - m_start); }

void MapPath::GetRevealPosition(tbVector3& out) const {
    if (m_kind == kKind_Tiles) {
        out = (m_start + m_end) * 0.5f;
    } else {
        out = m_dots[0] ? m_dots[0]->GetPosition() : tbVector3();
    }
}

void MapPath::SetTileLayer(uint32 layerNameHash, tbLayerManager* layers) {
    m_tileLayer = layerNameHash;
    m_layers = layers;
}

tbVector3 MapPath::DotCell(int32 i) const {
    tbVector3 d;
    GetDirection(d);
    return m_start + kTileCentre + d * (kDotSpacing * f32(i));
}

void MapPath::PlaceTiles() {
    if (m_kind != kKind_Tiles || !m_layers || m_revealMode < kReveal_Tiles || m_revealMode > kReveal_Tiles3) return;
    const int32 layer = m_layers->FindLayerByHash(m_tileLayer);
    for (int32 i = 0; i < m_dotCount; ++i) {
        const tbVector3 cell = DotCell(i);
        uint16 tile = 0;
        if (layer >= 0) m_layers->GetTileAtPoint(layer, cell.x, cell.y, cell.z, &tile, nullptr);
        m_tiles[i] = tile;
        m_done[i] = 0;
    }
    if (m_trim) {
        if (m_startNode && !m_startNode->IsHidden()) m_done[0] = 1;
        if (m_endNode && !m_endNode->IsHidden()) m_done[m_dotCount - 1] = 1;
    }
}

void MapPath::ShowAll() {
    m_revealMode = kReveal_Shown;
    if (m_kind != kKind_Tiles) {
        for (int32 i = 0; i < m_dotCount; ++i) {
            if (m_dots[i]) m_dots[i]->SetVisible(true);
        }
        m_started = 0;
        return;
    }
    if (!m_layers || m_stepTimer > 0.0f) return;
    const int32 layer = m_layers->FindLayerByHash(m_tileLayer);
    for (int32 i = 0; i < m_dotCount && layer >= 0; ++i) {
        if (m_done[i]) continue;
        const tbVector3 cell = DotCell(i);
        m_layers->SetTile(layer, cell.x, cell.y, 0.0f, m_tiles[i], true);
        m_done[i] = 1;
        break;
    }
}

void MapPath::Update(float dt) {
    m_sound.Update(dt);
    if (m_kind == kKind_Tiles) {
        UpdateTiles(dt);
    } else {
        UpdateDots(dt);
    }
}

void MapPath::UpdateDots(float dt) {
    for (int32 i = 0; i < m_dotCount; ++i) {
        if (m_dots[i]) m_dots[i]->Update(dt);
    }
    if (m_revealMode != kReveal_Dots || !m_started) return;
    m_stepTimer -= dt;
    if (m_stepTimer > 0.0f) return;
    for (int32 i = 0; i < m_dotCount; ++i) {
        if (!m_dots[i] || m_dots[i]->IsVisible()) continue;
        m_dots[i]->SetVisible(true);
        MenuSound::Play(m_sound, kSound_Dot, MenuSound::kScene_Game);
        m_stepTimer = GetRevealStep();
        if (i < m_dotCount - 1) return;
        break;
    }
    m_revealMode = kReveal_Shown;
    m_started = 0;
}

void MapPath::UpdateTiles(float dt) {
    if (!m_layers || m_revealMode < kReveal_Tiles || m_revealMode > kReveal_Tiles3) return;
    const int32 layer = m_layers->FindLayerByHash(m_tileLayer);
    if (layer < 0) return;
    if (m_firstUpdate) {
        m_firstUpdate = 0;
        for (int32 i = 0; i < m_dotCount; ++i) {
            if (m_done[i]) continue;
            const tbVector3 cell = DotCell(i);
            m_layers->SetTile(layer, cell.x, cell.y, 0.0f, 0, true);
        }
    }
    if (m_revealMode == kReveal_Dots && m_started) m_stepTimer -= dt;
    bool all = true;
    for (int32 n = 0; n < m_dotCount; ++n) {
        const int32 i = m_reverse ? m_dotCount - 1 - n : n;
        if (m_tiles[i] == 0) m_done[i] = 1;
        if (m_done[i]) continue;
        all = false;
        if (m_stepTimer > 0.0f) break;
        m_done[i] = 1;
        const tbVector3 cell = DotCell(i);
        uint16 now = 0;
        m_layers->GetTileAtPoint(layer, cell.x, cell.y, cell.z, &now, nullptr);
        if (now != m_tiles[i]) {
            m_layers->SetTile(layer, cell.x, cell.y, 0.0f, m_tiles[i], true);
            MenuSound::Play(m_sound, kSound_Dot, MenuSound::kScene_Game);
            m_stepTimer = GetRevealStep();
        }
        break;
    }
    if (all) {
        m_revealMode = kReveal_Shown;
        m_started = 0;
    }
}
