#include "objects/RatRopeBalloon.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkLevelHooks.h"
#include "framework/PlayerUtil.h"
#include "framework/ZovaDefines.h"
#include "framework/gkWorld.h"
#include "app/tbGameFlow.h"
#include "math/tbRandom.h"
#include "objects/BalloonCloud.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbComponent.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kRatRopeSpawnRaise = 1.6f, kRatRopeWinchShiftX = 0.8f, kRatRopeFakeRaise = 0.2f;
constexpr f32 kRatRopeHandleDepth = 1.3f, kRatRopeSpoolDepth = -1.0f;
constexpr f32 kRatRopeMinDrop = 0.1f;
constexpr f32 kRatRopeRiderDepth = 5.0f, kRatRopeBirdRiderDepth = 4.9f;
constexpr f32 kRatRopeGravityHalf = 32.0f;
constexpr f32 kRatRopeWalkSpeed = 12.0f, kRatRopeOffView = 4.8f;
constexpr int32 kRatRopeLandSound = 568;
constexpr int32 kRatRopeMusic = 636, kRatRopeFancyMusic = 647;
constexpr uint32 kRatRopeBalloonDialogueBit = 0x10u;
constexpr const char* kRatRopeHatLayers[RatRopeBalloon::kHatLayerCount] = {
    "FSHOP_PF", "FSHOP_MG", "FSHOP_BG", "FSHOP_BG2", "FSHOP_PF_FANCY2", "FSHOP_MG_FANCY2", "FSHOP_BG_FANCY2"};

void RatRopeTellOnce(bool& told, const char* text) { tbLogOnce(told, "%s", text); }

SaveData& RatRopeSlot() { return SaveManager::GetSaveSlot(); }

}  // namespace

RatRopeBalloonHooks& RatRopeBalloonHooks::Get() {
    static RatRopeBalloonHooks hooks;
    return hooks;
}

uint32 RatRopeBalloon::PieceCountFor(f32 below, bool fake, bool winch, bool companion) {
    if (winch) return kWinchPieces;
    if (companion) return 0;
    const f32 d = below < kRatRopeMinDrop ? kRatRopeMinDrop : below;
    int32 count = int32((d + kRatRopeMinDrop) / kPieceLength) - 1;
    if (count < 1) count = 1;
    if (fake) --count;
    return uint32(count);
}

RatRopeBalloon::RatRopeBalloon(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, bool fairy)
    : tbActor(env, spawnPoint), m_state(this), m_isFairy(fairy ? 1 : 0) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    AddComponent(&m_state, false);
    m_state.SetState(kState_Waiting);
    m_wobble.m_shakeX = m_wobble.m_shakeY = 1;
    for (RopeRider& rider : m_riders) rider.shake.m_shakeX = rider.shake.m_shakeY = 1;
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (tbGameFlow::GetState() == GAMESTATE_ZVK_AIRSHIP) m_paletteSwitch = g_sessionManager.GetSecretRopeByte();
    tbVector3 at = position;
    if (spawnPoint) ReadProperties(*spawnPoint, at);
    SetPosition(at);
    m_target = at;
    if (facing > 0.0f)
        FaceRight();
    else
        FaceLeft();

    if (m_isFairy) {
        m_bundle = kFairyBundle;
        m_pAnim = MakeFlashAnim(kFairyBundle, "hangOnRatRope", tbVector3(0.0f, 0.0f, kRatRopeHandleDepth), true);
    } else if (m_isWinch) {
        m_bundle = kSpoolBundle;
        m_pAnim = MakeFlashAnim(kSpoolBundle, "spool", tbVector3(0.0f, 0.0f, kRatRopeSpoolDepth), true);
        m_pAnim->PlaySequence("spool", -1, 0.0f, true);
    } else {
        m_bundle = g_sessionManager.GetFlyingRatWord() != 0 ? kWingedRopeBundle : kRopeBundle;
        m_pAnim = MakeFlashAnim(m_bundle, "dongleSpin", tbVector3(0.0f, 0.0f, kRatRopeHandleDepth), true);
    }
    TB_ASSERT(m_pAnim, "m_pAnim");
    m_pieceBase = m_pAnim->GetOffset();

    FindRoom();
    BuildPieces(m_bundle);
    if ((m_secret || m_paletteSwitch) && !m_isFairy) {
        m_secret = 1;
        ApplySecretPalette();
    }
    for (int32 i = 0; i < 2; ++i) AddComponent(new LightningFlashComponent(this), true);
    m_wobbleBase = m_pAnim->GetOffset();
    m_home = GetPosition();

    if (tbGameFlow::GetState() == GAMESTATE_ZVK_WORLD1_CARD_1 && g_sessionManager.IsFlagSet(233)) {
        if (m_state.IsStatePending() && m_state.GetPendingState() == kState_HiddenAbove) {
            m_dismissWithScreen = 1;
        } else if (spawnPoint) {
            spawnPoint->SetPersistMode(13);
            Destroy();
        }
    }

    if (!m_isFairy) {
        BuildCompanion();
    } else {
        m_state.SetState(kState_CompanionHidden);
    }
    if (m_isBalloon && g_currentEnv) {
        for (int32 i = 0; i < g_currentEnv->GetActiveCount(); ++i)
            if (auto* player = dynamic_cast<Player*>(g_currentEnv->GetActivePlayer(i)))
                player->SendFairyToRope(this, this);
    }
}

