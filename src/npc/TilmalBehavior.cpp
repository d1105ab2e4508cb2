#include "npc/TilmalBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "npc/CardRivalBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnMarker.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kTilmalWispBundle = "objects/wispZova.anb";
constexpr const char* kTilmalChestBundle = "levels/tilesets/cardHouse/animatedTiles/chestTilmal.anb";
const tbVector3 kTilmalWispAt(-0.1f, -0.8f, 0.0f);
constexpr f32 kTilmalWispDepth = -1.0f;
constexpr f32 kTilmalChestSide = 1.9f, kTilmalChestDepth = 0.21f;
constexpr f32 kTilmalFlameReach = 3.4f;
constexpr f32 kTilmalChairHeight = 3.2f, kTilmalChairSide = 4.0f;
constexpr f32 kTilmalFlameFlight = 1.5f;
constexpr int32 kTilmalMaxLights = 30;
constexpr int32 kSfxRummage = 153, kSfxFlame = 154, kSfxSucked = 792;

gkEnvPlayer* TilmalKing() { return PlayerUtil::GetPlayerCount() > 0 ? PlayerUtil::GetPlayer(0) : nullptr; }

}  // namespace

TilmalBehavior::TilmalBehavior(const Context& context) : KingBehavior(context) {
    if (!m_npc) return;
    const f32 depth = m_anim ? m_anim->GetOffset().z : 0.0f;
    m_wisp = new tbAnimComponent(&passWorld);
    m_wisp->SetAnimResource(kTilmalWispBundle);
    m_wisp->PlaySequence("idle", -1, 1.0f, true);
    m_wisp->SetOffset(tbVector3(0.0f, 0.0f, kTilmalWispDepth));
    m_wisp->SetVisible(false);
    m_npc->AddComponent(m_wisp, true);
    m_chest = new tbAnimComponent(&passWorld);
    m_chest->SetAnimResource(kTilmalChestBundle);
    m_chest->PlaySequence("chestWispClosed", -1, 1.0f, true);
    m_chest->SetOffset(tbVector3(0.0f, 0.0f, depth + kTilmalChestDepth));
    m_chest->SetPosition(m_npc->GetPosition() + tbVector3(-kTilmalChestSide, 0.0f, depth + kTilmalChestDepth));
    m_chest->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    m_npc->AddComponent(m_chest, true);
    m_state.SetState(CardRivalBehavior::IsBattleWon(kBattle) ? kState_Beaten : kState_NotBeaten);
    m_state.Update(0.0f);
}

TilmalBehavior::~TilmalBehavior() = default;

void TilmalBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
}

tbVector3 TilmalBehavior::KingHands() const {
    gkEnvPlayer* king = TilmalKing();
    if (!king || !king->GetActor()) return m_npc->GetPosition();
    return king->GetActor()->GetPosition() + king->GetSpriteOffset();
}

void TilmalBehavior::PlaceWisp(const tbVector3& at, const tbVector3& scale) {
    if (!m_wisp) return;
    m_wisp->SetPosition(tbVector3(at.x, at.y, kTilmalWispDepth));
    m_wisp->SetScale(scale);
}

void TilmalBehavior::FixKingSeat() {
    gkEnvPlayer* king = TilmalKing();
    tbAnimComponent* sprite = king ? king->GetAnim() : nullptr;
    if (!m_replay || !sprite || !(sprite->IsPlaying("sit") || sprite->IsPlaying("sitIntro"))) return;
    king->PlayAnim("sitNoCards", -1, 1.0f, 0);
    if (king->GetActor()) king->GetActor()->Update(0.0f);
}

void TilmalBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_NotBeaten: Play("sitCards"); break;
        case kState_Beaten:
            Play("sitCards");
            if (m_chest) m_chest->PlaySequence("chestWispLifted", -1, 1.0f, true);
            SetKey(kReplayLine);
            break;
        case kState_Rummage:
            Play("rummage");
            if (m_chest) m_chest->PlaySequence("chestWispLifted", -1, 1.0f, true);
            PlaySound(kSfxRummage);
            break;
        case kState_HoldFlame:
            Play("holdFlame");
            m_from = m_npc->GetPosition() + kTilmalWispAt;
            PlaceWisp(m_from, tbVector3(1.0f, 1.0f, 1.0f));
            if (m_wisp) m_wisp->SetVisible(true);
            m_tweenX.Start(kTweenCurve_InQuad, kTilmalFlameFlight);
            m_tweenY.Start(kTweenCurve_InOutQuad, kTilmalFlameFlight);
            break;
        case kState_FlameSucked:
            if (m_wisp) {
                m_wisp->PlaySequence("sucked", 1, 1.0f, true);
                m_wisp->SetVisible(true);
            }
            PlaceWisp(KingHands(), tbVector3(-1.0f, 1.0f, 1.0f));
            break;
        case kState_ClosingTalk:
            if (!m_replay) StartLine(kWinLine);
            m_shiverTimer = 0.3f;
            if (m_npcComponent) m_npcComponent->m_endTalkReleasesInput = true;
            break;
        default: break;
    }
}

