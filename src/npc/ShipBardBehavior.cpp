#include "npc/ShipBardBehavior.h"

#include <algorithm>
#include <bitset>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/MusicNoteEffect.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/SongScrollFall.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kBardSongLines[ShipBardBehavior::kSongCount] = {
    "bardSong_plains_01",       "bardSong_ossuary_01",       "bardSong_vuvavaruv_01", "bardSong_blastworks_01",
    "bardSong_brassnarwhal_01", "bardSong_cindercitadel_01", "bardSong_vevavuzu_01",  "bardSong_derelictfrigate_01",
    "bardSong_clockwork_01",    "bardSong_skygalleon_01",    "bardSong_hawfel_01",    "bardSong_tower_01",
};
constexpr const char* kBardMusic[] = {"music1", "music2", "music3", "music4"};
constexpr f32 kBardChairZ = 1.9f;
constexpr f32 kBardNoteGap = 16.0f / 60.0f, kBardPhraseGap = 64.0f / 60.0f;
constexpr int32 kBardScrolls = 10;
constexpr uint32 kBardMedalBitHub = 1u << 0;
constexpr uint32 kBardPricedCoins = 25;

}  // namespace

ShipBardBehavior::ShipBardBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (m_npc) m_home = m_npc->GetPosition();
    m_variant = int32(tbRandom::Next() % 2u);
    if ((g_saveSlot.uHubFlags & kBardMedalBitHub) == 0) m_chairFollowsNpc = false;
    if (m_npc) {
        m_chairAnim = new tbAnimComponent(&passWorld);
        m_chairAnim->SetAnimResource("levels/tilesets/shipHub/animatedTiles/warRoomChair.anb");
        m_chairAnim->PlaySequence("chair", -1, 1.0f, true);
        m_chairAnim->SetOffset(tbVector3(0.0f, 0.0f, kBardChairZ));
        m_chairAnim->SetPosition(m_npc->GetPosition() + tbVector3(0.0f, 0.0f, kBardChairZ));
        if (m_variant == 0) {
            m_chairAnim->PlaySequence("warRoom1Chair", -1, 1.0f, true);
            m_chairAnim->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
        } else {
            m_chairAnim->PlaySequence("chair", -1, 1.0f, true);
            m_chairAnim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        }
        m_npc->AddComponent(m_chairAnim, true);
    }
    if (tbGameFlow::GetState() == kGameState_EndingFlyBy) {
        m_state.SetState(kState_ScrollChase);
        if (m_npc) m_npc->SetCullMode(0);
    } else if (IsUnderAttack()) {
        m_state.SetState(kState_Panic);
    } else if (AirshipHubScene::s_instance && AirshipHubScene::IsNotSettled()) {
        m_state.SetState(kState_Wait);
    } else {
        m_state.SetState(kState_Seated);
    }
}

ShipBardBehavior::~ShipBardBehavior() = default;

// --- Medals and songs ---------------------------------------------------------------------------

uint32 ShipBardBehavior::CountCollected() {
    uint32 count = 0;
    for (uint32 word : g_saveSlot.rStageCollectables) count += uint32(std::bitset<32>(word).count());
    return count;
}

ShipBardBehavior::Price ShipBardBehavior::PriceFor(uint32 collected, uint32 turnedIn) {
    const int32 tens = int32(collected / 10);
    const int32 paidTens = int32(turnedIn / 10);
    if (paidTens >= tens && collected < kAllMedals)
        return {"bardCoinUnder_01", int32(std::min(turnedIn + 10, kAllMedals))};
    return {"bardCoinOver_01", (tens - paidTens) * kPricePerTen + (collected >= kAllMedals ? kPricePerTen : 0)};
}

const char* ShipBardBehavior::GetSongLine(int32 index) {
    return index >= 0 && index < kSongCount ? kBardSongLines[index] : nullptr;
}

const char* ShipBardBehavior::NextSongLine() {
    uint32& heard = g_saveSlot.uLumbenLinesHeard;
    if (heard < uint32(kSongCount)) return kBardSongLines[heard++];
    return kBardSongLines[tbRandom::Next() % uint32(kSongCount)];
}