RatRopeBalloon::~RatRopeBalloon() {
    SetRopeRide(false);
    if (tbActor* companion = m_companion.Get()) companion->Destroy();
    delete[] m_ropePieces;
}

void RatRopeBalloon::ReadProperties(tbSpawnPoint& point, tbVector3& at) {
    at.y += kRatRopeSpawnRaise;
    if (point.HasProperty("BALLOON")) {
        m_isBalloon = 1;
        m_state.SetState(kState_Balloon);
        RatRopeSlot().uDialogueFlags |= kRatRopeBalloonDialogueBit;
        if (gkWorld::Exists())
            gkWorld::GetInstance()->PlayMusic(
                ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancierHub) ? kRatRopeFancyMusic : kRatRopeMusic);
        m_paletteSwitch = g_sessionManager.GetSecretRopeByte();
        const int32 level = g_sessionManager.GetLevelState().m_levelId;
        const char* passenger = nullptr;
        if (level == 123) passenger = ZovaDefines::GetConditionRow(7).bundle;
        if (level == 129) passenger = kMiniGameBundle;
        if (passenger && *passenger) g_sessionManager.AddRopeBalloon(passenger, nullptr, 0, 0, 0);
    }
    if (point.HasProperty("WINCH")) {
        m_isWinch = 1;
        at.x += kRatRopeWinchShiftX;
        at.y -= kRatRopeSpawnRaise;
        m_state.SetState(kState_Winch);
    }
    if (point.HasProperty("NOJINGLE")) m_jingle = 0;
    if (point.HasProperty("NOCOMPLETE")) m_completes = 0;
    if (point.HasProperty("SECRET")) m_secret = 1;
    if (point.HasProperty("OFFSCREEN")) m_state.SetState(kState_HiddenAbove);
    if (point.HasProperty("FORCE_ENTER")) {
        const gkEnvPlayer* player = PlayerUtil::GetPlayer(0);
        if (player && player->GetPlayerState() == 35) {
            m_state.SetState(kState_HiddenAbove);
            m_forceEnter = 1;
        }
    }
    if (point.GetPropertyBool("ESCAPE")) m_escape = 0;
    if (point.HasProperty("FAKE")) {
        m_isFake = 1;
        at.y += kRatRopeFakeRaise;
    }
}

tbAnimComponent* RatRopeBalloon::MakeFlashAnim(const char* bundle, const char* sequence, const tbVector3& offset,
                                               bool follow) {
    auto* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(bundle);
    anim->PlaySequence(sequence, -1, 1.0f, false);
    if (follow)
        anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                   tbTransformFollowerComponent::kFollow_Scale);
    anim->SetOffset(offset);
    AddComponent(anim, true);
    auto* flash = new LightningFlashComponent(this);
    flash->SetTargets(this, anim);
    AddComponent(flash, true);
    return anim;
}

void RatRopeBalloon::FindRoom() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (!camera) {
        // Without a camera the room is the rope's own point.
        m_room = tbShape(at, 0.0f, 0.0f, 0.0f);
        return;
    }
    if (m_isBalloon) {
        m_room.Assign(camera->GetBoundsOverride());
        return;
    }
    if (const tbGameCamera::Room* room = camera->FindRoomAtPoint(at)) {
        m_room.Assign(room->m_box);
    } else if (const tbGameCamera::Room* view = camera->FindRoomAtPoint(camera->GetPosition())) {
        m_room.Assign(view->m_box);
    } else {
        camera->GetViewBounds(m_room);
    }
}

void RatRopeBalloon::BuildPieces(const char* bundle) {
    const f32 below = m_room.GetMax().y - GetPosition().y;
    m_pieceCount = PieceCountFor(below, m_isFake, m_isWinch, m_isFairy);
    if (m_pieceCount) m_ropePieces = new tbAnimComponent*[m_pieceCount];
    const tbVector3 b = m_pieceBase;
    const tbVector3 r = m_pAnim->GetNodePosition("rope_pos");
    for (uint32 i = 0; i < m_pieceCount; ++i) {
        const f32 step = kPieceLength * f32(i);
        tbAnimComponent* piece =
            m_isWinch ? MakeFlashAnim(kSpoolBundle, "loop", tbVector3(b.x, b.y - kPieceLength - step, b.z), true)
                      : MakeFlashAnim(bundle, "rope", tbVector3(r.x + b.x, r.y + b.y + step, r.z + b.z), true);
        piece->SetSpeed(0.0f);
        piece->SetVisible(true);
        // The rope runs up out of the room's top, through the HUD: it is drawn beneath it.
        piece->GetRenderObject().m_stencilMasked = 1;
        m_ropePieces[i] = piece;
    }
    if (!m_isWinch && !m_isFairy) {
        const tbVector3 top =
            m_pieceCount ? m_ropePieces[m_pieceCount - 1]->GetOffset() : tbVector3(r.x + b.x, r.y + b.y, r.z + b.z);
        m_cluster = MakeFlashAnim(bundle, "cluster", top, true);
        if (m_isFake) m_cluster->SetVisible(false);
    }
}

