#include "npc/VudiNPC.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/DevoveItemTable.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DevoveEssence.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/NPCPasserbyRect.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PotionPillar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

const int32 VudiNPC::kCampfireBossIds[kCampfireBossCount] = {28, 79, 194, 49, 124, 122, 109, 129};
const int32 VudiNPC::kResearchPrices[3] = {40, 60, 80};

namespace {

/// The camp-fire talk that follows each stage, by the state the game came from.
struct VudiCampfireRow {
    int32 previousState;
    const char* key;
    const char* zidevKey;
    int32 bossId;
};
constexpr VudiCampfireRow kVudiCampfireRows[] = {
    {14, "VudiCampfire_Zova_01", "VudiCampfire_Zova_01", 28},
    {15, "VudiCampfire_Devedid_01", "VudiCampfire_Devedid_01", 124},
    {16, "VudiCampfire_Devove_01", "VudiCampfire_Devove_01", 194},
    {121, "VudiCampfire_Devove_01", "VudiCampfire_Devove_01", 194},
    {17, "VudiCampfire_Rirozudo_01", "VudiCampfire_Rirozudo_01", 109},
    {18, "VudiCampfire_Sunfel_01", "VudiCampfire_Sunfel_01", 79},
    {19, "VudiCampfire_Pumbis_01", "ZidevCampfire_Pumbis_01", 122},
    {20, "VudiCampfire_Kelbun_01", "ZidevCampfire_Kelbun_01", 129},
    {21, "VudiCampfire_Wamsel_01", "ZidevCampfire_Wamsel_01", 49},
};

struct VudiBossBit {
    int32 bossId;
    uint64 bit;
};
constexpr VudiBossBit kVudiBossBits[] = {{28, 0x2},   {49, 0x4},   {79, 0x8},    {109, 0x10},
                                         {122, 0x40}, {124, 0x80}, {129, 0x100}, {194, 0x20}};

constexpr const char* kVudiBrewhallLayers[] = {
    "sewerBG1",     "sewerBG2",   "sewerBG3",      "sewerBG4",      "sewerBG5", "sewerBG6", "potionCover",
    "potionBottle", "bottleBack", "vudiBrewhall1", "vudiBrewhall2", "fog",      "FGPipes",  "brewhall_sign"};
constexpr const char* kVudiHiddenLayers[] = {"BG", "CASTLE", "MG3", "MG1", "PF_BG"};

constexpr uint64 kVudiZidevBits = 0x4 | 0x40 | 0x100;
constexpr uint64 kVudiSecondCampfireBits = 0x2 | 0x80;
constexpr uint64 kVudiThirdCampfireBits = 0x8 | 0x20 | 0x10;
constexpr int32 kVudiSessionCampfireState = 15;
constexpr int32 kVudiNoState = 453;
constexpr int32 kVudiPasserbyRectType = 143;
constexpr int32 kVudiSoundScene = 0;
constexpr f32 kVudiZidevWalkInOffset = 6.4f;
constexpr f32 kVudiFalkesOffset = 6.4f;
constexpr f32 kVudiPreCreditsWalk = 36.8f;
constexpr f32 kVudiRoomCeiling = 20.8f;
constexpr f32 kVudiCeilingMargin = 3.2f, kVudiCeilingLow = 6.4f, kVudiCeilingHigh = 8.0f;
constexpr f32 kVudiRoomOverrideDrop = 6.4f;
constexpr uint32 kVudiFlag_Ride = 4;
const tbVector3 kVudiEssenceHold(0.8f, 3.36f, 0.0f);
const tbVector3 kVudiZidevEffectOffset(-0.7f, -0.3f, 0.0f);
const tbVector3 kVudiShapeDrawAt(0.0f, 0.0f, -10.0f);
constexpr f32 kVudiTableDepth = 1.9f, kVudiLeverDepth = 1.7f;
constexpr f32 kVudiBorderMargin = 1.6f;
constexpr f32 kVudiBorderDepth = 0.0f;
constexpr int32 kVudiLightPriority = 5;
constexpr f32 kVudiFogOffsetY = 4.8f, kVudiFogDepth = 2.0f, kVudiFogBatch = 3.0f;
constexpr uint32 kVudiDarkSwap = 5;
constexpr uint32 kVudiSceneFlagIndex = 4;
constexpr f32 kVudiZidevLeaveSpeed = 2.6666667f;
constexpr int32 kVudiEssenceHeld = 19, kVudiEssenceReleased = 20, kVudiEssenceDone = 22, kVudiEssenceShown = 28;
constexpr int32 kVudiLeverSound = 166;

bool VudiEquals(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

bool VudiHasActorComponent(tbActor* actor, const tbComponent* except) {
    for (tbListNode* node = actor->GetComponentList().GetHead(); node; node = node->GetNext()) {
        tbComponent* component = node->Get<tbComponent>();
        if (component != except && dynamic_cast<VudiNPC*>(component)) return true;
    }
    return false;
}

/// Whether any actor under `actor` (itself included) carries another host.
bool VudiFindOtherHost(tbActor* actor, const tbComponent* except) {
    if (VudiHasActorComponent(actor, except)) return true;
    for (tbListNode* node = actor->GetChildren().GetHead(); node; node = node->GetNext()) {
        if (VudiFindOtherHost(node->Get<tbActor>(), except)) return true;
    }
    return false;
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------

VudiNPC::VudiNPC(const Context& context) : NPCBehavior(context), m_danceState(nullptr), m_state(nullptr) {
    NPCEntity* owner = Owner();
    m_pAnim = context.anim ? context.anim : (owner ? owner->GetAnim() : nullptr);
    if (tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST) m_beatRate = 2.5f;
    if (!owner) return;
    FairyObjectLists::s_fairyNpcTarget.Set(owner);
    m_homePos = owner->GetPosition();
    m_firstUpdate = 1;
    tbSpawnPoint* point = owner->GetSpawnPoint();
    m_above = (point && point->HasProperty("above")) ? 1 : 0;

    // Only one host lives on a screen: a second one takes its owner away for good.
    m_firstUpdate = 0;
    if (tbEnv* env = m_context.env) {
        if (env->GetRootActor() && VudiFindOtherHost(env->GetRootActor(), this)) {
            if (point) point->SetKeptValue(0, 1.0f);
            owner->Destroy();
            return;
        }
    }

    m_scene = ChooseScene();
    m_pendingKey = m_sceneKey;
    m_state.SetState(kState_Shop);

    const int32 gameState = tbGameFlow::GetState();
    const bool ending = gameState == GAMESTATE_CINEMA_ENDING_FLYBY_START ||
                        gameState == GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE ||
                        gameState == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST;
    const f32 spawnValue = SpawnValue();
    if (!(g_saveSlot.uDialogueFlags & kDialogue_SixthCampfire) && spawnValue == 0 && !ending && m_context.env) {
        for (int32 boss : kCampfireBossIds) {
            if (boss == m_campfireBossId || !(g_saveSlot.uProgressFlags & ProgressBitForBoss(boss))) continue;
            auto* essence = new DevoveEssence(m_context.env, nullptr, m_homePos, nullptr, boss);
            essence->SetPosition(essence->GetBottlePosition(boss, -1));
            essence->RequestState(kVudiEssenceShown);
            m_context.env->AddActor(essence);
            essence->Update(0.0f);
        }
    }

    // The table, the lever and the research effect are sprites of the host's own bundle.
    const auto extra = [owner](const tbVector3& offset) { return LevelObjectUtil::AddSprite(owner, kBundle, offset); };
    m_pTableAnim = extra(tbVector3(0.0f, 0.0f, kVudiTableDepth));
    m_pTableAnim->SetVisible(false);
    m_pTableAnim->PlaySequence("table", -1, 1.0f, false);
    m_pLeverAnim = extra(tbVector3(0.0f, 0.0f, kVudiLeverDepth));
    m_pLeverAnim->SetVisible(false);
    m_pEffectAnim = extra(tbVector3(0.0f, 0.0f, kVudiTableDepth));
    m_pEffectAnim->SetVisible(false);
    m_pEffectAnim->PlaySequence("researchEffectIdle", -1, 0.0f, false);

    if (m_scene == kScene_ThirdCampfire) {
        StopMusic();
    } else if (spawnValue == 0 && m_scene != kScene_FirstMeeting && m_scene != kScene_SecondCampfire &&
               m_scene != kScene_Encounter && m_scene != kScene_FromCatapult && !ending) {
        PlayMusic(kMusic_Hub);
    }

    SetUpScene();

    // The common tail.
    if (m_sceneKey) {
        if (Player* player = GetPlayer()) player->SetInputEnabled(false);
    }
    if (spawnValue == 0 && m_scene < kScene_EndingStart && m_scene != kScene_FirstMeeting &&
        m_scene != kScene_SecondCampfire && m_scene != kScene_Encounter) {
        m_afterTransition = m_state.GetPendingState();
        m_state.SetState(kState_TransitionIn);
    }
    m_hadKey = m_pendingKey ? 1 : 0;
    if (m_pendingKey == m_sceneKey) m_pendingKey = nullptr;
    m_shapeDraw = new tbShapeDraw(&passWorld, 2, 0);
    m_shapeDraw->SetPosition(kVudiShapeDrawAt);
    owner->AddComponent(m_shapeDraw, true);
    SetSpawnValue(1.0f);
    SetResearchPrice();
    g_sessionManager.GetPlayerRecord(0).m_conditions[kVudiSceneFlagIndex] = !IsZidevMode();
    const int32 pending = m_state.GetPendingState();
    m_saveRequested = (pending == kState_Shop || pending == kState_WalkToSpot ||
                       tbGameFlow::GetNextState() == GAMESTATE_MENU_LEVELMAP)
                          ? 0
                          : 1;
    if (IsZidevMode()) m_pEffectAnim->SetOffset(m_pEffectAnim->GetOffset() + kVudiZidevEffectOffset);
}

VudiNPC::~VudiNPC() {
    g_sessionManager.GetPlayerRecord(0).m_conditions[kVudiSceneFlagIndex] = false;
    if (tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST) StopSceneSounds(gkWorld::kMusicScene);
    m_roomShape = tbShape();
    m_loopSound.Release();
    m_spareSound.Release();
    if (Owner() && FairyObjectLists::s_fairyNpcTarget.Get() == Owner()) FairyObjectLists::s_fairyNpcTarget.Set(nullptr);
}

uint64 VudiNPC::ProgressBitForBoss(int32 bossId) {
    for (const VudiBossBit& row : kVudiBossBits) {
        if (row.bossId == bossId) return row.bit;
    }
    return 0;
}

f32 VudiNPC::SpawnValue() const {
    const tbSpawnPoint* point = Owner()->GetSpawnPoint();
    return point ? point->GetKeptValue(0) : f32(Owner()->GetSpawnValue());
}

void VudiNPC::SetSpawnValue(f32 value) {
    if (tbSpawnPoint* point = Owner()->GetSpawnPoint()) point->SetKeptValue(0, value);
}

bool VudiNPC::IsZidevMode() const { return (g_saveSlot.uMapEncounterFlags & kEncounter_ZidevMode) != 0; }

int32 VudiNPC::ChooseScene() {
    m_sceneKey = nullptr;
    m_campfireBossId = 0;
    m_dialogueFlagBit = 0;
    if ((g_saveSlot.uProgressFlags & kVudiZidevBits) == kVudiZidevBits)
        g_saveSlot.uMapEncounterFlags |= kEncounter_ZidevMode;
    const bool zidev = IsZidevMode();
    const int32 previous = tbGameFlow::GetPreviousState();
    const int32 current = tbGameFlow::GetState();
    const f32 spawnValue = SpawnValue();
    if (spawnValue == 0) {
        for (const VudiCampfireRow& row : kVudiCampfireRows) {
            if (row.previousState != previous) continue;
            m_sceneKey = zidev ? row.zidevKey : row.key;
            m_campfireBossId = row.bossId;
            break;
        }
    }
    const uint32 dialogue = g_saveSlot.uDialogueFlags;
    const uint64 progress = g_saveSlot.uProgressFlags;
    const auto meetingOrShop = [&]() {
        if (dialogue & kDialogue_FirstMeeting) return int32(kScene_Shop);
        m_dialogueFlagBit = kDialogue_FirstMeeting;
        return int32(kScene_FirstMeeting);
    };
    int32 scene = kScene_Shop;
    if (m_above && (dialogue & kDialogue_FirstMeeting) && current == GAMESTATE_VILLAGE) {
        scene = kScene_FromCatapult;
    } else if (current == GAMESTATE_CINEMA_ENDING_FLYBY_START) {
        scene = kScene_EndingStart;
    } else if (current == GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE) {
        scene = kScene_PreCredits;
    } else if (current == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST) {
        scene = kScene_PostCredits;
    } else if (spawnValue != 0) {
        scene = meetingOrShop();
    } else if (m_campfireBossId != 0 && !(dialogue & kDialogue_FirstCampfire) && !zidev) {
        scene = kScene_FirstCampfire;
        m_dialogueFlagBit = kDialogue_FirstCampfire;
    } else if (previous == 14 || previous == 15) {
        scene = (progress & kVudiSecondCampfireBits) == kVudiSecondCampfireBits ? kScene_SecondCampfire : kScene_Shop;
    } else if (previous == 16 || previous == 121 || previous == 18 || previous == 17) {
        scene = (progress & kVudiThirdCampfireBits) == kVudiThirdCampfireBits ? kScene_ThirdCampfire : kScene_Shop;
    } else if (previous == GAMESTATE_ENCOUNTER_FENMOK_RUZEZE) {
        scene = kScene_Encounter;
    } else if (previous == 20 || previous == 21 || previous == 19) {
        if ((progress & kVudiZidevBits) == kVudiZidevBits) {
            scene = kScene_SixthCampfire;
            m_dialogueFlagBit = kDialogue_SixthCampfire;
        }
    } else {
        scene = meetingOrShop();
    }
    if (zidev && scene != kScene_PostCredits) {
        if (m_pAnim) m_pAnim->SetVisible(false);
        SpawnZidev();
    }
    return scene;
}

void VudiNPC::OverrideRoomBounds(tbGameCamera* camera) {
    if (tbEnv* env = m_context.env) {
        if (auto* passers = dynamic_cast<NPCPasserbyRect*>(env->FindActorByType(kVudiPasserbyRectType)))
            passers->SetEnabled(false);
    }
    if (m_pAnim) m_pAnim->PlaySequence("tableIdle", -1, 1.0f, false);
    Player* player = GetPlayer();
    if (!camera || !player) return;
    camera->GetBoundsAtPoint(m_roomShape, player->GetPosition(), true);
    const tbVector3 lo = m_roomShape.GetMin(), hi = m_roomShape.GetMax();
    const f32 w = camera->GetViewWidth(), h = camera->GetViewHeight();
    tbShape box;
    box.SetFromCorners(tbVector3(lo.x, hi.y - h - kVudiRoomOverrideDrop, lo.z), tbVector3(lo.x + w, hi.y, hi.z));
    camera->SetBoundsOverride(box);
    camera->SetUseBoundsOverride(true);
}

void VudiNPC::SetUpShopScene(NPCEntity* owner) {
    m_state.SetState(m_sceneKey ? kState_WalkToShopSpot : kState_Shop);
    SetShopDialogue();
    Player* player = GetPlayer();
    NPCEntity* zidev = GetZidev();
    if (!m_sceneKey && IsZidevMode() && zidev && player && player->GetPosition().x < owner->GetPosition().x) {
        zidev->PlaySequence("walk", -1);
        m_zidevWalk = 1;
        m_context.component->SetTalkEnabled(false);
        zidev->SetPosition(zidev->GetPosition() - tbVector3(kVudiZidevWalkInOffset, 0.0f, 0.0f));
    }
}

void VudiNPC::SetUpPreCreditsScene(NPCEntity* owner) {
    m_state.SetState(kState_PreCreditsArrival);
    owner->SetCullMode(0);
    SpawnZidev();
    SpawnFalkes();
    if (NPCEntity* zidev = GetZidev()) zidev->SetCullMode(0);
    if (NPCEntity* falkes = GetFalkes()) {
        falkes->PlaySequence("conversationIdle", -1);
        falkes->SetPosition(owner->GetPosition() + tbVector3(kVudiFalkesOffset, 0.0f, 0.0f));
        falkes->FaceLeft();
        falkes->SetCullMode(0);
    }
    if (m_pAnim) {
        m_pAnim->SetVisible(true);
        m_pAnim->PlaySequence("walk", -1, 1.0f, false);
    }
    owner->SetPosition(owner->GetPosition() + tbVector3(kVudiPreCreditsWalk, 0.0f, 0.0f));
    owner->FaceLeft();
}

void VudiNPC::SetUpPostCreditsScene(NPCEntity* owner) {
    m_state.SetState(kState_AfterCredits);
    owner->SetCullMode(0);
    if (tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr) {
        const int32 fog = layers->GetLayerIndex("fog");
        if (fog >= 0) {
            layers->SetLayerOffset(fog, 0.0f, kVudiFogOffsetY, 0.0f);
            layers->SetLayerDepth(fog, kVudiFogDepth);
            layers->SetLayerBatchValue(fog, kVudiFogBatch);
        }
    }
    SetLayerPaletteWhere(kVudiDarkSwap, true, false);
}

void VudiNPC::SetUpFromCatapultScene(tbGameCamera* camera) {
    m_state.SetState(kState_WalkToSpot);
    m_sceneKey = "VudiFromCatapult_1_01";
    if (IsZidevMode()) {
        m_sceneKey = "ZidevFromCatapult_1_01";
        SpawnZidev();
        m_pTableAnim->SetVisible(true);
    }
    OverrideRoomBounds(camera);
    SetShopDialogue();
}

void VudiNPC::SetUpScene() {
    NPCEntity* owner = Owner();
    tbGameCamera* camera = Camera();
    switch (m_scene) {
        case kScene_Shop: SetUpShopScene(owner); break;
        case kScene_FirstMeeting:
            m_state.SetState(kState_WalkToSpot);
            m_sceneKey = "VudiCampfire_1_01";
            OverrideRoomBounds(camera);
            SetShopDialogue();
            break;
        case kScene_FirstCampfire:
            m_state.SetState(kState_WalkToSpot);
            m_sceneKey = "EssenceMachineIntro_01";
            break;
        case kScene_SecondCampfire:
            m_state.SetState(g_sessionManager.GetPendingReturnState() == kVudiSessionCampfireState
                                 ? kState_Talk
                                 : kState_RisingPillar);
            m_sceneKey = "VudiCampfire_2_01";
            break;
        case kScene_ThirdCampfire:
            m_state.SetState(kState_StuckEssence);
            m_sceneKey = "VudiCampfire_3_01";
            break;
        case kScene_Encounter:
            m_state.SetState(kState_FourthCampfire);
            m_sceneKey = "VudiCampfire_4_01";
            g_saveSlot.uMapActionState = 2;
            break;
        case kScene_SixthCampfire:
            m_state.SetState(kState_FifthCampfire);
            m_sceneKey = "VudiCampfire_5_01";
            break;
        case kScene_EndingStart:
            m_state.SetState(kState_CastleShakes);
            owner->SetCullMode(0);
            if (m_pAnim) m_pAnim->SetVisible(false);
            SpawnZidev();
            break;
        case kScene_PreCredits: SetUpPreCreditsScene(owner); break;
        case kScene_PostCredits: SetUpPostCreditsScene(owner); break;
        case kScene_FromCatapult: SetUpFromCatapultScene(camera); break;
        default: break;
    }
}

NPCEntity* VudiNPC::MakeSideNpc(const char* bundle, const tbVector3& at, bool sceneFigure) {
    tbEnv* env = m_context.env;
    if (!env) return nullptr;
    auto* npc = new NPCEntity(env, nullptr, at, tbVector3(1.0f, 1.0f, 1.0f), int32(SpawnValue()), bundle);
    if (sceneFigure) npc->SetTypeKey(NPCEntity::kSceneFigureTypeKey);
    npc->PlaySequence("idle", -1);
    npc->SetCullMode(4);
    npc->GetNPCComponent().m_faceOnTalk = false;
    npc->SetWanderFrozen(true);
    env->AddActor(npc);
    return npc;
}

void VudiNPC::SpawnZidev() {
    if (GetZidev() || Owner()->IsDestroyPending()) return;
    m_pZidev.Set(MakeSideNpc(kZidevBundle, Owner()->GetPosition(), false));
    m_context.component->m_faceOnTalk = false;
}

void VudiNPC::SpawnFalkes() {
    if (GetFalkes()) return;
    NPCEntity* falkes = MakeSideNpc(kFalkesBundle, Owner()->GetPosition(), true);
    if (falkes) falkes->FaceRight();
    m_pFalkes.Set(falkes);
}

NPCEntity* VudiNPC::GetZidev() const { return static_cast<NPCEntity*>(m_pZidev.Get()); }
NPCEntity* VudiNPC::GetFalkes() const { return static_cast<NPCEntity*>(m_pFalkes.Get()); }
NPCEntity* VudiNPC::GetMinion(int32 i) const {
    return (i == 0 || i == 1) ? static_cast<NPCEntity*>(m_minions[i].Get()) : nullptr;
}
PotionPillar* VudiNPC::GetPillar(int32 i) const {
    return (i >= 0 && i < kPillarCount) ? static_cast<PotionPillar*>(m_pillars[i].Get()) : nullptr;
}

void VudiNPC::BuildRoomCeiling() {
    tbGameCamera* camera = Camera();
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(m_context.env);
    if (!camera || !screen) return;
    const tbGameCamera::Room* found = camera->FindRoomAtPoint(Owner()->GetPosition());
    tbGameCamera::Room* room = found ? camera->EditRoom(uint32(found - camera->GetRoom(0))) : nullptr;
    if (!room) return;
    tbVector3 lo = room->m_box.GetMin(), hi = room->m_box.GetMax();
    hi.y = lo.y + kVudiRoomCeiling;
    room->m_box.SetFromCorners(lo, hi);
    camera->SetBoundsOverride(room->m_box);
    tbPhysicsWorldComponent* world = screen->GetPhysicsWorld();
    if (!world) return;
    const tbVector3 min(lo.x - kVudiCeilingMargin, hi.y + kVudiCeilingLow, 0.0f);
    const tbVector3 max(hi.x + kVudiCeilingMargin, hi.y + kVudiCeilingHigh, 0.0f);
    const tbVector3 centre = (min + max) * 0.5f;
    // Made without an owner, which the body would place on its top, then handed to the host.
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        world, nullptr, tbBoxBodyDef(centre, (max - min) * 0.5f + tbVector3(0.0f, 0.0f, 0.5f)).Filter(1, 0).Static());
    if (!body) return;
    body->SetUserIndex(reinterpret_cast<intptr_t>(Owner()));
    body->SetCollisionFilter(1, 0);
    body->SetStatic();
    Owner()->AddComponent(body, true);
}

const char* VudiNPC::ChooseShopKey(bool zidev) {
    const uint32 level = g_saveSlot.uAlchemyRecipeLevel;
    const bool researchLeft = level < 3;
    const bool complete = DevoveItemTable::AllCollectedUpToTier(uint8(level));
    if (int32(g_saveSlot.CountStageCollectables()) < kReturnedCollectables || researchLeft ||
        (g_saveSlot.uSubWeaponCollected & kSubWeapon_Returned)) {
        if (researchLeft)
            return complete ? (zidev ? "ZidevShop_RL_01" : "VudiShop_RL_01") : (zidev ? "ZidevShop_01" : "VudiShop_01");
        return complete ? (zidev ? "ZidevShop_Leave" : "VudiShop_Leave")
                        : (zidev ? "ZidevShop_SL_01" : "VudiShop_SL_01");
    }
    return zidev ? "ZidevPandemonium_Returned_01" : "VudiPandemonium_Returned_01";
}

void VudiNPC::SetShopDialogue() { m_context.component->SetDialogueKey(ChooseShopKey(IsZidevMode())); }

void VudiNPC::OfferShopDialogue() {
    SetShopDialogue();
    const uint32 level = g_saveSlot.uAlchemyRecipeLevel;
    if (level >= 3 && DevoveItemTable::AllCollectedUpToTier(uint8(level))) return;
    NPCComponent* component = m_context.component;
    component->m_locked = false;
    component->SetTalkRequested(true);
    component->Update(0.0f);
}

void VudiNPC::SetResearchPrice() {
    const uint32 level = g_saveSlot.uAlchemyRecipeLevel;
    g_sessionManager.GetLevelState().m_moneyBagWord =
        level < 3 ? kResearchPrices[level] : int32(g_saveSlot.uCoinCollectables);
}

bool VudiNPC::IsBrewhallLayer(int32 layer) const {
    tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr;
    const tbLayerManager::LayerHeader* header = layers ? layers->GetLayerHeader(layer) : nullptr;
    if (!header) return false;
    for (const char* name : kVudiBrewhallLayers) {
        if (header->m_nameHash == tbHash::HashString(name)) return true;
    }
    return false;
}

bool VudiNPC::IsWaterLayer(int32 layer) const {
    tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr;
    const tbLayerManager::LayerHeader* header = layers ? layers->GetLayerHeader(layer) : nullptr;
    return header && header->m_nameHash == tbHash::HashString("PF_Water");
}

DevoveEssence* VudiNPC::MakeHeldEssence(Player* player, bool flag) {
    tbEnv* env = m_context.env;
    if (!env || !player) return nullptr;
    const tbVector3 at = player->GetPosition() + player->ApplyFacingToVector(kVudiEssenceHold);
    auto* essence = new DevoveEssence(env, nullptr, at, nullptr, m_campfireBossId);
    essence->StartMachineEntry(flag);
    env->AddActor(essence);
    m_pEssence.Set(essence);
    return essence;
}

void VudiNPC::OfferEssence() {
    if (!m_hadKey || m_pendingKey || m_essenceOffered || m_scene == kScene_FirstMeeting ||
        m_scene == kScene_FromCatapult)
        return;
    if (!DialogueFinished() && !TriggerIs("dropEssence")) return;
    if (auto* essence = static_cast<DevoveEssence*>(m_pEssence.Get())) {
        essence->RequestState(kVudiEssenceReleased);
        m_essenceOffered = 1;
        return;
    }
    Player* player = NeedPlayer();
    if (!player) return;
    MakeHeldEssence(player, false);
    m_essenceOffered = 1;
    player->PlayAnim("presentItem", -1, 1.0f, 0);
    player->SetInputEnabled(false);
    ShowLever(true);
    m_pLeverAnim->PlaySequence("leverFlip", 1, 1.0f, true);
}

void VudiNPC::EndPillarTransition() {
    DestroyPillars(-1);
    tbGameCamera* camera = Camera();
    if (camera) {
        camera->SetFollowTargets(true);
        camera->SetIgnoreBounds(false);
    }
    if (Player* player = GetPlayer()) {
        player->PlayAnim("idle", -1, 1.0f, 0);
        player->ReturnToIdle(true);
        player->RestoreCollisionFilter();
        player->ResetGravity();
        ClearFlagsComponentBit(player);
    }
    Owner()->SetCullMode(4);
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    m_state.SetState(kState_Arrival);
}

// --- The frame -------------------------------------------------------------------------------

void VudiNPC::Update(float dt) {
    NPCEntity* owner = Owner();
    if (!owner || owner->IsDestroyPending()) return;
    m_lastDt = dt;
    if (!m_layersHidden && m_scene < kScene_EndingStart && m_scene != kScene_FirstMeeting) {
        m_layersHidden = 1;
        HideHubLayers();
    }
    m_state.Update(dt);
    RunStateHandler();

    if (m_zidevLeaves) {
        if (NPCEntity* zidev = GetZidev()) {
            zidev->SetCullMode(4);
            zidev->FaceLeft();
            zidev->StartWalk(tbVector3(-1.0f, 0.0f, 0.0f), kVudiZidevLeaveSpeed);
            zidev->SetWalkSpeed(1.0f);
            m_pZidev.Set(nullptr);
        }
    }
    UpdateEssenceFollowUp();
    UpdateLeverRestore();
}

void VudiNPC::HideHubLayers() {
    tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (const char* name : kVudiHiddenLayers) {
        const int32 index = layers->GetLayerIndex(name);
        if (index >= 0) layers->SetLayerVisible(index, false);
    }
}

void VudiNPC::UpdateEssenceFollowUp() {
    auto* essence = static_cast<DevoveEssence*>(m_pEssence.Get());
    if (!essence) return;
    Player* player = GetPlayer();
    const int32 state = m_state.GetState();
    const auto mayRelease = [&]() {
        return DialogueFinished() && m_scene != kScene_SixthCampfire && state != kState_GiftWait &&
               !m_context.component->IsShopOrTalkActive() && state != kState_HealthPotion;
    };
    tbAnimComponent* playerAnim = player ? player->GetAnim() : nullptr;
    if (player && playerAnim && playerAnim->IsPlaying("presentItem") && state != kState_HealthPotion) {
        player->SetInputEnabled(false);
        if (playerAnim->GetSequenceTime() > 1.0f) {
            player->PlayAnim("idle", -1, 1.0f, 0);
            if (mayRelease()) player->SetInputEnabled(true);
        }
    }
    tbAnimComponent* speaker = Speaker();
    if (essence->GetState() == kVudiEssenceReleased && speaker && !speaker->IsPlaying("pullLever")) {
        m_pLeverAnim->PlaySequence("leverPulled", 1, 1.0f, true);
        m_pLeverAnim->SetVisible(false);
        speaker->PlaySequence("pullLever", 1, 1.0f, true);
        m_prevSpeakerFrame = -1;
    }
    if (speaker && speaker->IsPlaying("pullLever")) {
        const int32 frame = speaker->GetFrame();
        if (frame != m_prevSpeakerFrame && frame == (IsZidevMode() ? 1000 : 2)) PlaySound(kVudiLeverSound);
        m_prevSpeakerFrame = frame;
    }
    if (essence->GetState() == kVudiEssenceDone) {
        m_leverRestore = 1;
        if (player && mayRelease()) player->SetInputEnabled(true);
        m_pLastEssence.Set(essence);
        m_pEssence.Set(nullptr);
    }
}

void VudiNPC::UpdateLeverRestore() {
    if (!m_leverRestore) return;
    if (IsZidevMode()) {
        if (NPCEntity* zidev = GetZidev()) {
            const int32 frame = zidev->GetAnim() ? zidev->GetAnim()->GetFrame() : -1;
            if (frame != m_prevZidevFrame && frame == 4) PlaySound(kVudiLeverSound);
            m_prevZidevFrame = frame;
        }
    }
    tbAnimComponent* speaker = Speaker();
    if (speaker && speaker->GetLoopsRemaining() != 0) return;
    m_leverRestore = 0;
    if (speaker && !speaker->IsPlaying("excited") && !speaker->IsPlaying("laughArmRaised"))
        speaker->PlaySequence("idle", -1, 1.0f, false);
    ShowLever(true);
}

void VudiNPC::RunStateHandler() {
    switch (m_state.GetState()) {
        case kState_TransitionIn: StateTransitionIn(); break;
        case kState_Shop: StateShop(); break;
        case kState_WalkToSpot: StateWalkToSpot(); break;
        case kState_WalkToShopSpot: StateWalkToShopSpot(); break;
        case kState_Talk: StateTalk(); break;
        case kState_GetUp: StateGetUp(); break;
        case kState_LeverPulled: StateLeverPulled(); break;
        case kState_ReleaseProps: StateReleaseProps(); break;
        case kState_RideDown: StateRideDown(); break;
        case kState_Descent: StateDescent(); break;
        case kState_Arrival: StateArrival(); break;
        case kState_Research: StateResearch(); break;
        case kState_FinalResearch: StateFinalResearch(); break;
        case kState_RisingPillar: StateRisingPillar(); break;
        case kState_PushDance: StatePushDance(); break;
        case kState_DanceOnly: RunDance(); break;
        case kState_Surprise: StateSurprise(); break;
        case kState_RunBack: StateRunBack(); break;
        case kState_StuckEssence: StateStuckEssence(); break;
        case kState_StuckLever: StateStuckLever(); break;
        case kState_Darkness: StateDarkness(); break;
        case kState_ZidevComes: StateZidevComes(); break;
        case kState_ZidevLine: StateZidevLine(); break;
        case kState_FourthCampfire: StateFourthCampfire(); break;
        case kState_ZidevRidesAway: StateZidevRidesAway(); break;
        case kState_FifthCampfire: StateFifthCampfire(); break;
        case kState_GiftWait: StateGiftWait(); break;
        case kState_HealthPotion: StateHealthPotion(); break;
        case kState_SixthTalk: StateSixthTalk(); break;
        case kState_EssenceMachine: StateEssenceMachine(); break;
        case kState_CastleShakes: StateCastleShakes(); break;
        case kState_PreCreditsArrival: StatePreCreditsArrival(); break;
        case kState_PreCreditsBow: StatePreCreditsBow(); break;
        case kState_PreCreditsTalk: StatePreCreditsTalk(); break;
        case kState_MinionsCome: StateMinionsCome(); break;
        case kState_EverybodyLeaves: StateEverybodyLeaves(); break;
        case kState_AfterCredits: StateAfterCredits(); break;
        default: break;
    }
}

// --- Shared helpers --------------------------------------------------------------------------

Player* VudiNPC::GetPlayer() const {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(m_context.env);
    gkEnvPlayer* player = screen ? screen->GetPlayer(0) : nullptr;
    return player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
}

Player* VudiNPC::NeedPlayer() {
    Player* player = GetPlayer();
    if (!player && !m_playerWaitTold) {
        m_playerWaitTold = 1;
        tbLog("VudiNPC: state %d needs the screen's player; the scene waits for one\n", m_state.GetState());
    }
    return player;
}

tbController* VudiNPC::Pad() { return tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr; }

tbGameCamera* VudiNPC::Camera() const { return m_context.env ? m_context.env->GetGameCamera() : nullptr; }

tbAnimComponent* VudiNPC::Speaker() const {
    if (IsZidevMode()) {
        NPCEntity* zidev = GetZidev();
        return zidev ? zidev->GetAnim() : nullptr;
    }
    return m_pAnim;
}

bool VudiNPC::DialogueFinished() const { return DialogueManager::GetInstance().IsFinished(); }

bool VudiNPC::TriggerIs(const char* name) const {
    return VudiEquals(DialogueManager::GetInstance().GetCurrentEntry(), name);
}

void VudiNPC::ClearTrigger() { DialogueManager::GetInstance().ClearCurrentEntry(); }

void VudiNPC::StartDialogue(const char* key) {
    if (key) DialogueManager::GetInstance().ShowDialogue(key, true, false);
}

void VudiNPC::PlaySound(int32 event, f32 volume) {
    LevelObjectUtil::PlaySound(&m_context.component->GetSound(), event, volume);
}

bool VudiNPC::HasSoundScene(int32 scene) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return sound.IsInitialised() && scene < sound.GetSceneCount();
}

void VudiNPC::StartLoopSound(f32 volume) {
    m_loopSound.Release();
    if (!HasSoundScene(kVudiSoundScene)) return;
    m_context.component->GetSound().Play(m_loopSound, 586, kVudiSoundScene);
    if (!m_loopSound.IsEmpty() && volume >= 0.0f) m_loopSound->SetVolume(volume);
}

void VudiNPC::StopLoopSound() {
    if (!m_loopSound.IsEmpty()) m_loopSound->Stop(true);
    m_loopSound.Release();
}

void VudiNPC::SetLight(uint32 colour) { ControllerLight::SetColorAll(colour, kVudiLightPriority); }

void VudiNPC::DefaultLight() { ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kVudiLightPriority); }