void ShipBardBehavior::ShowWarRoomPose() {
    if (m_anim) m_anim->PlaySequence(m_variant == 0 ? "warRoom1" : "warRoom3", -1, 1.0f, true);
    if (m_chairAnim) m_chairAnim->PlaySequence(m_variant == 0 ? "warRoom1Chair" : "chair", -1, 1.0f, true);
    m_chairShown = true;
    if (IsUnderAttack() && m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
}

void ShipBardBehavior::RefreshMedalLine() {
    if ((g_saveSlot.uDialogueFlags & kDialogue_BardMedals) == 0) {
        SetKey("bardCoinInitial_01");
        if (m_anim) m_anim->PlaySequence("celebrate", -1, 1.0f, true);
        if (m_chairAnim) m_chairAnim->PlaySequence("chair", -1, 1.0f, true);
        return;
    }
    if (m_anim && (m_anim->IsPlaying("celebrate") || m_anim->IsPlaying("idle"))) ShowWarRoomPose();
    const uint32 turnedIn = g_saveSlot.uCoinCollectablesTurnedIn;
    const uint32 collected = CountCollected();
    if (turnedIn < kAllMedals) {
        const tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
        const bool unpaid = turnedIn / 10 < (collected / 10 * 10) / 10 || collected > kAllMedals - 1;
        if (unpaid && point && point->GetKeptValue(1) == 0.0f) {
            if (m_anim) m_anim->PlaySequence("celebrate", -1, 1.0f, true);
            if (m_chairAnim) m_chairAnim->PlaySequence("chair", -1, 1.0f, true);
        }
        SetKey("bardCoinCheck_01");
    } else {
        SetKey("bardCoinAllCollected_03");
        g_sessionManager.GetLevelState().m_chestWord = 0;
    }
}

// --- Frame --------------------------------------------------------------------------------------

void ShipBardBehavior::Update(float dt) {
    m_state.Update(dt);
    if (m_chairAnim) m_chairAnim->SetVisible(m_chairShown && (!m_chairFollowsNpc || (m_anim && m_anim->IsVisible())));
    m_sound.Update(dt);
}

void ShipBardBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Seated:
            RegisterListener();
            ShowWarRoomPose();
            RefreshMedalLine();
            break;
        case kState_Wait: ShowWarRoomPose(); break;
        case kState_Panic:
            StartPanic(kPanic_BardAttack, true);
            if (m_npcComponent) m_npcComponent->m_faceInsteadOfApproach = true;
            break;
        case kState_ScrollChase:
            m_panicTimer = 0.0f;
            if (m_npc) m_home = m_npc->GetPosition();
            if (m_anim) m_anim->PlaySequence("runSongScroll", -1, 1.0f, true);
            break;
        case kState_Walk:
            if (m_npc) m_npc->FaceLeft();
            break;
        case kState_Trip:
            if (m_anim) m_anim->PlaySequence("trip", -1, 1.0f, true);
            break;
        case kState_Land:
            if (m_anim) m_anim->PlaySequence("tripLand", 1, 1.0f, true);
            SpawnSongScrolls();
            break;
        case kState_Kneel:
            if (m_anim) m_anim->PlaySequence("kneel", 1, 1.0f, true);
            if (m_npc) m_npc->SetCullMode(4);
            break;
        default: break;
    }
    if (m_anim) m_anim->Update(0.0f);
}

void ShipBardBehavior::Walk(f32 speed, f32 dt) {
    if (m_npc) m_npc->Translate(tbVector3(m_npc->ApplyFacing(speed * dt), 0.0f, 0.0f));
}

void ShipBardBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Seated: UpdateSeated(dt); break;
        case kState_Wait:
            if (!AirshipHubScene::s_instance || !AirshipHubScene::IsNotSettled()) m_state.SetState(kState_Seated);
            break;
        case kState_Panic:
            StepPanic(kPanic_BardAttack, dt);
            if (PanicOver()) {
                if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_state.SetState(kState_Seated);
            }
            break;
        case kState_ScrollChase: StepPanic(kPanic_BardScrolls, dt); break;
        case kState_Walk:
            Walk(10.0f, dt);
            if (time >= 1.5f) m_state.SetState(kState_Trip);
            break;
        case kState_Trip:
            Walk(4.0f, dt);
            if (time >= 0.4f) m_state.SetState(kState_Land);
            break;
        case kState_Land:
            if (time < 1.0f) Walk(2.0f, dt);
            if (m_anim && m_anim->GetLoopsRemaining() == 0) m_state.SetState(kState_Kneel);
            break;
        case kState_Kneel:
            if (time > 2.5f) {
                if (m_anim && !m_anim->IsPlaying("walk")) {
                    if (m_npc) m_npc->FaceRight();
                    m_anim->PlaySequence("walk", -1, 1.0f, true);
                }
                Walk(7.0f, dt);
            } else if (m_anim && m_anim->IsPlaying("kneel") && m_anim->GetLoopsRemaining() == 0) {
                m_anim->PlaySequence("reach", -1, 1.0f, true);
            }
            break;
        default: break;
    }
}

void ShipBardBehavior::EndBow() {
    ShowWarRoomPose();
    RefreshMedalLine();
    m_bowing = false;
}

