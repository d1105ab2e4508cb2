#include "maps/MapScreen.h"
#include "menus/PauseMenu.h"
#include <cstring>
#include "core/tbBytes.h"
#include "world/tbLevelFormat.h"
#include "maps/MapRevealEntry.h"
#include "maps/MapNotifyIcon.h"
#include "framework/SessionManager.h"

#include <cmath>

#include "app/tbGameFlow.h"
#include "world/tbGameCamera.h"
#include "framework/PlayerUtil.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/ControllerLight.h"
#include "framework/MenuSound.h"
#include "framework/SaveManager.h"
#include "maps/MapEncounterEntity.h"
#include "maps/MapEntity.h"
#include "maps/MapNode.h"
#include "render/tbRenderPass.h"
#include "ui/tbMenuManager.h"

namespace {

/// The battle icon over the markers' group when a clash starts.
const tbVector3 kNotifyOffset(0.0f, 2.9f, -10.0f);
constexpr int32 kNotify_Battle = 1;

}  // namespace

MapScreen::MapScreen() : m_stateMachine(this) {
    AddComponent(&m_stateMachine, false);
    AddComponent(&m_sound, false);
}

bool MapScreen::AcceptsSelectionInput() {
    const int32 s = m_stateMachine.GetState();
    return s < 0 || s == kShared_Idle || s == kShared_Walk;
}

void MapScreen::OnUnboundDirection(int32 direction) {
    MapEntity* lead = m_markers[0];
    if (!lead || lead->IsMoving()) return;
    const tbVector3 d = tbMenuManager::GetInputDirection(direction);
    for (int32 i = 0; i < m_playerCount; ++i) {
        if (m_markers[i]) m_markers[i]->Bump(d);
    }
}

void MapScreen::CheckEncounterContact() {
    if (tbGameFlow::IsChangingState()) return;
    tbVector3 group;
    GetMarkerGroupPosition(group);
    m_encounters.ForEach<MapEncounterEntity>([&](MapEncounterEntity* e) {
        const tbVector3 p = e->GetPosition();
        const f32 dx = p.x - group.x, dy = p.y - group.y;
        if (std::sqrt(dx * dx + dy * dy) > kContactReach) return;
        // The last one found is the one fought.
        m_touchedEncounter = e;
        m_stateMachine.SetState(kShared_Clash);
    });
}

void MapScreen::SaveEncounters() {
    for (int32 i = 0; i < kMaxEncounters; ++i) {
        g_saveSlot.rEncounterIndex[i] = 0;
        g_saveSlot.rEncounterPosX[i] = g_saveSlot.rEncounterPosY[i] = 0.0f;
    }
    int32 i = 0;
    m_encounters.ForEach<MapEncounterEntity>([&](MapEncounterEntity* e) {
        if (i >= kMaxEncounters) return;
        g_saveSlot.rEncounterIndex[i] = uint32(e->GetTypeIndex());
        g_saveSlot.rEncounterPosX[i] = e->GetPosition().x;
        g_saveSlot.rEncounterPosY[i] = e->GetPosition().y;
        ++i;
    });
}

MapNode* MapScreen::FindNode(uint32 key) const {
    if (!key) return nullptr;
    for (MapNode* n : m_nodes) {
        if (n->GetKey() == key) return n;
    }
    return nullptr;
}

MapNode* MapScreen::GetSelectedNode() const { return m_menu ? FindNode(m_menu->GetSelectedId()) : nullptr; }

tbRenderPass* MapScreen::PanelPass() { return &passHud; }

void MapScreen::CreateMenu(const char* layout, const char* strings) {
    m_menu = new tbMenuManager(this);
    m_menu->SetRenderPass(PanelPass());
    m_menu->SetLayout(layout, strings);
    m_menu->SetVariant(g_saveSlot.uPlayerType + 1);
    if (m_menu->GetLayout()) m_menu->LoadPage(nullptr);
    m_menu->SetPlayers(0, uint32(m_playerCount));
    // Start (Return on the keyboard) is the pause menu's: the map reads neither it nor the
    // menus' Return as entering a stage, which the confirm button does.
    m_menu->SetStartCancels(true);
    m_menu->SetIgnoreStart(true);
    AddComponent(m_menu, true);
}

void MapScreen::Play(int32 event, int32 scene) {
    m_soundLog.push_back(event);
    MenuSound::Play(m_sound, event, scene);
}

void MapScreen::GetMarkerGroupPosition(tbVector3& out) const {
    if (!m_markers[0]) {
        out = tbVector3();
        return;
    }
    out = m_markers[0]->GetPosition() + tbVector3(f32(m_playerCount - 1) * (kMarkerSpacing * 0.5f), 0.0f, 0.0f);
}

