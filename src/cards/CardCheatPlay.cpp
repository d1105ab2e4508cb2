#include "cards/CardCheatPlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "cards/CardBossPowerPlate.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardMatchFlow.h"
#include "cards/CardRoundPlate.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "render/tbRenderObject.h"
#include "system/tbAchievements.h"
#include "world/tbGameCamera.h"

namespace {

using M = CardGameManager;

constexpr f32 kCardCheatPi = 3.14159265f;
constexpr f32 kFlightDepthLift = 0.8f;
constexpr f32 kFlightLeft = 6.8f;
constexpr f32 kFlightTime = 0.8f;
constexpr f32 kFlightDepth = -12.0f;
constexpr f32 kSparkTime = 0.8f;
constexpr f32 kSwirlTime = 1.6f;
constexpr f32 kCheatVanishTime = 1.3f;
constexpr f32 kEffectTime = 1.75f;
constexpr f32 kPlateAwayTime = 1.25f;
constexpr f32 kPieceSpread = 1.6f;
constexpr f32 kSwirlSpeed = 30.0f;
const tbVector3 kBurstOffset(0.8f, 0.0f, 0.0f);
constexpr uint32 kSwirlColour = 0xFFFFFFFFu;

// The gems' flight in state 14.
constexpr f32 kGemStep = 0.4f;
constexpr f32 kGemRiseHeight = 6.4f;
constexpr f32 kGemMoveTime = 0.5f;
constexpr f32 kGemLandBase = 1.5f;
constexpr f32 kGemLandTurned = 2.0f;
constexpr f32 kGemShake = 5.0f;
constexpr f32 kTurnWaitBase = 0.7f;
constexpr f32 kTurnedCardTime = 0.3f;
constexpr f32 kGemFlipEmpty = 2.75f;
constexpr f32 kGemFlipTurned = 4.5f;
// The hand cards of state 15.
constexpr f32 kHandCardStep = 0.3f;
constexpr f32 kTransmuteHandTail = 2.0f;
constexpr const char* kBumkelCard = "bumkel";

constexpr int32 kMaxExtraHand = 3;
constexpr int32 kAllDonationBits = 7;

// Sound events.
constexpr int32 kSound_CheatPlayed = 784;
constexpr int32 kSound_CheatSwirl = 792;
constexpr int32 kSound_CheatSwirlB = 320;
constexpr int32 kSound_CheatGone = 794;
constexpr int32 kSound_CheatEffect = 823;
constexpr int32 kSound_TurnOver = 707;
constexpr int32 kSound_CheatGemLands = 193;

enum GemStage : int32 { kGem_Waiting = 0, kGem_Rising = 1, kGem_Up = 2, kGem_Falling = 3, kGem_Landed = 4 };

}  // namespace

int32 CardCheatPlay::PlateKind(int32 cheatCardId) {
    if (cheatCardId == kBumkelTransmute) return 6;
    if (cheatCardId == kAllGemsFlip) return 7;
    return 8;
}

f32 CardCheatPlay::GemFlipDuration(int32 gems, int32 turned) {
    if (turned <= 0) return f32(gems) * kGemStep + kGemFlipEmpty;
    return f32(turned) * kTurnedCardTime + kGemFlipTurned + f32(gems - 1) * kGemStep;
}

f32 CardCheatPlay::TransmuteHandDuration(int32 cards) {
    return cards <= 0 ? kPlateAwayTime : f32(cards) * kHandCardStep + kTransmuteHandTail;
}

void CardCheatPlay::Enter() {
    switch (m.m_stateMachine.GetState()) {
        case M::kMatchStateCheatCard: EnterCheatCard(); break;
        case M::kMatchStateGemFlip: EnterGemFlip(); break;
        case M::kMatchStateTransmuteHand: EnterTransmuteHand(); break;
        default: break;
    }
}

void CardCheatPlay::Update() {
    tbStateComponent& sm = m.m_stateMachine;
    switch (sm.GetState()) {
        case M::kMatchStateCheatCard: UpdateCheatCard(); break;
        case M::kMatchStateExtraMoves:
            if (sm.PassedTime(kPlateAwayTime) && m.m_bossPowerPlate) m.m_bossPowerPlate->SendAway();
            if (sm.PassedTime(kEffectTime)) FinishEffect();
            break;
        case M::kMatchStateGemFlip: UpdateGemFlip(); break;
        case M::kMatchStateTransmuteHand: UpdateTransmuteHand(); break;
        default: break;
    }
}

