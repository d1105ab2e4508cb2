#include "objects/LayerToggleTrigger.h"

#include <cmath>
#include <cstdlib>

#include "framework/ControllerLight.h"
#include "framework/gkEnv.h"
#include "objects/LayerNames.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

/// Extents are given in tenths of a unit and as the full size.
constexpr f32 kExtentToHalfUnits = 0.1f * 0.5f;
/// A box trigger's box is this much larger than its extents on every side.
constexpr f32 kBoxGrowth = 0.01f;

const char* const kColorKeys[3] = {"COLOR_R", "COLOR_G", "COLOR_B"};

}  // namespace

LayerToggleTrigger::LineEntry LayerToggleTrigger::s_lines[kMaxLineEntries] = {};
int32 LayerToggleTrigger::s_lineCount = 0;

void LayerToggleTrigger::ResetShared() { s_lineCount = 0; }

LayerToggleTrigger::LayerToggleTrigger(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                       const tbVector3& extents, int32 storedValue)
    : tbActor(env, spawnPoint), m_extents(extents) {
    (void)storedValue;
    SetCullModeFromSpawn();
    SetPosition(position);
    m_box =
        tbShape(position, std::fabs(extents.x) * kExtentToHalfUnits, std::fabs(extents.y) * kExtentToHalfUnits, 0.0f);

    const tbLayerManager* layers = LayerNames::GetLayers(env);
    m_onCount = LayerNames::Read(spawnPoint, layers, "LAYER", m_onLayers, kMaxLayers);
    m_offCount = LayerNames::Read(spawnPoint, layers, "LAYEROFF", m_offLayers, kMaxLayers);
    if (spawnPoint) {
        m_startOn = spawnPoint->HasProperty("START_ON") ? 1 : 0;
        m_restoreOnDestroy = spawnPoint->HasProperty("DONE") ? 0 : 1;
        for (int32 i = 0; i < 3; ++i) {
            const char* text = spawnPoint->GetProperty(kColorKeys[i]);
            if (!text) continue;
            // A value outside a byte is held at its end rather than wrapped into another colour.
            const long value = std::strtol(text, nullptr, 10);
            m_color[i] = uint8(value < 0 ? 0 : (value > 255 ? 255 : value));
            m_hasColor = 1;
        }
        if (spawnPoint->HasProperty("OBEY_Y")) m_obeyY = 1;
        if (spawnPoint->HasProperty("OBEY_NEG_Y")) m_obeyY = m_obeyNegY = 1;
    }
    if (!IsPermanent()) SetLayersVisible(m_startOn != 0);
    m_pending = 1;
    if (!IsLineTrigger()) m_box.GetHalfExtentsRef() += tbVector3(kBoxGrowth, kBoxGrowth, kBoxGrowth);
}

LayerToggleTrigger::~LayerToggleTrigger() {
    if (m_restoreOnDestroy && !IsPermanent()) SetLayersVisible(m_startOn == 0);
}

bool LayerToggleTrigger::IsPermanent() const {
    const tbSpawnPoint* point = GetSpawnPoint();
    return point && point->GetPersistMode() == kPermanentMode;
}

uint32 LayerToggleTrigger::GetColor() const {
    return uint32(m_color[0]) | (uint32(m_color[1]) << 8) | (uint32(m_color[2]) << 16) | (uint32(m_color[3]) << 24);
}

void LayerToggleTrigger::SetLayersVisible(bool visible) {
    LayerNames::SetVisible(LayerNames::GetLayers(GetEnv()), m_onLayers, m_onCount, visible);
}

int32 LayerToggleTrigger::GetRefreshCounter() const {
    const tbEnv* env = GetEnv();
    return (g_currentEnv && env == static_cast<const tbEnv*>(g_currentEnv)) ? g_currentEnv->GetRoomEntryCounter() : 0;
}

void LayerToggleTrigger::Update(float dt) {
    if (IsPermanent()) {
        if (IsLineTrigger()) {
            UpdateLine();
        } else {
            UpdateBox();
        }
    }
    tbActor::Update(dt);
    if (GetRefreshCounter() <= 0 && m_pending > 0) --m_pending;
}

void LayerToggleTrigger::UpdateBox() {
    m_pending = 1;
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera || !m_box.ContainsShape(camera->GetBoundsOverride())) return;
    tbLayerManager* layers = LayerNames::GetLayers(GetEnv());
    LayerNames::SetVisible(layers, m_onLayers, m_onCount, true);
    LayerNames::SetVisible(layers, m_offLayers, m_offCount, false);
    if (m_hasColor) ControllerLight::SetDefaultColor(GetColor(), true);
}

void LayerToggleTrigger::UpdateLine() {
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 position = GetPosition();
    if (!(position.x < view.GetMin().x)) return;
    if (m_obeyNegY) {
        if (!(position.y > view.GetMax().y)) return;
    } else if (m_obeyY) {
        if (!(position.y < view.GetMin().y)) return;
    }
    if (GetRefreshCounter() <= 0 && m_pending <= 0) return;

    tbLayerManager* layers = LayerNames::GetLayers(GetEnv());
    for (int32 i = 0; i < m_onCount; ++i) {
        const int32 layer = m_onLayers[i];
        if (layer < 0) continue;
        LineEntry* entry = nullptr;
        for (int32 e = 0; e < s_lineCount && !entry; ++e) {
            if (s_lines[e].layer == layer) entry = &s_lines[e];
        }
        if (entry) {
            // A trigger further right, already passed, wins over one further left.
            if (!(position.x > entry->position.x)) continue;
            entry->position = position;
        } else if (s_lineCount < kMaxLineEntries) {
            s_lines[s_lineCount++] = {layer, position};
        }
        // A layer beyond the registry's room is still set; it just cannot be remembered.
        LayerNames::SetVisible(layers, &layer, 1, m_startOn != 0);
    }
}