void VudiNPC::Shake(f32 magnitude, f32 seconds) { LevelObjectUtil::ShakeCamera(m_context.env, magnitude, seconds); }

void VudiNPC::PlayMusic(int32 id) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(id);
}

void VudiNPC::StopMusic() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
}

bool VudiNPC::WorldHasMusic() const { return gkWorld::Exists() && gkWorld::GetInstance()->HasMusic(); }

void VudiNPC::SetPlayerInput(bool on) {
    if (Player* player = GetPlayer()) player->SetInputEnabled(on);
}

void VudiNPC::TurnPlayerToOwner(Player* player) {
    player->FaceTowardX(Owner()->GetPosition().x);
    player->ClearScriptedInput();
    m_reached = 1;
}

void VudiNPC::WalkPlayerToSpot(Player* player, f32 nearX, f32 farX) {
    const f32 x = player->GetPosition().x;
    if (x < nearX) {
        player->SetScriptedInput(47, true);
    } else if (x >= farX) {
        player->SetScriptedInput(44, true);
    } else {
        TurnPlayerToOwner(player);
    }
}

void VudiNPC::ShowLever(bool visible) {
    if (m_pLeverAnim) m_pLeverAnim->SetVisible(visible);
}

void VudiNPC::RestoreLever() {
    if (m_leverRestore || (m_pLeverAnim && m_pLeverAnim->IsPlaying("leverPulled"))) ShowLever(true);
}

