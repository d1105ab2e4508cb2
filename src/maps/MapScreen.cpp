#include "maps/MapScreen.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "data/tbFileReader.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "maps/MapEncounterEntity.h"
#include "maps/MapEntity.h"
#include "maps/MapNode.h"
#include "maps/MapNotifyIcon.h"
#include "maps/MapRevealEntry.h"
#include "maps/MapSavedEncounter.h"
#include "math/tbShape.h"
#include "menus/MessagePrompt.h"
#include "menus/PauseMenu.h"
#include "player/HealthHUD.h"
#include "ui/tbMenuAction.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbLevelFormat.h"
#include "world/tbSpawnManager.h"

namespace {

/// The battle icon over the markers' group when a clash starts.
const tbVector3 kNotifyOffset(0.0f, 2.9f, -10.0f);
constexpr int32 kNotify_Battle = 1;
/// The session flag that keeps the encounters off the maps.
constexpr int32 kFlag_NoEncounters = 95;
/// The spawn points' persist mode that keeps them out of the world.
constexpr uint32 kHiddenPersist = 13;
/// The marker's palette entry the controllers light up in.
constexpr int32 kLightColourEntry = 4;
constexpr const char* kHudBundle = "HUD/HUD.anb";
constexpr int32 kHudCopies = 25;
constexpr const char* kMapCounterFont = "fonts/pressStart_8.fnt";
constexpr uint32 kCounterColour = 0xFFFFFFFFu;
constexpr uint32 kTitleAlign = 10, kBoxAlign = 82, kCounterAlign = 9;
constexpr f32 kBoxSpacing = 0.1f;
/// The layout item of the money counter.
constexpr uint32 kItem_Money = 4;
const tbVector3 kHeroPortraitPlace(-17.6f, -9.6f, -0.0f);
const tbVector3 kNodePortraitPlace(17.6f, -9.6f, -0.0f);

tbTextComponent* TextOf(tbMenuItem* item) { return item ? item->FindComponent<tbTextComponent>() : nullptr; }

bool IsBlankFile(const char* file) { return !file || !file[0] || std::strcmp(file, " ") == 0; }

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
    BumpMarkers(tbMenuManager::GetInputDirection(direction));
}