void ShipBardBehavior::UpdateSeated(f32 dt) {
    const bool talking = m_npcComponent && m_npcComponent->m_talking;
    const bool talkStarts = talking && !m_wasTalking;
    const bool talkEnded = TalkEnded();
    // The surprised bow.
    if (talking) m_bowDelay = 0.0f;
    if (m_bowDelay > 0.0f) {
        m_bowDelay -= dt;
        if (m_bowDelay <= 0.0f) {
            if (m_anim) m_anim->PlaySequence("surprisedBowIntro", 1, 1.0f, true);
            m_bowing = true;
        }
    }
    if (m_bowing && m_anim) {
        if (m_anim->IsPlaying("surprisedBowIntro")) {
            if (talking)
                EndBow();
            else if (m_anim->GetLoopsRemaining() == 0)
                m_anim->PlaySequence("surprisedBow", 3, 1.0f, true);
        } else if (m_anim->IsPlaying("surprisedBow") && (talking || talkEnded)) {
            EndBow();
        }
    }
    // The talk.
    if (talkStarts) {
        if (tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr) point->SetKeptValue(1, 1.0f);
        if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
    }
    if (talkEnded) {
        if ((g_saveSlot.uDialogueFlags & kDialogue_BardMedals) == 0) {
            g_saveSlot.uDialogueFlags |= kDialogue_BardMedals;
            g_saveManager.Save(true);
        }
        RefreshMedalLine();
        if (m_playingMusic) {
            m_playingMusic = false;
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
        }
        if (m_savePending) {
            g_saveManager.Save(true);
            m_savePending = false;
        }
    }
    if (m_playingMusic) {
        m_noteTimer -= dt;
        if (m_noteTimer <= 0.0f) EmitNote();
    }
}

void ShipBardBehavior::EmitNote() {
    if (!m_npc || !m_anim || !m_env) return;
    tbVector3 p = m_anim->GetNodePosition("note_point");
    tbVector3 d(m_npc->ApplyFacing(-1.0f), 1.0f, 0.0f);
    if (tbActor* player = FirstPlayer()) {
        if (m_npc->GetPosition().x < player->GetPosition().x) {
            d.x = -1.0f;
            p.x = -1.0f;
        } else {
            d.x = 1.0f;
        }
    } else if (m_anim->IsPlaying("music2")) {
        d.x = -d.x;
    }
    m_env->AddActor(new MusicNoteEffect(m_env, m_npc->GetPosition() + p, d, false, kNoteStyle));
    const bool phraseEnds = (m_noteCount & 3u) == 3u;
    ++m_noteCount;
    m_noteTimer = phraseEnds ? kBardPhraseGap : kBardNoteGap;
}

void ShipBardBehavior::OnEvent(int32 code) {
    if (!CurrentTrigger()) return;
    const uint32 turnedIn = g_saveSlot.uCoinCollectablesTurnedIn;
    const uint32 collected = CountCollected();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (code == NPCComponent::kEvent_DialogueEnded) {
        if (IsTrigger("TriggerMeritCheck")) {
            const Price price = PriceFor(collected, turnedIn);
            g_sessionManager.GetLevelState().m_chestWord = price.word;
            if (m_npcComponent) m_npcComponent->StartDialogue(price.key, true);
            return;
        }
        if (IsTrigger("TriggerMeritPay") && (collected < kAllMedals || turnedIn > kAllMedals - 1)) {
            if (m_npcComponent) m_npcComponent->StartDialogue(NextSongLine(), true);
            if (m_anim) m_anim->PlaySequence(kBardMusic[tbRandom::Next() % 4u], -1, 1.0f, true);
            m_noteTimer = 0.0f;
            m_playingMusic = true;
            if (collected < kAllMedals) m_savePending = true;
            dialogue.ClearCurrentEntry();
        }
        return;
    }
    if (code == NPCComponent::kEvent_TriggerBegin && IsTrigger("TriggerMeritPay") && collected >= kAllMedals &&
        turnedIn <= kAllMedals - 1) {
        if (m_npcComponent) {
            m_npcComponent->StartDialogue("bardCoinAllCollected_01", true);
            m_npcComponent->PayCoinReward();
        }
        if (tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr) {
            const int32 statue = layers->GetLayerIndex("PF_BG0_STATUE_MERIT");
            if (statue >= 0) {
                layers->SetLayerVisible(statue, true);
                layers->SetLayerFlag(statue, 1);
            }
        }
        if (m_anim) m_anim->PlaySequence("celebrate", -1, 1.0f, true);
        if (g_saveSlot.uCoinCollectables > kBardPricedCoins - 1) g_saveSlot.uCoinCollectables -= kBardPricedCoins;
        g_saveSlot.uCoinCollectablesTurnedIn = kAllMedals;
        m_savePending = true;
        dialogue.ClearCurrentEntry();
    }
}

void ShipBardBehavior::SpawnSongScrolls() {
    if (!m_env || !m_npc) return;
    for (int32 i = 0; i < kBardScrolls; ++i) {
        const f32 f1 = tbRandom::Unit(), f2 = tbRandom::Unit(), f3 = tbRandom::Unit(), f4 = tbRandom::Unit(),
                  f5 = tbRandom::Unit();
        const tbVector3 start = m_npc->GetPosition() + tbVector3(f2 - 0.5f - 2.0f, f1 - 0.5f, 0.0f);
        const tbVector3 offset(-0.8f * f32(i), f5 * 5.0f - 2.5f + 5.0f, 0.0f);
        m_env->AddActor(new SongScrollFall(m_env, start, offset, 0.4f + 0.4f * f4, 5.0f * f3 - 8.0f));
    }
}