void VudiNPC::DrawScreenBorder(uint32 colour) {
    const tbGameCamera* camera = Camera();
    if (!m_shapeDraw || !camera) return;
    const tbVector3 at = camera->GetPosition();
    tbShape frame;
    frame.SetCenter(tbVector3(at.x, at.y, kVudiBorderDepth));
    frame.SetHalfExtents(tbVector3(camera->GetViewWidth() * 0.5f + kVudiBorderMargin,
                                   camera->GetViewHeight() * 0.5f + kVudiBorderMargin, 0.0f));
    // The drawer holds two triangles and no lines: the box, larger than the view, fills it.
    m_shapeDraw->AddRect(frame, colour, true);
}

void VudiNPC::SetLayerPaletteWhere(uint32 swap, bool brewhall, bool textured) {
    tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (int32 i = 0; i < int32(layers->GetLayerCount()); ++i) {
        // A layer drawn without that swap palette keeps its colours.
        if (swap != 0 && !layers->HasLayerPaletteSwap(i, swap)) continue;
        if (brewhall) {
            if (IsBrewhallLayer(i)) layers->SetLayerPaletteSwap(i, swap);
            continue;
        }
        const tbLayerManager::LayerHeader* header = layers->GetLayerHeader(i);
        if (textured && (!header || header->m_batchCount == 0)) continue;
        if (IsBrewhallLayer(i) || IsWaterLayer(i)) continue;
        layers->SetLayerPaletteSwap(i, swap);
    }
}