void RatRopeBalloon::UpdateRopePieces() {
    if (m_isWinch || !m_pAnim) return;
    const tbVector3 b = m_pAnim->GetOffset();
    const tbVector3 r = m_pAnim->GetNodePosition("rope_pos");
    for (uint32 i = 0; i < m_pieceCount; ++i)
        m_ropePieces[i]->SetOffset(tbVector3(r.x + b.x, r.y + b.y + kPieceLength * f32(i), r.z + b.z));
}

void RatRopeBalloon::ApplySecretPalette() {
    if (!PaletteManager::Exists()) return;
    const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kPalette_SecretRope, true);
    if (!palette) return;
    m_pAnim->SetOverridePalette(palette);
    for (uint32 i = 0; i < m_pieceCount; ++i) m_ropePieces[i]->SetOverridePalette(palette);
    if (m_cluster) m_cluster->SetOverridePalette(palette);
}

void RatRopeBalloon::SetRopeRide(bool on) {
    if ((m_riding != 0) == on) return;
    m_riding = on ? 1 : 0;
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) screen->SetRopeRide(on);
}

void RatRopeBalloon::BuildCompanion() {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    bool wanted = false;
    for (int32 i = 0; i < g_sessionManager.GetRopeBalloonCount(); ++i)
        if (g_sessionManager.GetRopeBalloon(i).m_flag) wanted = true;
    if (!wanted || !screen) return;
    auto* companion =
        new (std::nothrow) RatRopeBalloon(GetEnv(), nullptr, GetPosition(), GetTransform().GetScale().x, true);
    if (!companion) return;
    companion->SetCullMode(GetCullMode());
    GetEnv()->AddActor(companion);
    m_companion.Set(companion);
}

RatRopeBalloon* RatRopeBalloon::GetCompanion() const { return static_cast<RatRopeBalloon*>(m_companion.Get()); }

RatRopeBalloon* RatRopeBalloon::GetCompanionForFairy() const {
    if (g_sessionManager.GetFairyFollowerChoice() != 4) return nullptr;
    const RatRopeBalloonHooks& hooks = RatRopeBalloonHooks::Get();
    if (!hooks.isFairyRiding || !hooks.isFairyRiding(GetEnv())) return nullptr;
    return GetCompanion();
}

// --- The hang chain --------------------------------------------------------------------------------

tbVector3 RatRopeBalloon::HangOffsetFor(int32 index, tbAnimComponent* anim) const {
    const tbVector3 hands = anim->GetNodePosition("hangOnHands");
    if (index == 0) return (hands + anim->GetOffset()) * -1.0f;
    tbAnimComponent* previous = m_hangAnims[index - 1];
    return previous->GetNodePosition("hangOnFeet") + m_hangOffsets[index - 1] + previous->GetOffset() - hands -
           anim->GetOffset();
}

tbVector3 RatRopeBalloon::HangPoint(int32 index) const {
    const tbVector3 local = m_pAnim->GetOffset();
    tbVector3 p = GetPosition() + m_hangOffsets[index] - tbVector3(local.x, local.y, 0.0f) +
                  m_pAnim->GetNodePosition("hangOnHands") + m_motion;
    if (m_thrown) p = p + m_throwOffset;
    p.z = -0.1f * f32(index) + (local.z == -1.0f ? -2.0f : 0.0f);
    return p;
}

void RatRopeBalloon::DropGoneHangers() {
    int32 kept = 0;
    bool dropped = false;
    for (int32 i = 0; i < m_hangCount; ++i) {
        if (m_hangOwned[i] && !m_hangOwners[i].Get()) {
            dropped = true;
            continue;
        }
        m_hangAnims[kept] = m_hangAnims[i];
        m_hangOwned[kept] = m_hangOwned[i];
        m_hangOwners[kept].Set(m_hangOwners[i].Get());
        ++kept;
    }
    for (int32 i = kept; i < m_hangCount; ++i) {
        m_hangAnims[i] = nullptr;
        m_hangOwned[i] = 0;
        m_hangOwners[i].Set(nullptr);
    }
    m_hangCount = kept;
    if (dropped)
        for (int32 i = 0; i < m_hangCount; ++i) m_hangOffsets[i] = HangOffsetFor(i, m_hangAnims[i]);
}

