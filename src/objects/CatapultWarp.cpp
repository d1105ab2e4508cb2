#include "objects/CatapultWarp.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/LightningFlashComponent.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace {

constexpr const char* kCatapultWarpBundle = "objects/catapult.anb";
constexpr const char* kKingBundle = "objects/catapultZova.anb";
constexpr int32 kCharacterPalette = 622;
constexpr f32 kCatapultWarpAnimDepth = -0.6f;
constexpr f32 kCatapultWarpBattleDepth = 14.0f;
constexpr f32 kCharacterDepth = 4.0f;
constexpr f32 kFrameInset = 0.1f;
constexpr f32 kCatapultWarpFrameDepth = 0.5f;
constexpr uint32 kCatapultWarpFollowPositionScale =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

constexpr int32 kSoundLoad = 147;
constexpr int32 kSoundLaunch = 93;

// The scholar's scene: the catapult broke, then the route was used once each way.
constexpr uint32 kDialogueBroken = 0x800000;
constexpr uint32 kDialogueFirstTrip = 0x1000000;
constexpr uint32 kDialogueSecondTrip = 0x2000000;

bool InRouteState(int32 state) { return state == GAMESTATE_VILLAGE || state == GAMESTATE_ARMORER; }

}  // namespace

CatapultWarp::CatapultWarp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : tbActor(env, spawnPoint), m_state(this) {
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetCullModeFromSpawn();
    const int32 state = tbGameFlow::GetState();
    tbVector3 place = position;
    if (LevelObjectUtil::IsBattleScreen(env)) {
        m_battle = 1;
        place.y -= kDecorLowering;
    } else if (spawnPoint && spawnPoint->HasProperty("ZIDEV")) {
        m_character = 1;
        place.y -= kDecorLowering;
    } else if (spawnPoint && spawnPoint->HasProperty("SCHOLAR")) {
        const bool repaired =
            (g_saveSlot.uDialogueFlags & (kDialogueBroken | kDialogueFirstTrip | kDialogueSecondTrip)) != 0;
        m_variant = repaired ? kVariant_Repaired : kVariant_Broken;
    } else if (InRouteState(state) && (g_saveSlot.uProgressFlags & kRouteProgressBits) != kRouteProgressBits) {
        RemoveForRoute(state);
        return;
    }

    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(g_saveSlot.uPlayerType == kPlayerType_Zova ? kKingBundle : kCatapultWarpBundle,
                             (m_character && PaletteManager::Exists())
                                 ? PaletteManager::GetInstance()->GetPalette(kCharacterPalette, true)
                                 : nullptr);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    f32 depth = kCatapultWarpAnimDepth;
    if (m_battle) depth = kCatapultWarpBattleDepth;
    if (m_character) depth = kCharacterDepth;
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, depth));
    m_pAnim->SetFollowTarget(&GetTransform(), kCatapultWarpFollowPositionScale);
    AddComponent(m_pAnim, true);
    if (scale.x < 0.0f) FaceLeft();
    CreateBodies(place, scale);
    if (state == GAMESTATE_BATTLE_TARGETS) {
        auto* flash = new LightningFlashComponent(this);
        flash->SetTargets(this, m_pAnim, nullptr);
        AddComponent(flash, true);
    }
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetDuration(0.0f);
    m_state.ForceState(kState_Idle);
}

CatapultWarp::~CatapultWarp() { RemoveComponent(&m_state); }

void CatapultWarp::RemoveForRoute(int32 state) {
    tbEnv* env = GetEnv();
    if (state == GAMESTATE_ARMORER && env) {
        // Without the catapult the ladder it stands for is not there either.
        if (const tbLevel* level = env->GetLevel()) {
            const int32 index = level->FindLayerIndex("ladder_hidden");
            tbPhysicsComponentBox2D** bodies = index >= 0 ? level->GetLayerBodies(index) : nullptr;
            const uint32 count = index >= 0 ? level->GetLayerBodyCount(index) : 0;
            for (uint32 i = 0; bodies && i < count; ++i) {
                if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
            }
        }
        tbLayerManager* layers = env->GetLayerManager(0);
        const int32 layer = (layers && layers->IsSetup()) ? layers->GetLayerIndex("LADDER_HIDE") : -1;
        if (layer >= 0) layers->SetLayerVisible(layer, false);
    }
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPersistMode(13);
    SetFlag(kFlag_DestroyPending);
}

void CatapultWarp::CreateBodies(const tbVector3& position, const tbVector3& scale) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) {
        SetPosition(position);
        return;
    }
    tbVector3 half;
    m_basket = tbPhysicsUtils::CreateCharacterFromAnimShape(
        world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision").HalfExtentsOut(&half));
    if (m_basket) {
        AttachPhysicsComponent(m_basket, true);
        m_basket->SetCollisionFilter(kBasketCategory, 0);
        SetPosition(GetPosition() + tbVector3(0.0f, half.y * kBasketRaise, 0.0f));
    } else {
        SetPosition(position);
    }
    tbAnimComponent::RectNodeFields rect;
    if (!tbAnimComponent::ReadRectNode(m_pAnim->GetNodeProperty("world_collision1"), &rect)) {
        tbLog("CatapultWarp: \"%s\" has no \"world_collision1\" rectangle; the frame has no body\n",
              m_pAnim->GetPath());
        return;
    }
    const tbVector3 frameHalf(std::fabs(rect.extentX * scale.x * kPixelsToUnits - kFrameInset),
                              std::fabs(rect.extentY * scale.x * kPixelsToUnits), kCatapultWarpFrameDepth);
    tbVector3 centre = position + m_pAnim->GetOffset();
    centre.x += ApplyFacing(rect.x * scale.x * kPixelsToUnits);
    centre.y += rect.y * scale.y * kPixelsToUnits;
    m_frame = tbPhysicsUtils::CreateCharacterBody(
        world, nullptr, tbCharacterBodyDef(centre - tbVector3(0.0f, frameHalf.y, 0.0f), frameHalf).PlaceBody());
    if (!m_frame) return;
    m_frame->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
    m_frame->SetCollisionFilter(kFrameCategory, kFrameMask);
    AddComponent(m_frame, true);
}