void VudiNPC::SetLayerOffsetByName(const char* name, const tbVector3& offset) {
    tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index >= 0) layers->SetLayerOffset(index, offset.x, offset.y, offset.z);
}

void VudiNPC::DestroySceneFigures(int32 max) {
    tbEnv* env = m_context.env;
    if (!env) return;
    tbActor* found[30] = {};
    const uint32 count = env->FindActorsByType(uint32(max < 30 ? max : 30), found, NPCEntity::kSceneFigureTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        if (found[i] == GetZidev() || found[i] == GetFalkes()) continue;
        found[i]->Destroy();
    }
}

void VudiNPC::ClearFlagsComponentBit(Player* player) { player->GetFlags().ClearFlags(kVudiFlag_Ride); }

PotionPillar* VudiNPC::MakePillar(const tbVector3& at, uint32 curve, f32 seconds, f32 height) {
    tbEnv* env = m_context.env;
    if (!env) return nullptr;
    auto* pillar = new PotionPillar(env);
    pillar->SetPosition(at);
    pillar->StartRise(curve, seconds, height);
    env->AddActor(pillar);
    return pillar;
}

void VudiNPC::StartTransitionPillars(bool zidevHeld) {
    tbGameCamera* camera = Camera();
    Player* player = GetPlayer();
    if (!camera) return;
    const tbVector3 at = camera->GetPosition();
    m_riseTime = 0.0f;
    for (int32 i = 0; i < kPillarCount; ++i) {
        const f32 seconds = tbRandom::Range(2.0f, 2.5f);
        const tbVector3 place(at.x - (camera->GetViewWidth() * 0.5f + 2.4f) + 8.0f * f32(i),
                              at.y + camera->GetViewHeight() * 0.5f, 0.0f);
        PotionPillar* pillar = MakePillar(place, kTweenCurve_OutQuad, seconds, -24.0f);
        if (!pillar) continue;
        m_pillars[i].Set(pillar);
        Shake(2.0f, 1.0f);
        if (i == 2 && player) {
            pillar->SetHeroRider(player);
            const tbVector3 p = player->GetPosition();
            player->SetPosition(tbVector3(place.x, p.y, p.z), false);
            player->FaceLeft();
        }
        if (i == 1) {
            NPCEntity* zidev = GetZidev();
            if (IsZidevMode() && zidev) {
                pillar->SetNpcRider(zidev, zidev->GetAnim());
                if (zidevHeld) pillar->SetFrozen(true);
            } else if (!zidevHeld) {
                pillar->SetNpcRider(Owner(), m_pAnim);
            }
        }
        if (i == 1 || i == 2) m_riseTime = m_riseTime > seconds ? m_riseTime : seconds;
    }
}

void VudiNPC::StopSceneSounds(int32 scene) {
    if (!HasSoundScene(scene)) return;
    if (tbSoundScene* found = tbSoundManager::GetInstance().GetScene(scene)) found->StopAll(true);
}

bool VudiNPC::AllPillarsArrived(int32 held) const {
    for (int32 i = 0; i < kPillarCount; ++i) {
        if (i == held) continue;
        const PotionPillar* pillar = GetPillar(i);
        if (!pillar || !pillar->HasArrived()) return false;
    }
    return true;
}

void VudiNPC::DestroyPillars(int32 keep) {
    for (int32 i = 0; i < kPillarCount; ++i) {
        if (i == keep) continue;
        if (PotionPillar* pillar = GetPillar(i)) {
            pillar->ClearRiders();
            pillar->Destroy();
        }
        m_pillars[i].Set(nullptr);
    }
}

tbVector3 VudiNPC::GetMarker(const char* name) const {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(m_context.env);
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    return spawns ? spawns->GetMarkerPosition(name) : tbVector3();
}