tbVector3 RatRopeBalloon::HangOnHands(tbAnimComponent* anim) {
    if (!anim) return GetPosition();
    DropGoneHangers();
    int32 index = -1;
    for (int32 i = 0; i < m_hangCount; ++i)
        if (m_hangAnims[i] == anim) index = i;
    if (index < 0) {
        if (m_hangCount >= kMaxHangers) {
            static bool s_told = false;
            RatRopeTellOnce(s_told, "RatRopeBalloon: the hang chain is full; a further hanger is not attached\n");
            return HangOnFeet(anim, false);
        }
        index = m_hangCount;
        m_hangAnims[index] = anim;
        tbActor* owner = dynamic_cast<tbActor*>(anim->GetOwner());
        m_hangOwned[index] = owner && owner != this ? 1 : 0;
        m_hangOwners[index].Set(m_hangOwned[index] ? owner : nullptr);
        m_hangOffsets[index] = HangOffsetFor(index, anim);
        ++m_hangCount;
    }
    return HangPoint(index);
}

tbVector3 RatRopeBalloon::HangOnFeet(tbAnimComponent* anim, bool flip) {
    if (!anim) return GetPosition();
    DropGoneHangers();
    tbVector3 scale = anim->GetScale();
    if (flip) anim->SetScale(tbVector3(-scale.x, scale.y, scale.z));
    const int32 index = m_hangCount < kMaxHangers ? m_hangCount : kMaxHangers - 1;
    const tbVector3 hands = anim->GetNodePosition("hangOnHands");
    tbVector3 offset;
    if (m_hangCount == 0) {
        offset = (hands + anim->GetOffset()) * -1.0f;
    } else {
        tbAnimComponent* last = m_hangAnims[m_hangCount - 1];
        offset = last->GetNodePosition("hangOnFeet") + m_hangOffsets[m_hangCount - 1] + last->GetOffset() - hands -
                 anim->GetOffset();
    }
    if (flip) anim->SetScale(scale);
    (void)index;
    const tbVector3 local = m_pAnim->GetOffset();
    tbVector3 p =
        GetPosition() + offset - tbVector3(local.x, local.y, 0.0f) + m_pAnim->GetNodePosition("hangOnHands") + m_motion;
    p.z = 0.0f;
    return p;
}

void RatRopeBalloon::ClearHangers() {
    for (int32 i = 0; i < m_hangCount; ++i) {
        m_hangAnims[i] = nullptr;
        m_hangOwned[i] = 0;
        m_hangOwners[i].Set(nullptr);
    }
    m_hangCount = 0;
}

tbVector3 RatRopeBalloon::GetHookPosition() const { return GetPosition() + m_pAnim->GetNodePosition("hangOnHands"); }

// --- Riders ----------------------------------------------------------------------------------------

int32 RatRopeBalloon::AddRider(tbAnimComponent* anim, int32 id) {
    if (m_riderCount >= kMaxRiders) {
        static bool s_told = false;
        RatRopeTellOnce(s_told, "RatRopeBalloon: the rider list is full; a further rider is refused\n");
        return -1;
    }
    RopeRider& rider = m_riders[m_riderCount];
    rider.anim = anim;
    rider.actor.Set(nullptr);
    rider.velocity = tbVector3();
    rider.state = RopeRider::kAttached;
    rider.id = id;
    rider.timer = 0.0f;
    rider.twitching = rider.birdHeld = 0;
    const RatRopeBalloonHooks& hooks = RatRopeBalloonHooks::Get();
    rider.flyer = hooks.isFlyerAnim && hooks.isFlyerAnim(anim) ? 1 : 0;
    rider.usesExitDoor = 1;
    rider.ownedByActor = 0;
    return m_riderCount++;
}

void RatRopeBalloon::AddSessionRiders(int32 group, int32 scene, bool flipWhenSet, bool byHeroFacing, int32 npcKind) {
    const tbTexture* noPalette = nullptr;
    const gkEnvPlayer* first = PlayerUtil::GetPlayer(0);
    const tbActor* hero = first ? const_cast<gkEnvPlayer*>(first)->GetActor() : nullptr;
    for (int32 i = 0; i < g_sessionManager.GetRopeBalloonCount(); ++i) {
        const RopeBalloonEntry& entry = g_sessionManager.GetRopeBalloon(i);
        if (int32(entry.m_flag) != group) continue;
        if (npcKind >= 0 && std::strcmp(entry.m_name, kMiniGameBundle) == 0) {
            const RatRopeBalloonHooks& riderHooks = RatRopeBalloonHooks::Get();
            if (riderHooks.createMiniGameRider) {
                if (tbActor* rider = riderHooks.createMiniGameRider(GetEnv(), GetPosition(), entry.m_name, npcKind)) {
                    m_miniGameNpc.Set(rider);
                    m_hasMiniGameNpc = 1;
                }
                continue;
            }
            // Without the knight's own behaviour he rides as a plain actor that follows the rope.
            auto* npc = new (std::nothrow) tbActor(GetEnv(), nullptr);
            if (!npc) continue;
            auto* anim = new tbAnimComponent(&passWorld);
            anim->SetAnimResource(entry.m_name);
            anim->PlaySequence("hangOn", -1, 1.0f, false);
            anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
            npc->AddComponent(anim, true);
            GetEnv()->AddActor(npc);
            m_miniGameNpc.Set(npc);
            m_hasMiniGameNpc = 1;
            static bool s_told = false;
            RatRopeTellOnce(s_told, "RatRopeBalloon: the mini-game passenger rides without its campaign behaviour\n");
            continue;
        }
        auto* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource(entry.m_name, noPalette);
        anim->SetOffset(tbVector3(0.0f, 0.0f, kRatRopeRiderDepth));
        const bool balloonScene = scene == kState_Balloon || scene == kState_Arrival;
        bool birdHeld = false;
        if (balloonScene && anim->HasSequence("heldHawfel")) {
            anim->PlaySequence("heldHawfel", -1, 1.0f, false);
            birdHeld = true;
            if (scene == kState_Balloon) anim->SetOffset(tbVector3(0.0f, 0.0f, kRatRopeBirdRiderDepth));
        } else {
            anim->PlaySequence("hangOn", -1, 1.0f, false);
        }
        if ((scene == kState_Balloon || scene == kState_CompanionBalloon || scene == kState_Arrival) &&
            anim->HasSequence("hangOnWithRope")) {
            anim->PlaySequence("hangOnWithRope", -1, 1.0f, false);
            g_sessionManager.SetHatRopeFlag(1);
        }
        f32 sx;
        if (byHeroFacing)
            sx = hero && hero->IsFacingLeft() ? -1.0f : 1.0f;
        else
            sx = (entry.m_value != 0) == flipWhenSet ? -1.0f : 1.0f;
        anim->SetScale(tbVector3(sx, 1.0f, 1.0f));
        AddComponent(anim, true);
        anim->Update(0.0f);
        const int32 index = AddRider(anim, entry.m_id);
        if (index >= 0) m_riders[index].birdHeld = birdHeld ? 1 : 0;
    }
}