void MapScreen::PlaceMarkers(f32 x, f32 y, f32 z) {
    for (int32 i = 0; i < m_playerCount; ++i) {
        if (m_markers[i]) m_markers[i]->SetPosition(MarkerSpot(tbVector3(x, y, z), i));
    }
}

void MapScreen::WalkMarkersTo(f32 x, f32 y, f32 z) {
    for (int32 i = 0; i < m_playerCount; ++i) {
        if (!m_markers[i]) continue;
        const tbVector3 p = MarkerSpot(tbVector3(x, y, z), i);
        m_markers[i]->WalkTo(p.x, p.y, p.z);
    }
}

void MapScreen::CreateCamera() {
    m_camera = new tbGameCamera();
    m_camera->Reset();
    m_camera->SetFollowTargets(false);
    m_camera->SetUseBoundsOverride(true);
    for (tbRenderPass* pass : {&passWorld, &passWorldBlend, &passWorldBlend2, &passBackground, &passScreenOverlay})
        pass->SetCamera(m_camera, 0);
    SetGameCamera(m_camera);
}

MapEntity* MapScreen::NewHeroMarker(int32 playerIndex, int32* palette) {
    int32 hero = PlayerUtil::GetPlayerHero(playerIndex);
    if (hero < 0 || hero >= HeroTypeDefs::kHeroTypeCount) hero = int32(g_saveSlot.uPlayerType);
    *palette = HeroTypeDefs::GetPaletteIndex(uint32(hero), g_saveSlot.uPlayerArmor, playerIndex, true, -1);
    return new MapEntity(this, HeroTypeDefs::GetMapMarkerAnim(uint32(hero)), "idle",
                         HeroTypeDefs::GetBasePalette(uint32(hero)), *palette);
}

void MapScreen::LightControllers(int32 palette, uint32 fallback, int32 entry) {
    uint32 light = fallback;
    if (PaletteManager::Exists() && palette >= 0) light = PaletteManager::GetInstance()->GetColor(palette, entry);
    ControllerLight::SetColorAll(light, ControllerLight::kPriority_Normal);
}

void MapScreen::UpdateEncounterTurn() {
    const f32 t = m_stateMachine.GetTimeInState();
    int32 inTurn = 0;
    m_encounters.ForEach<MapEncounterEntity>([&](MapEncounterEntity* e) {
        if (IsInEncounterTurn(e)) ++inTurn;
    });
    if (m_stateMachine.PassedTime(kEncounterAlertAt)) {
        m_encounters.ForEach<MapEncounterEntity>([this](MapEncounterEntity* e) {
            if (!IsInEncounterTurn(e)) return;
            Play(kSharedSound_Alert, GetAlertScene());
            e->Alert();
        });
    }
    if (m_stateMachine.PassedTime(kEncounterStepsAt)) {
        if (!m_stepsSounded && inTurn > 0) Play(kSharedSound_Steps, MenuSound::kScene_Interface);
        m_stepsSounded = true;
        m_encounters.ForEach<MapEncounterEntity>([this](MapEncounterEntity* e) {
            if (IsInEncounterTurn(e)) e->StartSteps();
        });
    }
    if (!m_encounters.IsEmpty() && inTurn > 0 && t <= kEncounterStepsAt) return;
    bool idle = true;
    m_encounters.ForEach<MapEncounterEntity>([&](MapEncounterEntity* e) {
        if (e->GetState() != MapEntity::kState_Idle || e->GetStateComponent().IsStatePending()) idle = false;
    });
    if (!idle) return;
    SaveEncounters();
    m_stateMachine.SetState(kShared_Save);
}

void MapScreen::EnterClash() {
    if (!m_touchedEncounter) return;
    tbVector3 group;
    GetMarkerGroupPosition(group);
    AddActor(new MapNotifyIcon(this, group + kNotifyOffset, kNotify_Battle));
    m_touchedEncounter->SetStateClash();
    for (int32 i = 0; i < m_playerCount; ++i) {
        if (m_markers[i]) m_markers[i]->SetStateClash();
    }
    StageResultRecord& record = g_sessionManager.GetStageResult();
    record.m_kind = StageResultRecord::kEncounterStarted;
    record.m_mapNode = m_touchedEncounter->GetTypeIndex();
}

void MapScreen::EnterEncounterWon() {
    if (m_touchedEncounter) {
        m_touchedEncounter->SetStateDefeated();
        m_revealQueue.PushBack(&m_touchedEncounter->GetRevealEntry().GetNode());
        m_touchedEncounter->GetListNode().Unlink();
    }
    m_revealCountAtStart = m_revealQueue.GetSize();
    m_touchedEncounter = nullptr;
}

void MapScreen::RevealOrEncounterTurn() {
    if (m_revealQueue.IsEmpty()) {
        m_stateMachine.SetState(kShared_EncounterTurn);
    } else {
        m_revealQueue.Sort(&MapRevealEntry::KeyLess);
        m_stateMachine.SetState(kShared_RevealPause);
    }
}