void CardCheatPlay::Exit() {
    if (m.m_cheatCardInUse) {
        CardGameCard* card = m.m_cheatCardInUse;
        m.m_cheatCardInUse = nullptr;
        m.DeleteCard(card);
    }
    for (int32 i = 0; i < m.m_gemSlotCount; ++i) {
        tbAnimComponent* gem = m.m_gems[i].object;
        if (gem && gem->IsPlaying("tableGemFlash") && gem->HasSequence("tableGem"))
            gem->PlaySequence("tableGem", -1, 1.0f, true);
        if (gem && m.m_cheatGemStage[i] != kGem_Landed && m.m_cheatGemShadows[i]) gem->SetPosition(m.m_cheatGemFrom[i]);
        m.DeleteAnim(m.m_cheatGemShadows[i]);
    }
    for (CardGameCard*& card : m.m_cheatTargets) card = nullptr;
    if (!m.IsCheatCardRunning()) m.DeletePowerPlate();
}

void CardCheatPlay::FinishEffect() {
    m.PlaySound(kSound_TurnOver);
    m.EndTurn(false);
}

// ---- state 12: the card is played ----------------------------------------------------------------

void CardCheatPlay::EnterCheatCard() {
    CardMatchFlow::ParkCursor(m);
    m.PlaySound(kSound_CheatPlayed);
    if (m.m_roundPlate) m.m_roundPlate->HurryRound();
    m.m_cheatEffectAngle = 0.0f;
    const int32 held = m.CountCheatCards();
    const int32 slot = m.m_cheatCursor;
    CardGameCard* card = slot >= 0 && slot < M::kCheatSlots ? m.m_cheatCards[0][slot] : nullptr;
    m.m_cheatCardInUse = card;
    if (!card) {
        tbLog("CardCheatPlay: no cheat card under the cursor; the turn goes on\n");
        m.m_stateMachine.SetState(M::kMatchStateChooseCard);
        return;
    }
    // The card is used up at once, whatever happens later in the match.
    const int32 deckSlot = card->GetBlock().placementValue;
    if (deckSlot >= 0 && deckSlot < 3) g_saveSlot.rCardsCheat[deckSlot] = 0;
    g_sessionManager.GetLevelState().m_cheatCardPlayed = true;
    for (int32 i = slot; i + 1 < M::kCheatSlots; ++i) m.m_cheatCards[0][i] = m.m_cheatCards[0][i + 1];
    for (int32 i = std::max(held - 1, 0); i < M::kCheatSlots; ++i) m.m_cheatCards[0][i] = nullptr;
    m.m_cheatCursor = -1;

    m.m_cheatCardId = card->GetCardId();
    m.MakePowerPlate(PlateKind(m.m_cheatCardId));
    const tbVector3 at = card->GetPosition();
    m.m_cheatFlightFrom = tbVector3(at.x, at.y, at.z - kFlightDepthLift);
    const tbVector3 camera = m.m_gameCamera ? m.m_gameCamera->GetPosition() : tbVector3();
    m.m_cheatFlightTo = tbVector3(camera.x - kFlightLeft, camera.y, m.m_cheatFlightFrom.z);
    m.m_cheatFlightTween.Start(kTweenCurve_OutQuad, kFlightTime);
}