void RatRopeBalloon::DropGoneRiders() {
    for (int32 i = 0; i < m_riderCount; ++i) {
        RopeRider& rider = m_riders[i];
        if (rider.ownedByActor && !rider.actor.Get()) rider.anim = nullptr;
    }
}

void RatRopeBalloon::SetRiderVelocity(int32 index, const tbVector3& velocity) {
    if (index >= 0 && index < m_riderCount) m_riders[index].velocity = velocity;
}

void RatRopeBalloon::UpdateRiders() {
    DropGoneRiders();
    const tbAnimComponent* leader = m_hangCount > 0 ? m_hangAnims[0] : nullptr;
    const f32 dt = m_state.GetDeltaTime();
    for (int32 i = 0; i < m_riderCount; ++i) {
        RopeRider& rider = m_riders[i];
        if (rider.state != RopeRider::kAttached || !rider.anim) continue;
        if (rider.birdHeld) {
            rider.anim->SetFlashValue(rider.anim->GetFlashValue() - 0.8f * dt);
            if (leader) {
                auto* first = const_cast<tbAnimComponent*>(leader);
                if (first->IsPlaying("hangOn")) first->PlaySequence("hangOnHawfel", -1, 1.0f, false);
                rider.anim->SetPosition(first->GetPosition() - rider.anim->GetOffset() + tbVector3(0.0f, -0.9f, -5.0f));
            }
            continue;
        }
        rider.anim->SetPosition(HangOnHands(rider.anim));
    }
}

void RatRopeBalloon::PlaceBirdRiders() {
    DropGoneRiders();
    const tbAnimComponent* leader = m_hangCount > 0 ? m_hangAnims[0] : nullptr;
    if (!leader) return;
    for (int32 i = 0; i < m_riderCount; ++i) {
        RopeRider& rider = m_riders[i];
        if (rider.state != RopeRider::kAttached || !rider.birdHeld || !rider.anim) continue;
        rider.anim->SetPosition(leader->GetPosition() + tbVector3(0.0f, -1.4f, -5.0f));
        rider.anim->Update(0.0f);
    }
}

namespace {

void RatRopePlayFirst(tbAnimComponent* anim, const char* const* names, const int32* loops, int32 count) {
    for (int32 i = 0; i < count; ++i) {
        if (!anim->HasSequence(names[i])) continue;
        if (!anim->IsPlaying(names[i])) anim->PlaySequence(names[i], loops[i], 1.0f, false);
        return;
    }
}

}  // namespace

void RatRopeBalloon::MoveRiders(f32 dt) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    tbShape view;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera)
        camera->GetViewBounds(view);
    else
        view = m_room;
    const tbVector3 lo = view.GetMin(), hi = view.GetMax();
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbSpawnMarker* door = spawns ? spawns->FindMarker("exit_door") : nullptr;
    for (int32 i = 0; i < m_riderCount; ++i) {
        RopeRider& rider = m_riders[i];
        tbAnimComponent* anim = rider.anim;
        if (!anim) continue;
        tbActor* actor = rider.actor.Get();
        switch (rider.state) {
            case RopeRider::kJumping: MoveJumpingRider(rider, anim, dt); break;
            case RopeRider::kLanded: MoveLandedRider(rider, anim, lo, hi, dt); break;
            case RopeRider::kLeaving: MoveLeavingRider(rider, anim, lo, hi, door, dt); break;
            case RopeRider::kOnWinch: TwitchWinchRider(rider, anim, dt); break;
            case RopeRider::kKnockedOff: MoveKnockedOffRider(rider, anim, actor, dt); break;
            case RopeRider::kHidden: anim->SetVisible(false); break;
            default: break;
        }
    }
    FollowLeadBird();
}