void TilmalBehavior::UpdateNotBeaten(gkEnvPlayer* king) {
    if (IsTrigger("TriggerTilmalRummage") && !m_rummagePending) {
        m_replay = false;
        if (king) king->PlayAnim("sitNoCards", -1, 1.0f, 0);
        TakeControl();
        if (m_npcComponent) m_npcComponent->m_endTalkReleasesInput = false;
        m_rummagePending = true;
    }
    if (m_rummagePending && IsDialogueFinished()) {
        m_rummagePending = false;
        m_state.SetState(kState_Rummage);
    }
}

void TilmalBehavior::UpdateBeaten(gkEnvPlayer* king) {
    if (IsTrigger("TriggerTilmalRummage2")) {
        PlaceWisp(m_npc->GetPosition() + kTilmalWispAt, tbVector3(1.0f, 1.0f, 1.0f));
        if (m_wisp) {
            m_wisp->PlaySequence("idle", -1, 1.0f, true);
            m_wisp->SetVisible(true);
        }
        DialogueManager::GetInstance().ClearCurrentEntry();
        m_replay = true;
        const tbActor* kingActor = king ? king->GetActor() : nullptr;
        const tbSpawnMarker* best =
            kingActor ? FindNearestMarker("chair", kingActor->GetPosition(), kTilmalChairHeight, false) : nullptr;
        if (best) {
            const f32 facing = best->m_parameters.x < 0.0f ? -1.0f : 1.0f;
            WalkKing(best->m_position, best->m_position + tbVector3(kTilmalChairSide * facing, 0.0f, 0.0f));
        } else {
            tbLog("TilmalBehavior: no \"chair\" marker near the king; he stays where he is\n");
        }
        m_state.SetState(kState_Rummage);
    }
}

void TilmalBehavior::UpdateHoldFlame(const f32 dt, const f32 t) {
    FixKingSeat();
    m_to = KingHands() - tbVector3(kTilmalFlameReach, 0.0f, 0.0f);
    TakeControl();
    if (t > 0.5f) {
        m_tweenX.Update(dt);
        m_tweenY.Update(dt);
        PlaceWisp(tbVector3(m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value,
                            m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, 0.0f),
                  tbVector3(1.0f, 1.0f, 1.0f));
    }
    if (m_state.PassedTime(2.0f)) {
        PlaySound(kSfxFlame);
        PlayerUtil::PlayAnimAllActive("flameIdle", -1, 1.0f, 0);
    }
    if (t > 3.0f) m_state.SetState(kState_FlameSucked);
}

void TilmalBehavior::UpdateFlameSucked(gkEnvPlayer* king, const f32 t) {
    TakeControl();
    if (m_state.PassedTime(0.3f)) {
        if (king) king->PlayAnim("flameSucked", 1, 1.0f, 0);
        Play("sitCards");
    }
    if (m_wisp && m_wisp->IsVisible() && m_wisp->GetLoopsRemaining() == 0) {
        m_wisp->SetVisible(false);
        PlaySound(kSfxSucked);
    }
    gkEnv* level = Level();
    if (level && m_state.PassedTime(1.1f)) {
        level->SetOverlayState(true, true);
    } else if (level && t > 1.1f) {
        level->SetOverlayState(true, false);
    }
    if (m_state.PassedTime(1.3f) && m_env) {
        tbActor* lights[kTilmalMaxLights];
        const uint32 found = m_env->FindActorsByType(kTilmalMaxLights, lights, kLightTypeKey);
        for (uint32 i = 0; i < found; ++i) lights[i]->SetFlag(tbActor::kFlag_DestroyPending);
    }
    if (t > 2.0f) {
        if (auto* zova = dynamic_cast<DoroDoduzu*>(king ? king->GetActor() : nullptr)) {
            zova->SetHoldsFlame(true);
            zova->Update(0.0f);
        }
        Play("sitUpNoCards", 1);
        m_state.SetState(kState_ClosingTalk);
    }
}

void TilmalBehavior::UpdateClosingTalk(gkEnvPlayer* king, const f32 dt) {
    if (gkEnv* level = Level()) level->SetOverlayState(true, false);
    TakeControl();
    const bool sittingUp = IsPlaying("sitUpNoCards") && !AnimFinished();
    if (!sittingUp) {
        m_shiverTimer -= dt;
        if (m_shiverTimer <= 0.0f) {
            m_shiverTimer = tbRandom::Range(0.5f, 0.9f);
            if (auto* player = dynamic_cast<Player*>(king ? king->GetActor() : nullptr)) player->StartHitStop(0.3f);
        }
    }
    if (IsDialogueFinished() && !sittingUp) {
        GiveControl();
        DialogueManager::GetInstance().ClearCurrentEntry();
        m_state.SetState(kState_Beaten);
    }
}

void TilmalBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    gkEnvPlayer* king = TilmalKing();
    switch (m_state.GetState()) {
        case kState_NotBeaten: UpdateNotBeaten(king); break;
        case kState_Beaten: UpdateBeaten(king); break;
        case kState_Rummage:
            FixKingSeat();
            TakeControl();
            if (t > 0.8f) m_state.SetState(kState_HoldFlame);
            break;
        case kState_HoldFlame: UpdateHoldFlame(dt, t); break;
        case kState_FlameSucked: UpdateFlameSucked(king, t); break;
        case kState_ClosingTalk: UpdateClosingTalk(king, dt); break;
        default: break;
    }
}