uint32 CatapultWarp::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void CatapultWarp::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void CatapultWarp::Repair() {
    m_variant = kVariant_Repaired;
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    SetBasketFilter(kBasketCategory, 0);
}

void CatapultWarp::SetBasketFilter(uint32 category, uint32 mask) {
    if (m_basket) m_basket->SetCollisionFilter(category, mask);
}

bool CatapultWarp::IsLoaded() const { return m_basket && (m_basket->GetCeilingCategories() & kHeroCategory) != 0; }

void CatapultWarp::LoadPlayers() {
    const bool left = IsFacingLeft();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        player->SetInputEnabled(false);
        player->RequestIdle();
        if (left) {
            player->GetActor()->FaceLeft();
        } else {
            player->GetActor()->FaceRight();
        }
        player->SetPosition(m_basketPoint, true);
    }
}

void CatapultWarp::LaunchPlayers() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        player->ClearScriptedInput();
        player->StartCatapultFling(false);
    }
}

int32 CatapultWarp::ChooseDestination(int32 variant, int32 state) {
    if (variant != kVariant_Normal) {
        if (g_saveSlot.uDialogueFlags & kDialogueFirstTrip) {
            g_sessionManager.SetEntryMarker(SessionManager::kEntry_Catapult);
            g_saveSlot.uDialogueFlags |= kDialogueSecondTrip;
            return GAMESTATE_VILLAGE;
        }
        g_saveSlot.uDialogueFlags |= kDialogueFirstTrip;
        return GAMESTATE_ARMORER;
    }
    if (state == GAMESTATE_ARMORER) return GAMESTATE_VILLAGE;
    if (state == GAMESTATE_VILLAGE) return GAMESTATE_ARMORER;
    if (g_saveSlot.uPlayerType == kPlayerType_Devove && state == GAMESTATE_CATAPULT) {
        g_sessionManager.SetEntryMarker(SessionManager::kEntry_Catapult);
        return GAMESTATE_ARMORER;
    }
    return GAMESTATE_VILLAGE;
}

void CatapultWarp::Launch() {
    m_requestedState = ChooseDestination(m_variant, tbGameFlow::GetState());
    tbGameFlow::ChangeState(m_requestedState, kFadeOut, kFadeIn, -1.0f, -1.0f, 0.0f);
}

void CatapultWarp::Update(float dt) {
    if (m_pAnim && tbGameFlow::GetState() == GAMESTATE_BATTLE_TARGETS) {
        SetBasketFilter(0, 0);
        if (m_frame) m_frame->SetCollisionFilter(0, 0);
    }
    tbActor::Update(dt);
}

void CatapultWarp::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle:
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            SetBasketFilter(kBasketCategory, 0);
            if (m_variant == kVariant_Broken) {
                m_pAnim->PlaySequence("broken", -1, 1.0f, false);
                SetBasketFilter(0, 0);
            }
            break;
        case kState_Loading:
            LevelObjectUtil::PlaySound(m_sound, kSoundLoad);
            m_basketPoint = GetPosition() + m_pAnim->GetNodePosition("basket");
            m_anchor = m_pAnim->GetOffset();
            m_shake.SetMagnitude(kShakeMagnitude);
            m_shake.SetDuration(m_shakeTime);
            if (TakesPlayers()) LoadPlayers();
            break;
        case kState_Launch:
            LevelObjectUtil::PlaySound(m_sound, kSoundLaunch);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->SetFollowTargets(false);
            m_pAnim->SetOffset(m_anchor);
            m_pAnim->PlaySequence("activate", 1, 1.0f, true);
            SetBasketFilter(0, 0);
            if (TakesPlayers()) LaunchPlayers();
            break;
        case kState_Retract:
            m_pAnim->PlaySequence("retract", 1, 1.0f, true);
            m_triggered = 0;
            break;
        default: break;
    }
}

void CatapultWarp::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Idle:
            if ((IsLoaded() || m_triggered) && m_variant != kVariant_Broken && !m_character && !m_battle) {
                m_state.SetState(kState_Loading);
            }
            break;
        case kState_Loading:
            m_shake.Update(m_state.GetDeltaTime());
            m_pAnim->SetOffset(m_anchor + m_shake.GetOffset() * kShakeScale);
            if (m_shake.GetTimeLeft() <= 0.0f) m_state.SetState(kState_Launch);
            break;
        case kState_Launch:
            // The route changes the slot on the way, so the state is asked for exactly once.
            if (m_state.PassedTime(kLaunchTime)) {
                if (m_triggered || m_character || m_battle) {
                    m_state.SetState(kState_Retract);
                } else {
                    Launch();
                }
            }
            break;
        case kState_Retract:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "retract")) m_state.SetState(kState_Idle);
            break;
        default: break;
    }
}