void CardCheatPlay::UpdateCheatCard() {
    tbStateComponent& sm = m.m_stateMachine;
    const f32 t = sm.GetTimeInState();
    const f32 dt = m.m_frameTime;
    CardMatchFlow::ParkCursor(m);
    g_saveSlot.uDonation |= DonationBit(m.m_cheatCardId);
    if ((g_saveSlot.uDonation & kAllDonationBits) == kAllDonationBits && tbAchievements::Exists())
        tbAchievements::GetInstance()->Unlock(kCheatAchievement, 0.0f, false);

    CardGameCard* card = m.m_cheatCardInUse;
    if (card && !m.m_cheatFlightTween.IsDone()) {
        m.m_cheatFlightTween.Update(dt);
        const tbVector3 at =
            m.m_cheatFlightFrom + (m.m_cheatFlightTo - m.m_cheatFlightFrom) * m.m_cheatFlightTween.m_value;
        card->SetPosition(at.x, at.y, at.z);
        card->SetDepth(kFlightDepth);
    }
    const tbVector3 place = card ? card->GetPosition() : m.m_cheatFlightTo;
    if (sm.PassedTime(kSparkTime)) {
        m.PlaySound(kSound_CheatSwirl);
        m.PlaySound(kSound_CheatSwirlB);
    }
    if (sm.PassedTime(kSwirlTime)) m.PlaySound(kSound_CheatGone);
    if (t < kSparkTime) {
        for (int32 k = 0; k < 4; ++k) {
            const tbVector3 offset((k % 2) ? kPieceSpread : -kPieceSpread, (k / 2) ? kPieceSpread : -kPieceSpread,
                                   0.0f);
            DebrisEffect::SpawnRandomPiece(&m.m_boardEnv, place + offset, -1.0f);
        }
    } else if (t < kSwirlTime) {
        m.m_cheatEffectAngle += kSwirlSpeed * dt;
        for (int32 k = 0; k < 4; ++k) {
            DebrisEffect::SpawnDirectedPiece(&m.m_boardEnv, place, kPieceSpread,
                                             m.m_cheatEffectAngle + kCardCheatPi + f32(k) * kCardCheatPi * 0.5f,
                                             kSwirlColour, 0.0f, 0.0f);
        }
    }
    if (sm.PassedTime(kCheatVanishTime) && card) {
        card->GetStateComponent().SetState(CardGameCard::kState_CheatVanish);
        // The card leaves by itself now; the match deletes it once it has gone.
        m.m_cheatCardInUse = nullptr;
    }
    if (!sm.PassedTime(kEffectTime)) return;
    m.PlaySound(kSound_CheatEffect);
    DebrisEffect::SpawnBurst(&m.m_boardEnv, m.m_cheatFlightTo + kBurstOffset);
    switch (m.m_cheatCardId) {
        case kAllGemsFlip: sm.SetState(M::kMatchStateGemFlip); break;
        case kBumkelTransmute: sm.SetState(M::kMatchStateTransmuteHand); break;
        default: {
            int32 hand = 0;
            for (const CardGameCard* held : m.m_hands[m.m_currentPlayer]) hand += held ? 1 : 0;
            m.m_extraMoves = m.m_extraMovesGranted = std::min(hand, kMaxExtraHand) + 1;
            m.m_coinFrom = m.m_coin ? m.m_coin->GetPosition() : tbVector3();
            m.m_coinTo = M::CardHandToWorld(1, m.m_currentPlayer, 4);
            m.m_coinTween.Start(kTweenCurve_OutSine, 0.7f);
            sm.SetState(M::kMatchStateExtraMoves);
            break;
        }
    }
}

// ---- state 14: the gems turn the other side's cards over ---------------------------------------------

void CardCheatPlay::EnterGemFlip() {
    m.m_cheatEffectTime = 0.0f;
    const int32 n = m.m_gemSlotCount;
    // The gems in board order: k is each gem's place in it.
    std::vector<int32> order;
    for (int32 i = 0; i < n; ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [this](int32 a, int32 b) {
        return m.m_gems[a].y * kCardBoardSize + m.m_gems[a].x < m.m_gems[b].y * kCardBoardSize + m.m_gems[b].x;
    });
    const int32 other = 1 - m.m_currentPlayer;
    int32 turned = 0;
    for (int32 k = 0; k < n; ++k) {
        const int32 g = order[size_t(k)];
        M::GemSlot& gem = m.m_gems[g];
        CardGameCard* card = gem.x >= 0 ? m.GetCell(gem.x, gem.y) : nullptr;
        const bool turns = card && !card->IsRock() && card->GetBlock().owner == other;
        if (turns) {
            card->m_pScreen = &m.m_boardEnv;
            card->m_waitTime = f32(n - 1) * kGemStep + kTurnWaitBase + f32(n - k) * kGemStep;
            card->GetStateComponent().SetState(CardGameCard::kState_TurnOverWait);
            ++turned;
        }
        m.m_cheatGemStage[g] = kGem_Waiting;
        m.m_cheatGemRise[g] = f32(k) * kGemStep;
        m.m_cheatGemLand[g] = kGemLandBase + f32(n - k) * kGemStep + (turns ? kGemLandTurned : 0.0f);
        if (!gem.object) continue;
        const tbVector3 cell = gem.object->GetPosition();
        m.m_cheatGemFrom[g] = cell;
        m.m_cheatGemTo[g] = tbVector3(cell.x, cell.y + kGemRiseHeight, cell.z + (cell.y - 20.0f) * 0.1f);
        const bool committed = m.m_boardSnapshot[gem.x + kCardBoardSize * gem.y] != nullptr;
        m.DeleteAnim(m.m_cheatGemShadows[g]);
        tbAnimComponent* shadow = m.MakeAnim("effects/shadowCircle.anb", nullptr, cell + tbVector3(0.0f, 0.0f, 0.3f),
                                             committed ? 8.0f : 10.0f);
        if (shadow->HasSequence("shadowDecay")) shadow->PlaySequence("shadowDecay", 1, 1.0f, true);
        m.m_cheatGemShadows[g] = shadow;
        if (gem.object->HasSequence("tableGemFlash")) gem.object->PlaySequence("tableGemFlash", -1, 1.0f, true);
    }
    m.m_cheatEffectTime = f32(turned) * kTurnedCardTime;
}