void MapScreen::BumpMarkers(const tbVector3& direction) {
    for (int32 i = 0; i < m_playerCount; ++i) {
        if (m_markers[i]) m_markers[i]->Bump(direction);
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
    m_strings = strings;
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

// ---- construction ---------------------------------------------------------------------------

void MapScreen::CountMarkers() {
    m_playerCount = PlayerUtil::GetPlayerCount();
    if (m_playerCount < 1) m_playerCount = 1;
    if (m_playerCount > kMaxMarkers) m_playerCount = kMaxMarkers;
}

void MapScreen::RestoreNodeAfterEncounterSave(int32 previousGameState) {
    if (g_saveSlot.uMapActionState == kMapAction_InEncounter && previousGameState == GAMESTATE_MENU_FILE_SELECT &&
        m_previousNode != 0) {
        const uint32 current = g_saveSlot.uCurrentMapNode;
        g_saveSlot.uCurrentMapNode = m_previousNode;
        m_previousNode = current;
    }
}

int32 MapScreen::ChooseFirstState() {
    const StageResultRecord& record = g_sessionManager.GetStageResult();
    int32 state = kShared_EncounterTurn;
    if (record.m_kind == StageResultRecord::kEncounterStarted) {
        state = kShared_EncounterLost;
    } else if (record.m_kind == StageResultRecord::kEncounterWon) {
        NoteEncounterWon(record.m_mapNode);
        state = kShared_EncounterWon;
    }
    m_stateMachine.SetState(state);
    return state;
}

void MapScreen::LoadLayers(const char* file, const char* screen) {
    m_layerManager = new tbLayerManager();
    if (!m_layerManager->Load(file)) tbLog("%s: the map layers \"%s\" did not load\n", screen, file);
    m_layerManager->SetCamera(m_camera);
    SetLayerManager(m_layerManager);
}

void MapScreen::LoadLevel(const char* file, const char* screen) {
    if (!GetLevel()->Load(file, nullptr)) tbLog("%s: the map level \"%s\" did not load\n", screen, file);
}

void MapScreen::SetupSpawnManager(uint32 shownType, const char* pak) {
    m_spawnManager = new tbSpawnManager(this);
    m_spawnManager->Setup(*GetLevel());
    const_cast<tbList&>(m_spawnManager->GetSpawnPoints()).ForEach<tbSpawnPoint>([shownType](tbSpawnPoint* point) {
        if (point->GetType() != shownType) point->SetPersistMode(kHiddenPersist);
    });
    AddComponent(m_spawnManager, true);
    if (AssetManager::Exists()) AssetManager::GetInstance()->PreloadLevelAssets(this, *m_spawnManager, pak);
    m_spawnManager->SetEnabled(true);
}

void MapScreen::PlaceCameraOnMarkers() {
    tbVector3 at;
    GetMarkerGroupPosition(at);
    at.z = 0.0f;
    m_camera->SetPosition(at);
    m_camera->SetDesiredPosition(at);
    tbShape bounds;
    m_camera->GetBoundsAtPoint(bounds, at, true);
    m_camera->SetBoundsOverride(bounds);
    m_camera->Update(0.0f);
    m_spawnManager->SpawnInAreas(bounds, bounds);
}

void MapScreen::CreatePauseMenu() {
    m_pauseMenu = new PauseMenu(kPauseContextMap, false);
    m_pauseMenu->SetFlag(false);
    AddComponent(m_pauseMenu, true);
}

void MapScreen::NoteStartNodes() {
    UpdateInfoPanel();
    g_saveSlot.uPreviousMapNode = m_previousNode;
    if (m_menu->GetSelection()) g_saveSlot.uCurrentMapNode = m_menu->GetSelectedId();
}

void MapScreen::AddMarker(MapEntity* marker, int32 palette, uint32 fallback) {
    AddActor(marker);
    LightControllers(palette, fallback, kLightColourEntry);
}

void MapScreen::TakeReturnEncounter() {
    m_returnEncounter = g_sessionManager.GetStageResult().m_mapNode;
    g_sessionManager.ClearMapRecords();
}

void MapScreen::ReadLevelPoints(
    const char* path, bool markersOnly,
    const std::function<void(const tbLevelFormat&, const uint8* record, bool marker)>& readPoint,
    std::vector<uint32>& splineGroups) const {
    tbLevelFormat* file = AcquireLevel(path);
    if (!file) return;
    const uint32 spawns = file->GetU32(tbLevelFormat::kSpawnPointCount);
    const uint32 total = spawns + file->GetU32(tbLevelFormat::kMarkerCount);
    for (uint32 i = markersOnly ? spawns : 0; i < total; ++i)
        readPoint(*file, file->GetEntry(tbLevelFormat::kSpawnTable, tbLevelFormat::kSpawnRecordSize, i), i >= spawns);
    ReadSplineGroups(*file, splineGroups);
    tbLevelFormat::GetCache().Release(file);
}

MapNode::Def MapScreen::NodeDef(const tbVector3& position, int32 state, uint32 key, int32 typeIndex) {
    MapNode::Def def;
    def.x = position.x;
    def.y = position.y;
    def.state = state;
    def.key = key;
    def.typeIndex = typeIndex;
    return def;
}

MapNode* MapScreen::AddNode(const MapNode::Def& def, f32 depth) {
    MapNode* node = new MapNode(this, m_menu, def);
    node->SetDepth(depth);
    m_menu->AddItem(node);
    m_nodes.push_back(node);
    return node;
}

bool MapScreen::ReadSavedEncounters(MapSavedEncounter (&saved)[kMaxEncounters]) const {
    if (g_sessionManager.IsFlagSet(kFlag_NoEncounters)) return false;
    for (int32 i = 0; i < kMaxEncounters; ++i) {
        saved[i].type = int32(g_saveSlot.rEncounterIndex[i]);
        saved[i].x = g_saveSlot.rEncounterPosX[i];
        saved[i].y = g_saveSlot.rEncounterPosY[i];
    }
    return true;
}

void MapScreen::AddEncounter(MapEncounterEntity* encounter, f32 x, f32 y, f32 depth, bool isNew) {
    encounter->SetPosition(tbVector3(x, y, encounter->GetPosition().z));
    encounter->SetDepth(depth);
    AddActor(encounter);
    m_encounters.PushBack(&encounter->GetListNode());
    if (isNew) {
        encounter->SetStateHidden();
        m_revealQueue.PushBack(&encounter->GetRevealEntry().GetNode());
    }
}

// ---- panel ----------------------------------------------------------------------------------

void MapScreen::CreatePrompt(const tbVector3& place, int32 kind) {
    m_prompt = new MessagePrompt(place.x, place.y, place.z, kind, PanelPass());
    m_prompt->SetVisible(false);
    AddComponent(m_prompt, true);
}

tbTextComponent* MapScreen::CreateTitleText(const char* item, tbVector3* place) {
    tbMenuItem* title = m_menu->FindItemByName(item);
    if (!title) return nullptr;
    tbTextComponent* text = TextOf(title);
    if (text) text->SetAlignFlags(kTitleAlign);
    if (place) *place = title->GetVisualPosition();
    return text;
}

tbTextComponent* MapScreen::CreateBoxText(const char* item, f32 raise, f32 width, tbVector3* place) {
    tbMenuItem* box = m_menu->FindItemByName(item);
    if (!box) return nullptr;
    tbTextComponent* text = TextOf(box);
    m_menu->MoveItemVisual(box->GetId(), tbVector3(0.0f, raise, 0.0f));
    if (place) *place = box->GetVisualPosition();
    if (text) {
        text->SetAlignFlags(kBoxAlign);
        text->SetSpacing(kBoxSpacing);
        text->SetBox(true, width, 0.0f, nullptr);
    }
    return text;
}

void MapScreen::CreateHeroPortrait(const char* file) {
    if (IsBlankFile(file)) {
        m_heroPortrait = new tbAnimComponent(PanelPass());
        m_heroPortrait->SetPosition(kHeroPortraitPlace);
    } else {
        m_heroPortrait = MenuAnim::Make(PanelPass(), file, DialogueManager::kPortraitSequence, kHeroPortraitPlace);
    }
    m_heroPortrait->SetVisible(true);
    AddComponent(m_heroPortrait, true);
}

void MapScreen::CreateNodePortrait() {
    m_nodePortrait = new tbAnimComponent(PanelPass());
    m_nodePortrait->SetPosition(kNodePortraitPlace);
    m_nodePortrait->SetVisible(false);
    AddComponent(m_nodePortrait, true);
}

bool MapScreen::LoadNodePortrait(const char* file) {
    if (!m_nodePortrait) return false;
    if (!IsBlankFile(file) && m_nodePortraitFile != file) {
        // A bundle the data lacks leaves the portrait hidden (the loader reports it once).
        if (MenuAnim::Load(m_nodePortrait, file)) m_nodePortraitFile = file;
    }
    if (IsBlankFile(file) || m_nodePortraitFile != file) {
        m_nodePortrait->SetVisible(false);
        return false;
    }
    return true;
}

void MapScreen::CreateHealthRow(const tbVector3& place, int32 maxHealth) {
    if (tbFileReader::IsAvailable(kHudBundle)) {
        m_hudIcons = new tbAnimInstanced(kHudBundle, kHudCopies, 0, false, false);
        m_hudIcons->SetRenderPass(PanelPass());
        m_hudIcons->SetVisible(true);
        AddComponent(m_hudIcons, true);
    }
    m_healthRow = new HealthHUD(m_hudIcons, place, maxHealth, HealthHUD::kKind_Player, nullptr, true);
    m_healthRow->SetBubblesVisible(true);
    AddComponent(m_healthRow, true);
}

void MapScreen::CreateMoneyText() {
    tbMenuItem* money = m_menu->FindItemById(kItem_Money);
    m_moneyText = TextOf(money);
    if (!m_moneyText) return;
    m_moneyText->SetAlignFlags(kCounterAlign);
    m_moneyText->SetTextF("%u", g_saveSlot.uPlayerMoney);
}

tbTextComponent* MapScreen::AddCounterText(const tbVector3& place) {
    auto* text = new tbTextComponent();
    text->Init(tbTextDef(PanelPass(), kMapCounterFont).Colour(kCounterColour).Align(kCounterAlign));
    text->SetPosition(place);
    text->SetVisible(true);
    AddComponent(text, true);
    return text;
}

tbAnimComponent* MapScreen::AddPanelIcon(const char* sequence, const tbVector3& place) {
    tbAnimComponent* icon = MenuAnim::Make(PanelPass(), kHudBundle, sequence, place);
    icon->SetVisible(true);
    AddComponent(icon, true);
    return icon;
}

// ---- each frame -----------------------------------------------------------------------------

bool MapScreen::UpdatePauseMenu(f32 dt) {
    if (m_pauseMenu && m_pauseMenu->IsOpen()) {
        m_pauseSeen = true;
        if (m_prompt) m_prompt->SetVisible(false);
        m_promptTimer = 0.0f;
        if (!m_musicPaused) {
            if (tbSoundScene* music = MusicScene()) music->SetPaused(true);
            m_musicPaused = true;
        }
        OnPaused(dt);
        m_pauseMenu->Update(dt);
        return true;
    }
    return false;
}

void MapScreen::ResumeMusic() {
    if (!m_musicPaused) return;
    if (tbSoundScene* music = MusicScene()) music->SetPaused(false);
    m_musicPaused = false;
}

void MapScreen::RefreshPromptAfterPause() {
    if (!m_pauseSeen) return;
    if (m_prompt) m_prompt->RefreshButtonGlyphs();
    m_pauseSeen = false;
}

void MapScreen::ReloadLanguageIfChanged() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (language == m_language) return;
    DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    m_menu->LoadStringTable(m_strings);
    m_menu->RefreshTexts();
    if (m_prompt) m_prompt->ReloadLanguage();
    OnLanguageReloaded();
    m_language = language;
    UpdateInfoPanel();
}

void MapScreen::LeaveForNode() {
    g_sessionManager.GetStageResult().m_kind = StageResultRecord::kNone;
    g_sessionManager.RefCheckpoint().m_levelId = GAMESTATE_BLANK;
    if (m_prompt) m_prompt->SetVisible(false);
}

bool MapScreen::ConfirmNode(bool allowed, int32 enterScene) {
    if (!allowed) {
        Play(kSharedSound_Refused, MenuSound::kScene_Interface);
        return false;
    }
    Play(kSharedSound_Enter, enterScene);
    LeaveForNode();
    return true;
}

// ---- states ---------------------------------------------------------------------------------

void MapScreen::EnterIdle() {
    if (m_pauseMenu) m_pauseMenu->SetFlag(true);
    m_promptTimer = 0.0f;
}

void MapScreen::UpdateWalk() {
    if (m_markers[0] && m_markers[0]->IsMoving()) return;
    UpdateInfoPanel();
    CheckEncounterContact();
    if (!m_stateMachine.IsStatePending()) m_stateMachine.SetState(kShared_Idle);
}

void MapScreen::UpdateRevealPause() {
    if (m_stateMachine.GetTimeInState() >= kRevealPause) m_stateMachine.SetState(kShared_Reveal);
}

void MapScreen::UpdateClash() {
    if (!m_touchedEncounter) {
        m_stateMachine.SetState(kShared_Idle);
        return;
    }
    if (!m_stateMachine.PassedTime(kClashTime)) return;
    g_saveSlot.uMapActionState = kMapAction_InEncounter;
    EnterEncounterStage(m_touchedEncounter->GetTypeIndex());
}

MapRevealEntry* MapScreen::RevealHead() const { return static_cast<MapRevealEntry*>(m_revealQueue.Front()); }

// ---- teardown -------------------------------------------------------------------------------

void MapScreen::StopSounds() {
    const bool fade = FadesStepsOut();
    m_sound.Stop(kSharedSound_Steps, fade);
    DialogueManager::GetInstance().Stop();
    if (tbSoundScene* music = MusicScene()) {
        // A cut stops the music unpaused; a fade starts on the music as it stands.
        if (!fade) music->SetPaused(false);
        music->StopAll(fade);
        music->SetPaused(false);
    }
}

void MapScreen::ReleaseLists() {
    m_revealQueue.Clear();
    m_encounters.Clear();
}

void MapScreen::ReleaseLayers() {
    delete m_layerManager;
    m_layerManager = nullptr;
    SetLayerManager(nullptr);
}

void MapScreen::ReleaseCamera() {
    tbRenderPass::ResetCameras();
    SetGameCamera(nullptr);
    delete m_camera;
    m_camera = nullptr;
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    RemoveComponent(&m_stateMachine);
    RemoveComponent(&m_sound);
}

tbSoundScene* MapScreen::MusicScene() {
    if (!tbSoundManager::GetInstance().IsInitialised()) return nullptr;
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return kMusicScene < sound.GetSceneCount() ? sound.GetScene(kMusicScene) : nullptr;
}