void MapScreen::UpdateEncounterLost(bool animate) {
    const f32 t = m_stateMachine.GetTimeInState();
    if (m_stateMachine.PassedTime(kEncounterLostTime)) {
        if (m_previousNode && m_previousNode != g_saveSlot.uCurrentMapNode && FindNode(m_previousNode)) {
            m_menu->SetSelection(m_previousNode, animate, false);
        } else {
            for (int32 i = 0; i < m_playerCount; ++i) {
                if (m_markers[i]) m_markers[i]->SetStateIdle();
            }
        }
    } else if (t > kEncounterLostTime && !(m_markers[0] && m_markers[0]->IsMoving())) {
        UpdateInfoPanel();
        m_stateMachine.SetState(kShared_EncounterTurn);
    }
}

void MapScreen::OnSelectionChanged(uint32 key) {
    const int32 s = m_stateMachine.GetState();
    const bool beforeFirst = s < 0;
    if (!(s == kShared_Idle || s == kShared_EncounterLost || beforeFirst || m_stateMachine.IsStatePending())) return;
    MapNode* node = FindNode(key);
    if (!node) return;
    NoteSelection(node, key);
    m_selectedState = node->GetState();
    node->SetEncounterBlocked(true);
    const tbVector3 target = node->GetPosition() + tbVector3(kMarkerSpacing * 0.5f, 0.0f, 0.0f);
    if (beforeFirst) {
        PlaceMarkers(target.x, target.y, target.z);
    } else {
        WalkMarkersTo(target.x, target.y, target.z);
    }
    if (s == kShared_Idle) m_stateMachine.SetState(kShared_Walk);
    NoteSelectedRecord(node);
    g_saveSlot.uCurrentMapNode = key;
    if (tbMenuAction* previous = m_menu->GetSelection()) {
        if (previous->GetValue() != key) {
            m_previousNode = previous->GetValue();
            g_saveSlot.uPreviousMapNode = m_previousNode;
            if (s != kShared_EncounterLost) {
                if (MapNode* left = FindNode(m_previousNode)) left->SetEncounterBlocked(false);
            }
        }
    }
    BlankInfoPanel();
}

void MapScreen::FindReturningEncounter() {
    if (m_stateMachine.GetPendingState() == kShared_EncounterWon) {
        m_touchedEncounter = nullptr;
        m_encounters.ForEach<MapEncounterEntity>([this](MapEncounterEntity* e) {
            if (e->GetTypeIndex() == m_returnEncounter) m_touchedEncounter = e;
        });
    } else if (!m_revealQueue.IsEmpty()) {
        m_revealQueue.Sort(&MapRevealEntry::KeyLess);
        m_stateMachine.SetState(kShared_RevealPause);
    }
}

void MapScreen::CentreCameraOnMarkers() {
    tbVector3 at;
    GetMarkerGroupPosition(at);
    at.z = 0.0f;
    m_camera->SetPosition(at);
    m_camera->SetDesiredPosition(at);
}

tbLevelFormat* MapScreen::AcquireLevel(const char* path) {
    tbLevelFormat* file = tbLevelFormat::GetCache().Acquire(path, nullptr);
    if (file && !file->IsLoaded()) {
        tbLevelFormat::GetCache().Release(file);
        return nullptr;
    }
    return file;
}

void MapScreen::ReadPointPlace(const uint8* record, uint32* nameHash, uint32* group, f32* x, f32* y) {
    *nameHash = tbBytes::ReadU32(record);
    *group = tbBytes::ReadU32(record + 4);
    f32 xy[2];
    std::memcpy(xy, record + 8, sizeof(xy));
    *x = xy[0] * 0.1f;
    *y = xy[1] * -0.1f;
}

void MapScreen::ReadSplineGroups(const tbLevelFormat& file, std::vector<uint32>& groups) {
    const uint32 splines = file.GetU32(tbLevelFormat::kSplineTableCount);
    for (uint32 i = 0; i + 1 < splines; ++i) {
        const uint8* e = file.GetEntry(tbLevelFormat::kSplineTable, tbLevelFormat::kSplineEntrySize, i);
        groups.push_back(tbBytes::ReadU32(e + 4));
    }
}

void MapScreen::OnExitState() {
    switch (m_stateMachine.GetPreviousState()) {
        case kShared_Idle:
            if (m_pauseMenu) m_pauseMenu->SetFlag(false);
            break;
        case kShared_EncounterTurn: m_sound.Stop(kSharedSound_Steps, FadesStepsOut()); break;
        default: break;
    }
}

void MapScreen::ShakeMarkers() {
    for (int32 i = 0; i < m_playerCount; ++i) {
        if (m_markers[i]) m_markers[i]->SetStateShake();
    }
}