void CardCheatPlay::UpdateGemFlip() {
    tbStateComponent& sm = m.m_stateMachine;
    const f32 t = sm.GetTimeInState();
    const f32 dt = m.m_frameTime;
    for (int32 g = 0; g < m.m_gemSlotCount; ++g) {
        tbAnimComponent* gem = m.m_gems[g].object;
        int32& stage = m.m_cheatGemStage[g];
        tbTween& tween = m.m_cheatGemTween[g];
        if (stage == kGem_Waiting && t >= m.m_cheatGemRise[g]) {
            stage = kGem_Rising;
            tween.Start(kTweenCurve_OutQuad, kGemMoveTime);
        }
        if (stage == kGem_Rising && tween.IsDone()) stage = kGem_Up;
        if ((stage == kGem_Rising || stage == kGem_Up) && t >= m.m_cheatGemLand[g]) {
            stage = kGem_Falling;
            tween.Start(kTweenCurve_InQuad, kGemMoveTime);
            if (tbAnimComponent* shadow = m.m_cheatGemShadows[g]) {
                if (shadow->HasSequence("shadowGrow")) shadow->PlaySequence("shadowGrow", 1, 1.0f, true);
            }
        }
        if (stage == kGem_Rising || stage == kGem_Falling) {
            tween.Update(dt);
            const f32 v = stage == kGem_Rising ? tween.m_value : 1.0f - tween.m_value;
            if (gem) gem->SetPosition(m.m_cheatGemFrom[g] + (m.m_cheatGemTo[g] - m.m_cheatGemFrom[g]) * v);
        }
        if (stage == kGem_Falling && tween.IsDone()) {
            stage = kGem_Landed;
            m.DeleteAnim(m.m_cheatGemShadows[g]);
            if (gem) {
                gem->SetPosition(m.m_cheatGemFrom[g]);
                if (gem->HasSequence("tableGem")) gem->PlaySequence("tableGem", -1, 1.0f, true);
            }
            m.Shake(kGemShake, 0.2f);
            m.PlaySound(kSound_CheatGemLands);
        }
    }
    if (sm.PassedTime(kPlateAwayTime) && m.m_bossPowerPlate) m.m_bossPowerPlate->SendAway();
    const int32 turned = m.m_cheatEffectTime > 0.0f ? int32(std::lround(m.m_cheatEffectTime / kTurnedCardTime)) : 0;
    if (t >= GemFlipDuration(m.m_gemSlotCount, turned) && !sm.IsStatePending()) FinishEffect();
}

// ---- state 15: the other hand turns into bumkels -------------------------------------------------------

void CardCheatPlay::EnterTransmuteHand() {
    const int32 other = 1 - m.m_currentPlayer;
    int32 k = 0;
    for (int32 slot = 0; slot < M::kHandSlots; ++slot) {
        CardGameCard* card = m.m_hands[other][slot];
        m.m_cheatTargets[slot] = card;
        if (!card) continue;
        card->m_pScreen = &m.m_boardEnv;
        card->m_waitTime = f32(k) * kHandCardStep;
        card->m_scarabStart = m.m_cheatFlightTo;
        card->GetStateComponent().SetState(CardGameCard::kState_ScarabWait);
        ++k;
    }
    m.m_cheatEffectTime = f32(k) * kHandCardStep;
}

void CardCheatPlay::UpdateTransmuteHand() {
    tbStateComponent& sm = m.m_stateMachine;
    if (sm.PassedTime(kPlateAwayTime) && m.m_bossPowerPlate) m.m_bossPowerPlate->SendAway();
    const int32 bumkel = g_cardData.IsLoaded() ? g_cardData.FindCardIndex(kBumkelCard) : -1;
    const int32 other = 1 - m.m_currentPlayer;
    for (CardGameCard*& card : m.m_cheatTargets) {
        if (!card || card->GetState() != CardGameCard::kState_Transformed) continue;
        if (bumkel > 0) {
            m.ReplaceCard(card, bumkel, other);
        } else {
            static bool s_told = false;
            if (!s_told) tbLog("CardCheatPlay: the card data has no \"%s\"; the hand card stays\n", kBumkelCard);
            s_told = true;
            card->GetStateComponent().SetState(CardGameCard::kState_Resting);
        }
        card = nullptr;
    }
    const bool any = m.m_cheatEffectTime > 0.0f;
    const f32 duration = any ? m.m_cheatEffectTime + kTransmuteHandTail : kPlateAwayTime;
    if (sm.GetTimeInState() >= duration && !sm.IsStatePending()) FinishEffect();
}