// A rider jumps off the rope to the fall floor; a flyer is gone at once and a rider the bird holds
// takes off with it.
void RatRopeBalloon::MoveJumpingRider(RopeRider& rider, tbAnimComponent* anim, f32 dt) {
    if (rider.flyer) {
        anim->SetVisible(false);
        rider.state = RopeRider::kGone;
        return;
    }
    if (rider.birdHeld) {
        rider.state = RopeRider::kLanded;
        rider.velocity = tbVector3(-9.0f, 9.0f, 0.0f);
        anim->PlaySequence("idle", -1, 1.0f, false);
        anim->SetPosition(anim->GetPosition() + tbVector3(0.4f, 1.0f, 0.0f) + rider.velocity * dt);
        return;
    }
    rider.velocity.y -= kRatRopeGravityHalf * dt;
    anim->SetPosition(anim->GetPosition() + rider.velocity * dt);
    rider.velocity.y -= kRatRopeGravityHalf * dt;
    if (rider.velocity.y > 0.0f) {
        static const char* const kRise[] = {"jumpGrabFall", "jumpRise", "jump", "jumpFall"};
        static const int32 kRiseLoops[] = {1, -1, 1, -1};
        RatRopePlayFirst(anim, kRise, kRiseLoops, 4);
    } else {
        static const char* const kFall[] = {"jump", "jumpGrabFall", "jumpFall"};
        static const int32 kFallLoops[] = {-1, 1, -1};
        RatRopePlayFirst(anim, kFall, kFallLoops, 3);
    }
    tbVector3 p = anim->GetPosition();
    if (p.y <= m_fallFloor && rider.velocity.y <= 0.0f) {
        p.y = m_fallFloor;
        anim->SetPosition(p);
        rider.state = RopeRider::kLanded;
        anim->PlaySequence("idle", -1, 1.0f, false);
        LevelObjectUtil::PlaySound(m_sound, kRatRopeLandSound);
    }
}

// Landed, a rider the bird holds bounces about the view as its flash dies away.
void RatRopeBalloon::MoveLandedRider(RopeRider& rider, tbAnimComponent* anim, const tbVector3& lo, const tbVector3& hi,
                                     f32 dt) {
    if (rider.birdHeld) {
        anim->SetFlashValue(anim->GetFlashValue() - 0.8f * dt);
        tbVector3 p = anim->GetPosition() + rider.velocity * dt;
        if ((rider.velocity.y > 0.0f && p.y > hi.y - 5.6f) || (rider.velocity.y < 0.0f && p.y < lo.y + 4.0f))
            rider.velocity.y = -rider.velocity.y;
        if ((rider.velocity.x > 0.0f && p.x > hi.x - 0.8f) || (rider.velocity.x < 0.0f && p.x < lo.x + 0.8f)) {
            rider.velocity.x = -rider.velocity.x;
            anim->SetScale(tbVector3(-anim->GetScale().x, 1.0f, 1.0f));
        }
        anim->SetPosition(p);
    } else if (!anim->IsPlaying("idle")) {
        anim->PlaySequence("idle", -1, 1.0f, false);
    }
}

// A leaving rider walks left off the view, passing behind the exit door if it uses one.
void RatRopeBalloon::MoveLeavingRider(RopeRider& rider, tbAnimComponent* anim, const tbVector3& lo, const tbVector3& hi,
                                      const tbSpawnMarker* door, f32 dt) {
    tbVector3 p = anim->GetPosition();
    if (rider.birdHeld) {
        p = p + rider.velocity * dt;
        anim->SetPosition(p);
        if (p.x < lo.x - 1.6f - kRatRopeOffView || p.x > hi.x + 1.6f + kRatRopeOffView)
            rider.state = RopeRider::kHidden;
        return;
    }
    anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    const char* walk = m_hatBuildingRope ? "walkDefault" : "walk";
    if (!anim->IsPlaying(walk)) anim->PlaySequence(walk, -1, 1.0f, false);
    p.x -= kRatRopeWalkSpeed * dt;
    anim->SetPosition(p);
    if (door && rider.usesExitDoor) {
        const f32 d = p.x - door->m_position.x;
        tbVector3 offset = anim->GetOffset();
        if (d >= 0.0f && d < 4.0f) {
            const f32 depth = 10.5f - 10.5f * (d / (kPieceLength * 2.5f));
            if (depth > offset.z) offset.z = depth;
        } else if (d < 0.0f) {
            offset.z = 10.5f;
        }
        anim->SetOffset(offset);
    }
    if (p.x < lo.x - kRatRopeOffView) rider.state = RopeRider::kHidden;
}

// A rider on the winch twitches now and then.
void RatRopeBalloon::TwitchWinchRider(RopeRider& rider, tbAnimComponent* anim, f32 dt) {
    if (rider.birdHeld) return;
    rider.timer -= dt;
    if (rider.timer <= 0.0f) {
        if (!rider.twitching) {
            rider.twitching = 1;
            rider.timer = tbRandom::Range(0.5f, 0.8f);
        } else {
            tbVector3 offset = anim->GetOffset();
            offset.x = 0.0f;
            anim->SetOffset(offset);
            rider.twitching = 0;
            rider.timer = tbRandom::Range(2.0f, 7.0f);
        }
    }
    if (rider.twitching) {
        rider.shake.SetMagnitude(20.0f);
        rider.shake.Update(dt);
        const tbVector3 o = rider.shake.GetOffset() * 0.03f;
        anim->SetOffset(tbVector3(o.x, o.y, anim->GetOffset().z));
    }
}

void RatRopeBalloon::MoveKnockedOffRider(RopeRider& rider, tbAnimComponent* anim, tbActor* actor, f32 dt) {
    rider.velocity.y -= 10.0f * dt;
    if (rider.velocity.y < -24.0f) rider.velocity.y = -24.0f;
    const f32 ease = 2.0f * dt;
    if (rider.velocity.x > 0.0f)
        rider.velocity.x = rider.velocity.x > ease ? rider.velocity.x - ease : 0.0f;
    else
        rider.velocity.x = rider.velocity.x < -ease ? rider.velocity.x + ease : 0.0f;
    const char* pose = rider.velocity.y > 0.0f ? (rider.birdHeld ? "idle" : "jump") : "getHit";
    if (!anim->IsPlaying(pose)) anim->PlaySequence(pose, -1, 1.0f, false);
    if (actor) actor->SetPosition(actor->GetPosition() + rider.velocity * dt);
}

// The riders the bird holds on the winch sway as one with the lead bird rider.
void RatRopeBalloon::FollowLeadBird() {
    if (m_leadBirdRider >= 0 && m_leadBirdRider < m_riderCount && m_riders[m_leadBirdRider].anim) {
        const tbVector3 lead = m_riders[m_leadBirdRider].anim->GetOffset();
        for (int32 i = 0; i < m_riderCount; ++i) {
            RopeRider& rider = m_riders[i];
            if (rider.birdHeld && rider.state == RopeRider::kOnWinch && rider.anim && i != m_leadBirdRider)
                rider.anim->SetOffset(lead);
        }
    }
}

// --- Strikes, the fairy and the hat shop -------------------------------------------------------------

void RatRopeBalloon::StrikeAll() {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!screen) return;
    AttackDef def;
    def.m_type = 42;
    def.m_damage = 100000.0f;
    def.m_flags = 0x208600u;
    AttackData attack(def);
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Enemies));
    while (tbActor* actor = it.NextItem<tbActor>()) {
        auto* enemy = dynamic_cast<EnemyEntity*>(actor);
        if (enemy && (enemy->GetCombat().GetDefenseMask() & 0x4u)) enemy->GetCombat().ReceiveHit(attack, 0);
    }
    static const int32 kStruckTypes[] = {146, 151, 152};
    tbActor* found[64] = {};
    const uint32 n = GetEnv()->FindActorsByTypes(64, found, kStruckTypes, 3);
    for (uint32 i = 0; i < n; ++i)
        if (auto* listener = dynamic_cast<CombatListener*>(found[i])) listener->OnKilled(attack);
}

bool RatRopeBalloon::IsCallingFairy() const {
    const int32 state = GetState();
    return m_riderCalls != 0 || state == kState_Balloon || state == kState_Arrival ||
           (state == kState_Lift && !m_lifting);
}

tbActor* RatRopeBalloon::GetSlotActor(int32 slot) const {
    if (slot < 0 || slot >= m_riderCount) return nullptr;
    tbActor* actor = m_riders[slot].actor.Get();
    return actor ? actor : const_cast<RatRopeBalloon*>(this);
}

const tbAnimComponent* RatRopeBalloon::GetSlotAnim(int32 slot) const {
    return slot >= 0 && slot < m_riderCount ? m_riders[slot].anim : nullptr;
}

int32 RatRopeBalloon::GetSlotState(int32 slot) const {
    return slot >= 0 && slot < m_riderCount ? m_riders[slot].state : -1;
}

void RatRopeBalloon::SetSlotState(int32 slot, int32 state) {
    if (slot >= 0 && slot < m_riderCount) m_riders[slot].state = state;
}

int32 RatRopeBalloon::GetSlotPlayer(int32 slot) const {
    return slot >= 0 && slot < m_riderCount ? m_riders[slot].id : -1;
}

void RatRopeBalloon::CreateHatBuildingRope() {
    if (g_sessionManager.GetHatRopeFlag() != 1 || m_hatBuildingRope) return;
    m_hatBuildingRope = new tbAnimComponent(&passWorld);
    m_hatBuildingRope->SetAnimResource(kHatRopeBundle);
    m_hatBuildingRope->PlaySequence("ropeAttachment", -1, 1.0f, false);
    m_hatBuildingRope->SetOffset(tbVector3(0.0f, 0.0f, 5.0f));
    m_hatBuildingRope->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    AddComponent(m_hatBuildingRope, true);
    m_hatSpeed = 30.0f;
    m_hatOffset = tbGameFlow::GetState() == GAMESTATE_ZVK_BALLOON_HAWFEL ? tbVector3(0.0f, 2.4f, 0.0f)
                                                                         : tbVector3(72.0f, -63.2f, 0.0f);
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    for (int32 i = 0; i < kHatLayerCount; ++i) {
        m_hatLayers[i] = layers ? layers->GetLayerIndex(kRatRopeHatLayers[i]) : -1;
        if (m_hatLayers[i] >= 0) m_hatLayerDepth[i] = layers->GetLayerDepth(m_hatLayers[i]);
    }
}

void RatRopeBalloon::UpdateHatBuildingRope() {
    // The riding states call this every frame; a ride without the hat rope has nothing to hoist.
    if (!m_hatBuildingRope) return;
    const f32 dt = m_state.GetDeltaTime();
    tbVector3 applied = m_hatOffset;
    f32 depthShift = 0.0f;
    if (!m_hatHoisting) {
        m_hatBuildingRope->SetPosition(HangOnHands(m_hatBuildingRope) + tbVector3(0.0f, 1.9f, 0.0f));
        m_hatOffset = m_hatOffset + m_motion;
        applied = m_hatOffset;
        if (tbGameFlow::GetState() == GAMESTATE_ZVK_BALLOON_HAWFEL)
            applied.y = m_hatOffset.y - 2.72f > 0.0f ? m_hatOffset.y - 2.72f : 0.0f;
    } else {
        if (!m_hatBuildingRope->IsPlaying("ropeAttachmentKnot"))
            m_hatBuildingRope->PlaySequence("ropeAttachmentKnot", -1, 1.0f, false);
        m_hatSpeed = m_hatSpeed + 60.0f * dt < 250.0f ? m_hatSpeed + 60.0f * dt : 250.0f;
        const tbVector3 rise = tbVector3(0.0f, m_hatSpeed * dt, 0.0f) + m_hatPush;
        m_hatPush = tbVector3();
        m_hatBuildingRope->SetPosition(m_hatBuildingRope->GetPosition() + rise);
        m_hatOffset = m_hatOffset + rise;
        depthShift = -12.0f;
        if (m_hatOffset.y >= 0.0f) {
            m_hatOffset = tbVector3();
            m_hatHoisting = 0;
            LevelObjectUtil::PlaySound(m_sound, 246);
            LevelObjectUtil::PlaySound(m_sound, 182);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(16.0f, 0.8f);
            m_hatBuildingRope->SetVisible(false);
            g_sessionManager.SetHatRopeFlag(0);
        }
        applied = m_hatOffset;
    }
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (int32 i = 0; i < kHatLayerCount; ++i) {
        if (m_hatLayers[i] < 0) continue;
        layers->SetLayerOffset(m_hatLayers[i], applied.x, applied.y, applied.z);
        layers->SetLayerDepth(m_hatLayers[i], m_hatLayerDepth[i] + depthShift);
    }
}

BalloonCloud* RatRopeBalloon::SpawnCloud(tbEnv* env, const tbVector3& position) {
    if (!env) return nullptr;
    BalloonCloud* cloud = new (std::nothrow) BalloonCloud(env, position);
    if (!cloud) return nullptr;
    cloud->SetSharedSpeed(this, &m_cloudSpeed);
    env->AddActor(cloud);
    return cloud;
}

// --- The frame ---------------------------------------------------------------------------------------

void RatRopeBalloon::Update(float dt) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (const gkLevelHooks& level = gkLevelHooks::Get();
        level.isCardHouseLevel && level.isCardHouseLevel(tbGameFlow::GetState())) {
        m_jingle = screen && g_sessionManager.GetLevelState().m_screenByte ? 1 : 0;
    }
    if (!m_fallFloorSet) {
        m_fallFloorSet = true;
        const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
        const tbSpawnMarker* marker = spawns ? spawns->FindMarker("jump_to_pos") : nullptr;
        if (marker) {
            m_fallFloor = marker->m_position.y;
        } else {
            tbShape view;
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera)
                camera->GetViewBounds(view);
            else
                view = m_room;
            m_fallFloor = view.GetMin().y + kPieceLength;
        }
    }
    DropGoneRiders();
    tbActor::Update(dt);
    DropGoneRiders();
    MoveRiders(GetDeltaTime());
}

void RatRopeBalloon::SetPassengerPosition(int32 index, f32 x, f32 y, f32 z) {
    if (index < 0 || index >= m_riderCount) return;
    m_riders[index].dropPoint = tbVector3(x, y, z);
    m_riders[index].hasDropPoint = 1;
}

void RatRopeBalloon::SetHoldFlag(uint8 flag) {
    m_holdFlag = flag;
    m_holdTime = m_state.GetTimeInState();
}
