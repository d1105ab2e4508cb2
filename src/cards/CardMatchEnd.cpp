#include "cards/CardMatchEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "cards/CardCollectionRules.h"
#include "cards/CardCursor.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameEnv.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "cards/CardInfoPlate.h"
#include "cards/CardMatchFlow.h"
#include "cards/CardResults.h"
#include "cards/CardResultsPrompt.h"
#include "cards/CardTurnInput.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueTriggers.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/TextFormat.h"
#include "framework/gkEnv.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "menus/TextColorCycle.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "render/tbRenderPass.h"
#include "system/tbAchievements.h"
#include "text/tbTextComponent.h"

namespace {

using M = CardGameManager;

constexpr int32 kEndSound_WinA = 632;
constexpr int32 kEndSound_WinB = 837;
constexpr int32 kEndSound_LossA = 633;
constexpr int32 kEndSound_LossB = 307;
constexpr int32 kEndSound_Draw = 655;
constexpr int32 kEndSound_SweepA = 287;
constexpr int32 kEndSound_SweepB = 817;
constexpr int32 kEndSound_SweepFlash = 291;
constexpr int32 kEndSound_GemArrives = 289;
constexpr int32 kEndSound_SweepCheer = 713;
constexpr int32 kEndSound_Next = 707;
constexpr int32 kEndSound_Confirm = 78;
constexpr int32 kEndSound_ClearBoard = 359;
constexpr int32 kSoundSceneMatch = 2;

constexpr uint32 kBannerSide0 = 0xFFFF2040u;
constexpr uint32 kBannerSide1 = 0xFF2040FFu;
constexpr uint32 kSweepLight = 0xFF00FF00u;
constexpr int32 kAchievementWinBack = 99;
constexpr int32 kAchievementGemSweep = 104;
constexpr int32 kStatWins = 6;
constexpr int32 kStatLosses = 10;
constexpr int32 kStatDraws = 11;
constexpr int32 kStatSweeps = 12;
constexpr f32 kSweepY = -3.2f;
constexpr f32 kClearCellStep = 0.05f;
constexpr f32 kGemFlyTime = 0.2f;
constexpr f32 kGone = -10.0f;

/// Light colour channels moved toward white (up) or black by `v`.
uint32 FadeColour(uint32 colour, f32 v, bool toWhite) {
    uint32 out = 0xFF000000u;
    for (int32 shift = 0; shift <= 16; shift += 8) {
        const f32 c = f32((colour >> shift) & 0xFFu);
        const f32 faded = toWhite ? c + (255.0f - c) * v : c * (1.0f - v);
        out |= uint32(std::lround(std::clamp(faded, 0.0f, 255.0f))) << shift;
    }
    return out;
}

}  // namespace

// ---- shared pieces -------------------------------------------------------------------------------

void CardMatchEnd::StepFade(tbGameFlowTransitionFade*& fade, f32 dt) {
    if (!fade) return;
    fade->Update(dt);
    if (!fade->IsDone()) return;
    delete fade;
    fade = nullptr;
}

int32 CardMatchEnd::DecideResult(const CardGameManager& m) {
    if (m.m_forcedResult >= 0) return m.m_forcedResult;
    if (m.m_endTurnLimit && m.m_turnLimit > 0) return 1;
    if (m.m_sideOutOfCards >= 0) return 1 - m.m_sideOutOfCards;
    int32 gems[M::kSides];
    m.CountGems(gems);
    if (gems[0] > gems[1]) return 0;
    if (gems[0] < gems[1]) return 1;
    return 2;
}

int32 CardMatchEnd::MatchMoney(int32 total, int32 result, bool wonBefore, int32 winMoney, uint32 slotMoney) {
    int64 money = total;
    if (result == 0) money += wonBefore ? kLaterWinMoney : winMoney;
    money = std::clamp<int64>(money, -int64(std::min<uint32>(slotMoney, 0x7FFFFFFFu)), 0x7FFFFFFF);
    return int32(money);
}

bool CardMatchEnd::PickComputerPrize(CardGameManager& m) {
    std::vector<M::CellPos> cells;
    const bool few = g_saveSlot.CountCollectedCards() < 10;
    int32 lowest = 0;
    // The three most valuable, best first; a card of equal value goes before those kept.
    M::CellPos best[3];
    int32 bestValue[3] = {};
    int32 kept = 0;
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            const CardGameCard* card = m.IsCell(x, y) ? m.GetCell(x, y) : nullptr;
            if (!card || card->IsRock()) continue;
            const int32 value = card->GetRecord().value;
            M::CellPos at;
            at.x = x;
            at.y = y;
            if (few) {
                if (cells.empty() || value < lowest) {
                    cells.clear();
                    lowest = value;
                }
                if (value == lowest) cells.push_back(at);
                continue;
            }
            int32 slot = 0;
            while (slot < kept && bestValue[slot] > value) ++slot;
            if (slot >= 3) continue;
            for (int32 i = std::min(kept, 2); i > slot; --i) {
                best[i] = best[i - 1];
                bestValue[i] = bestValue[i - 1];
            }
            best[slot] = at;
            bestValue[slot] = value;
            kept = std::min(kept + 1, 3);
        }
    }
    if (!few) cells.assign(best, best + kept);
    if (cells.empty()) return false;
    m.m_prizeTarget = cells[tbRandom::Next() % uint32(cells.size())];
    return true;
}

bool CardMatchEnd::WinnerHoldsEveryGem() const { return m.HasAllGems(); }

void CardMatchEnd::PlaceGemSweep(f32 slide, bool show) {
    for (int32 side = 0; side < M::kSides; ++side) {
        const f32 out = side == 0 ? -1.0f : 1.0f;
        for (int32 i = 0; i < M::kRibbonPieces; ++i) {
            tbAnimComponent* piece = m.m_introBarExtensions[side][i];
            if (!piece) continue;
            piece->SetPosition(
                tbVector3(out * (0.5f * CardMatchFlow::kRibbonStep + CardMatchFlow::kRibbonStep * f32(i) + slide),
                          kSweepY, -6.0f));
            piece->SetVisible(show && i < m.m_introBarPieces);
        }
        if (tbAnimComponent* end = m.m_introBars[side]) {
            const f32 x =
                0.5f * CardMatchFlow::kRibbonStep + CardMatchFlow::kRibbonStep * f32(m.m_introBarPieces) + slide;
            end->SetPosition(tbVector3(out * x, kSweepY, -6.0f));
            end->SetVisible(show);
        }
    }
}

void CardMatchEnd::HideGemSweep() {
    PlaceGemSweep(0.0f, false);
    if (m.m_gemSweepText) m.m_gemSweepText->SetVisible(false);
}

// ---- dispatch -----------------------------------------------------------------------------------

void CardMatchEnd::Enter() {
    switch (m.m_stateMachine.GetState()) {
        case M::kMatchStateResult: EnterResult(); break;
        case M::kMatchStateEndPlate: EnterEndPlate(); break;
        case M::kMatchStateClearBoard: EnterClearBoard(); break;
        case M::kMatchStateChoosePrize: EnterChoosePrize(); break;
        case M::kMatchStateAward: EnterAward(); break;
        case M::kMatchStateFade:
            for (tbGameFlowTransitionFade*& fade : m.m_fades) {
                delete fade;
                fade = nullptr;
            }
            m.m_fades[0] = new tbGameFlowTransitionFade(kTransition_SidesClose, kFadeTime, 0.0f);
            m.m_fades[0]->Build();
            m.m_fades[1] = new tbGameFlowTransitionFade(kTransition_SidesOpen, kFadeTime, 0.0f);
            m.m_fades[1]->Build();
            m.m_fadeIndex = 0;
            break;
        case M::kMatchStateLeave: EnterLeave(); break;
        default: break;
    }
}

void CardMatchEnd::Update() {
    switch (m.m_stateMachine.GetState()) {
        case M::kMatchStateResult: UpdateResult(); break;
        case M::kMatchStateResultBanner: UpdateResultBanner(); break;
        case M::kMatchStateEndPlate:
            if (m.m_stateMachine.GetTimeInState() > 0.2f &&
                Game::IsConfirmPressed(tbInput::GetControllerForPlayer(0), false, false, false)) {
                m.PlaySound(kEndSound_Confirm);
                m.m_stateMachine.SetState(m.m_nextState);
            }
            break;
        case M::kMatchStateClearBoard: UpdateClearBoard(); break;
        case M::kMatchStateChoosePrize: CardTurnInput(m).UpdateChoosePrize(); break;
        case M::kMatchStateAward: UpdateAward(); break;
        case M::kMatchStateFade: UpdateFade(); break;
        case M::kMatchStateDeckEdit: UpdateDeckEdit(); break;
        default: break;
    }
}

void CardMatchEnd::Exit() {
    switch (m.m_stateMachine.GetPreviousState()) {
        case M::kMatchStateResultBanner:
            ControllerLight::SetColorAll(CardMatchFlow::SideLight(m.m_currentPlayer),
                                         ControllerLight::kPriority_Normal);
            CardMatchFlow::HideRibbon(m);
            HideGemSweep();
            break;
        case M::kMatchStateChoosePrize:
            if (m.m_stateMachine.GetState() == M::kMatchStateAward) {
                if (CardGameCard* card =
                        m.IsCell(m.m_cursorX, m.m_cursorY) ? m.GetCell(m.m_cursorX, m.m_cursorY) : nullptr) {
                    const tbVector3 at = m.CardCellToWorld(m.m_cursorX, m.m_cursorY, 0);
                    card->SetPosition(at.x, at.y, at.z);
                }
            }
            break;
        default: break;
    }
}

// ---- state 20: the result -----------------------------------------------------------------------

void CardMatchEnd::EnterResult() {
    m.m_extraMoves = 0;
    m.m_stormActive = false;
    m.ResetParticles();
    if (m.m_infoPlate) m.m_infoPlate->ClosePlate();
    CardMatchFlow::ParkMarkers(m);
    CardMatchFlow::ParkCursor(m);
    const int32 slot = m.m_handCursor;
    if (slot >= 0 && slot < M::kHandSlots) {
        CardGameCard* card = m.m_hands[m.m_currentPlayer][slot];
        if (card && m.IsOnBoard(card)) m.m_hands[m.m_currentPlayer][slot] = nullptr;
    }
    m.m_bannerTween.Start(kTweenCurve_OutQuad, 0.45f);
    m.m_gemSweepTween.Start(kTweenCurve_InOutQuad, 0.45f);
    m.m_pauseBlocked = true;

    const int32 result = DecideResult(m);
    m.m_matchResult = result;
    if (result == 0 && m.m_battleIndex >= 0) g_saveSlot.SetCardBattleWon(uint32(m.m_battleIndex));
    if (m.m_extraMoves > 0) m.m_extraMoves = 0;
    if (m.m_coin && m.m_coin->IsPlaying("coinHeadsZapped") && m.m_coin->HasSequence("coinHeads"))
        m.m_coin->PlaySequence("coinHeads", -1, 1.0f, true);

    if (tbTextComponent* title = m.m_matchTitleText) {
        char text[256] = "";
        const auto lookup = [&](const char* key) {
            const char* s = m.m_menuText.GetString(key);
            return s ? s : key;
        };
        if (m.m_turnLimit <= 0) {
            if (m.m_sideOutOfCards >= 0 && m.m_forcedResult < 0) {
                TextFormat::Format(text, sizeof text, lookup("card_outofcards"), {});
            } else if (result == 2) {
                TextFormat::Format(text, sizeof text, lookup("card_even"), {});
            } else {
                TextFormat::Format(text, sizeof text, lookup("card_winner"), {m.m_sideNames[result].c_str()});
            }
        } else {
            TextFormat::Format(text, sizeof text, lookup(result == 0 ? "card_puzzle_win" : "card_puzzle_lose"), {});
        }
        title->SetText(text);
        title->SetColor(result == 0 ? kBannerSide0 : kBannerSide1);
        title->SetVisible(false);
    }
    m.LayoutTitleRibbon();
    const int32 palette = result == 0 ? CardGameCard::kPaletteSide0 : CardGameCard::kPaletteSide1;
    for (int32 side = 0; side < M::kSides; ++side) {
        MenuAnim::SetPalette(m.m_bannerBars[side], palette);
        if (m.m_bannerBars[side] && m.m_bannerBars[side]->HasSequence("textBarIntro"))
            m.m_bannerBars[side]->PlaySequence("textBarIntro", 1, 1.0f, true);
        for (tbAnimComponent* piece : m.m_bannerBarExtensions[side]) {
            if (!piece) continue;
            MenuAnim::SetPalette(piece, palette);
            if (piece->HasSequence("textBarExtensionIntro"))
                piece->PlaySequence("textBarExtensionIntro", 1, 1.0f, true);
        }
    }
    CardMatchFlow::PlaceRibbon(m, CardMatchFlow::kRibbonSlide, true);

    CardMatchFlow::ParkMarkers(m);
    m.m_computerReady = false;
    m.m_lightTween.Start(kTweenCurve_InOutQuad, 0.1f);
    m.StopMatchMusic();

    if (result == 0 || (result == 1 && m.m_isTwoPlayer)) {
        MenuSound::Play(m.m_sound, kEndSound_WinA, kSoundSceneMatch);
        MenuSound::Play(m.m_sound, kEndSound_WinB, kSoundSceneMatch);
    } else if (result == 1) {
        MenuSound::Play(m.m_sound, kEndSound_LossA, kSoundSceneMatch);
        MenuSound::Play(m.m_sound, kEndSound_LossB, kSoundSceneMatch);
    } else {
        MenuSound::Play(m.m_sound, kEndSound_Draw, kSoundSceneMatch);
    }
}

void CardMatchEnd::FadeLight() {
    m.m_lightTween.Update(m.m_frameTime);
    const f32 v = m.m_lightTween.m_value;
    const bool cheer = (m.m_matchResult == 0 || (m.m_isTwoPlayer && m.m_matchResult == 1)) && WinnerHoldsEveryGem();
    const uint32 colour =
        cheer ? FadeColour(kSweepLight, v, true) : FadeColour(CardMatchFlow::SideLight(m.m_currentPlayer), v, false);
    ControllerLight::SetColorAll(colour, ControllerLight::kPriority_Normal);
}

void CardMatchEnd::UpdateResult() {
    m.m_bannerTween.Update(m.m_frameTime);
    const f32 v = m.m_bannerTween.m_value;
    CardMatchFlow::PlaceRibbon(m, v >= 0.9f ? 0.0f : CardMatchFlow::kRibbonSlide * (1.0f - v), true);
    FadeLight();
    if (v >= 0.9f) m.m_stateMachine.SetState(M::kMatchStateResultBanner);
}

// ---- state 21: the banner stays, the gem sweep comes in -------------------------------------------

void CardMatchEnd::UpdateResultBanner() {
    tbStateComponent& sm = m.m_stateMachine;
    const f32 t = sm.GetTimeInState();
    const f32 dt = m.m_frameTime;
    CardMatchFlow::PlaceRibbon(m, 0.0f, true);
    if (t > 0.3f && m.m_matchTitleText) m.m_matchTitleText->SetVisible(true);

    const bool sweep = WinnerHoldsEveryGem();
    if (sweep) {
        if (sm.PassedTime(0.3f)) {
            m.m_gemSweepTween.Start(kTweenCurve_OutQuad, 0.45f);
            m.PlaySound(kEndSound_SweepA);
            m.PlaySound(kEndSound_SweepB);
        }
        if (t > 0.3f) {
            m.m_gemSweepTween.Update(dt);
            const f32 v = m.m_gemSweepTween.m_value;
            PlaceGemSweep(v >= 0.9f ? 0.0f : CardMatchFlow::kRibbonSlide * (1.0f - v), true);
            bool flashing = false;
            for (tbAnimComponent* end : m.m_introBars) {
                if (!end) continue;
                if (v >= 0.9f && !end->IsPlaying("textBarFlashGem") && end->HasSequence("textBarFlashGem") &&
                    !(m.m_gemSweepText && m.m_gemSweepText->IsVisible())) {
                    end->PlaySequence("textBarFlashGem", 1, 1.0f, true);
                    m.PlaySound(kEndSound_SweepFlash);
                }
                flashing = flashing || (end->IsPlaying("textBarFlashGem") && end->GetLoopsRemaining() != 0);
            }
            if (m.m_gemSweepTween.IsDone() && !flashing && m.m_gemSweepText && !m.m_gemSweepText->IsVisible()) {
                m.m_gemSweepText->SetVisible(true);
                if (m.m_gemSweepTyper) m.m_gemSweepTyper->m_bEnabled = 1;
            }
        }
        // The gem counters fly onto the ribbon one by one.
        for (int32 i = 0; i < m.m_gemSlotCount; ++i) {
            tbAnimComponent* icon = m.m_gemHudIcons[i];
            const f32 start = 1.1f + 0.1f * f32(i);
            if (!icon || t < start) continue;
            const f32 f = std::min((t - start) / kGemFlyTime, 1.0f);
            const tbVector3 from = icon->GetPosition();
            const tbVector3 to((f32(i) - f32(m.m_gemSlotCount - 1) * 0.5f) * 2.0f, kSweepY, from.z);
            icon->SetPosition(from + (to - from) * f);
            if (sm.PassedTime(start + kGemFlyTime)) m.PlaySound(kEndSound_GemArrives);
        }
        if (sm.PassedTime(1.5f)) m.PlaySound(kEndSound_SweepCheer);
        if (sm.PassedTime(2.0f)) m.m_sparkleBoost = 4.0f;
    }

    const bool lostToComputer = !m.m_isTwoPlayer && m.m_matchResult != 0;
    const f32 duration = lostToComputer ? 2.0f : (sweep ? 4.4f : 4.0f);
    if (t > duration) {
        m.PlaySound(kEndSound_Next);
        ControllerLight::SetColorAll(CardMatchFlow::SideLight(m.m_currentPlayer), ControllerLight::kPriority_Normal);
        sm.SetState(M::kMatchStateEndPlate);
    }
}

// ---- state 22: the end plate --------------------------------------------------------------------

void CardMatchEnd::EnterEndPlate() {
    const int32 result = m.m_matchResult;
    CardInfoPlate* plate = m.m_infoPlate;
    if (plate) plate->OpenPlate();
    const char* winner = result == 2                        ? "card_even"
                         : (result == 0 || m.m_isTwoPlayer) ? "card_winner_won"
                                                            : "card_winner_lost";
    const bool normal = !m.m_isTutorial && !m.m_hasPreplacedCards && !m.m_isChallengeMatch && !m.m_isTwoPlayer;
    if (result == 0 && WinnerHoldsEveryGem() && normal) {
        if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kAchievementGemSweep, 0.0f, false);
        ++g_saveSlot.rStats[kStatSweeps];
    }
    const char* reason = m.m_forcedResult >= 0                    ? "card_end_forfeit"
                         : m.m_endTurnLimit                       ? "card_end_turnlimit"
                         : m.m_sideOutOfCards >= 0                ? "card_end_no_cards_left"
                         : (m.m_endNoMoves && !m.m_endCenterFull) ? "card_end_no_moves"
                                                                  : "card_end_center_full";
    if (plate) {
        plate->SetInfoMessage(reason, winner);
        plate->SetInfoText("card_continue", nullptr);
    }
    if (!m.m_isTutorial && !m.m_isTwoPlayer) {
        ++g_saveSlot.rStats[result == 0 ? kStatWins : result == 1 ? kStatLosses : kStatDraws];
    }

    if (m.m_battleIndex < 0) {
        m.m_nextState = M::kMatchStateLeave;
        return;
    }
    const CardBattleRecord& r = g_cardData.GetBattle(m.m_battleIndex);
    const int32 coins = result == 0 && !m.m_battleWonBefore ? r.coins : 0;
    const int32 exchange = result == 0 ? r.winExchange : r.lossExchange;
    int32 away = 0;
    for (const CardGameCard* card : m.m_board) {
        if (card && card->IsOwnedByAndAway(result)) ++away;
    }
    m.m_matchMoney = MatchMoney(m.m_matchMoney, result, m.m_battleWonBefore, r.winMoney, g_saveSlot.uPlayerMoney);

    if ((m.m_isChallengeMatch && result == 0) || m.m_isTwoPlayer) {
        m.m_nextState = M::kMatchStateLeave;
    } else if (result != 2 && away > 0 && exchange > 0) {
        m.m_nextState = M::kMatchStateClearBoard;
    } else if (!m.m_isTutorial && (result != 0 || coins > 0 || m.m_matchMoney > 0)) {
        m.m_nextState = M::kMatchStateAward;
    } else {
        m.m_nextState = M::kMatchStateLeave;
    }
}

// ---- state 23: the board is cleared -------------------------------------------------------------

void CardMatchEnd::EnterClearBoard() {
    const int32 result = m.m_matchResult;
    m.m_picksAllowed = 1;
    m.m_picksTaken = 0;
    if (result == 0 && WinnerHoldsEveryGem()) m.m_picksAllowed = m.m_gemSlotCount;
    m.PlaySound(kEndSound_ClearBoard);

    f32 t = 0.0f;
    int32 counted = 0;
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            const int32 cell = x + kCardBoardSize * y;
            m.m_cellClearTimes[cell] = kGone;
            CardGameCard* card = m.m_board[cell];
            if (!card) continue;
            if (card->GetBlock().m_turned) card->SwapOwner();
            card->UpdateLayers();
            if (card->IsOwnedByAndAway(result)) {
                ++counted;
                card->Reset();
                card->SetOnGraveyard(false);
                card->SetOnGem(false);
            } else if (card->IsOwnedByAndHome(result)) {
                m.m_board[cell] = m.m_boardSnapshot[cell] = nullptr;
                m.ReturnCardToPile(card);
                const int32 owner = card->GetBlock().owner;
                if (owner == 0 || owner == 1) --m.m_cardsInPlay[owner];
                card->m_waitTime = t;
                card->GetStateComponent().SetState(CardGameCard::kState_HitWaiting);
                t += kClearCellStep;
            } else {
                m.m_cellClearTimes[cell] = t;
                t += kClearCellStep;
            }
        }
    }
    m.m_picksAllowed = std::min(m.m_picksAllowed, counted);
    for (tbAnimComponent*& poof : m.m_poofs) m.DeleteAnim(poof);
    m.m_poofs.clear();
    for (int32 side = 0; side < M::kSides; ++side) {
        for (int32 slot = 0; slot < M::kHandSlots; ++slot) {
            CardGameCard* card = m.m_hands[side][slot];
            if (!card) continue;
            m.m_hands[side][slot] = nullptr;
            m.ReturnCardToPile(card);
            const int32 owner = card->GetBlock().owner;
            if (owner == 0 || owner == 1) --m.m_cardsInPlay[owner];
            card->m_waitTime = t;
            card->GetStateComponent().SetState(CardGameCard::kState_HitWaiting);
            t += kClearCellStep;
        }
    }
    m.m_clearDuration = std::max(t, f32(m.m_gemSlotCount) * 0.2f);
}

void CardMatchEnd::UpdateClearBoard() {
    tbStateComponent& sm = m.m_stateMachine;
    const f32 dt = m.m_frameTime;
    for (int32 i = 0; i < m.m_gemSlotCount; ++i) {
        if (sm.PassedTime(0.2f * f32(i))) CardMatchFlow::SpawnGemPoofs(m, i);
    }
    for (int32 cell = 0; cell < kCardBoardCells; ++cell) {
        f32& time = m.m_cellClearTimes[cell];
        if (time <= kGone + 1.0f) continue;
        const f32 before = time;
        time -= dt;
        CardGameCard* card = m.m_board[cell];
        if (!card) {
            time = kGone;
            continue;
        }
        if (before >= 0.0f && time < 0.0f) {
            const tbVector3 at = card->GetPosition();
            for (int32 j = 0; j < 9; ++j) {
                const f32 rx = (tbRandom::UnitF() - 0.5f) * 0.8f, ry = (tbRandom::UnitF() - 0.5f) * 0.8f;
                const tbVector3 p(at.x + 1.6f * f32(j % 3 - 1) + rx, at.y + 1.6f * f32(j / 3 - 1) + ry, at.z - 1.0f);
                tbAnimComponent* poof = m.MakeAnim("cards/carder.anb", nullptr, p, 5.0f);
                if (poof->HasSequence("gemPoof")) {
                    poof->PlaySequence("gemPoof", 1, 1.0f, true);
                } else {
                    poof->SetLoopCount(0);
                }
                m.m_poofs.push_back(poof);
            }
        }
        if (time < -0.3f) {
            m.ReturnCardToPile(card);
            m.DeleteCard(card);
            m.m_board[cell] = m.m_boardSnapshot[cell] = nullptr;
            time = kGone;
        }
    }
    if (sm.GetTimeInState() > m.m_clearDuration + 0.4f) sm.SetState(M::kMatchStateChoosePrize);
}

// ---- state 24: the winner chooses a card ---------------------------------------------------------

void CardMatchEnd::RestorePrizePlate() {
    CardInfoPlate* plate = m.m_infoPlate;
    if (!plate) return;
    if (m.m_picksAllowed < 2) {
        plate->SetInfoMessage("card_reward_choose", nullptr);
    } else {
        plate->SetInfoMessageValues("card_reward_choose_mul", m.m_picksTaken + 1, m.m_picksAllowed);
    }
    CardTurnInput(m).NameCellOnPlate(false);
}

void CardMatchEnd::EnterChoosePrize() {
    const int32 from = m.m_stateMachine.GetPreviousState();
    m.m_currentPlayer = m.m_matchResult == 0 ? 0 : 1;
    const bool human = m.m_currentPlayer == 0 || m.m_isTwoPlayer;
    CardInfoPlate* plate = m.m_infoPlate;
    if (from == M::kMatchStateInspect) {
        RestorePrizePlate();
        return;
    }
    m.m_cursorX = m.m_startColumn;
    m.m_cursorY = m.m_startRow;
    m.m_entryX = m.m_entryY = 0;
    m.m_prizeBlink = 0.0f;
    m.m_prizeCard = 0;
    m.m_prizeCardObject = nullptr;
    m.m_prizeDeckSlot = -1;
    if (from == M::kMatchStateAward) {
        if (human) RestorePrizePlate();
        if (plate && m.m_currentPlayer == 0 && !m.m_isTutorial) plate->ShowCardInfo(true);
        if (plate) plate->OpenPlate();
        if (m.m_cursor) m.m_cursor->MoveTo(m.CardCellToWorld(m.m_cursorX, m.m_cursorY, 9), false);
    } else {
        for (int32 i = 0; i < m.m_gemSlotCount; ++i) {
            if (m.m_gems[i].object) m.m_gems[i].object->SetVisible(false);
        }
        for (tbAnimComponent*& poof : m.m_poofs) m.DeleteAnim(poof);
        m.m_poofs.clear();
        RestorePrizePlate();
        if (plate) {
            if (human) {
                plate->OpenPlate();
            } else {
                plate->ClosePlate();
            }
            if (m.m_currentPlayer == 0 && !m.m_isTutorial) plate->ShowCardInfo(true);
        }
        if (m.m_cursor) m.m_cursor->MoveTo(m.CardCellToWorld(m.m_cursorX, m.m_cursorY, 9), true);
        CardMatchFlow::SetCursorPalette(
            m, m.m_currentPlayer == 0 ? CardGameCard::kPaletteSide0 : CardGameCard::kPaletteSide1);
        m.ClearBoard(1);
    }
    m.m_computerReady = false;
    if (!human && m.m_battleIndex >= 0) {
        if (PickComputerPrize(m)) {
            m.m_computerReady = true;
            m.m_thinkDelay = m.m_fastAI ? 0.1f : 0.6f;
        } else {
            tbLog("CardMatchEnd: the computer finds no card to take; the award goes on without one\n");
            m.m_stateMachine.SetState(M::kMatchStateAward);
        }
    }
}

// ---- state 25: the award ------------------------------------------------------------------------

int32 CardMatchEnd::ExchangePrize() {
    const int32 prize = m.m_prizeCard;
    const int32 battle = m.m_battleIndex;
    const int32 s = m.m_prizeDeckSlot;
    if (prize < 1 || prize >= SaveData::kCardCount || battle < 0) return -1;
    const bool basic = CardCollectionRules::IsBasic(prize);
    const CardRecord* record = prize < g_cardData.GetCardCount() ? &g_cardData.GetCard(prize) : nullptr;
    const bool unique = record && record->IsUnique();
    const int32 count = g_saveSlot.rCardsCollected[prize];
    if (m.m_matchResult == 0) {
        if (!basic) g_saveSlot.SetCardCount(uint32(prize), count + 1);
        if (s < 0 || s >= M::kDeckCapacity) return -1;
        const int32 won = m.m_wonCardEntry[1][s];
        if (won < 0) {
            if (!basic) g_saveSlot.SetCardStolen(uint32(battle), uint32(s), true);
            if (!unique) {
                for (uint32 i = 0; i < SaveData::kCardNPCOwnedMax; ++i) {
                    if (g_saveSlot.GetNPCOwnedCard(i) == uint32(prize) &&
                        g_saveSlot.GetNPCOwnedBattle(i) == uint32(battle)) {
                        g_saveSlot.RemoveNPCOwnedCard(i);
                        break;
                    }
                }
            }
        } else {
            g_saveSlot.RemoveNPCOwnedCard(uint32(won));
            if (unique && tbAchievements::Exists())
                tbAchievements::GetInstance()->Unlock(kAchievementWinBack, 0.0f, false);
        }
        return s;
    }
    if (!basic) g_saveSlot.AddNPCOwnedCard(uint32(battle), uint32(prize));
    if (s < 0) return -1;
    if (!basic && count > 0) g_saveSlot.SetCardCount(uint32(prize), count - 1);
    if (s < CardResultsPrompt::kDeckSlots) g_saveSlot.rCardsDeck[s] = 0;
    return s;
}

void CardMatchEnd::PayResult() {
    // An owner that leaves the card table itself pays the money out after the match.
    if (m.m_resultPaid || m.m_ownerLeaves) return;
    m.m_resultPaid = true;
    const int32 money = m.m_matchMoney;
    if (money > 0) {
        const uint64 total = uint64(g_saveSlot.uPlayerMoney) + uint64(money);
        g_saveSlot.uPlayerMoney = uint32(std::min<uint64>(total, 0xFFFFFFFFu));
    } else if (money < 0) {
        DialogueTriggers::SpendMoney(uint32(-int64(money)));
    }
}

void CardMatchEnd::EnterAward() {
    const bool lastRound = m.m_picksAllowed < 2 || m.m_picksAllowed <= m.m_picksTaken + 1;
    if (lastRound && !m.m_resultsPrompt) m.ClearBoard(0);
    CardMatchFlow::ParkCursor(m);
    CardMatchFlow::ParkMarkers(m);
    if (m.m_resultsPrompt) {
        m.m_resultsPrompt->m_inputEnabled = false;
        return;
    }
    m.m_fadeIndex = 0;
    if (m.m_infoPlate) m.m_infoPlate->ClosePlate();

    const int32 result = m.m_matchResult;
    const CardBattleRecord* battle = m.m_battleIndex >= 0 ? &g_cardData.GetBattle(m.m_battleIndex) : nullptr;
    CardResults results;
    results.result = result;
    results.battle = m.m_battleIndex;
    results.lastRound = lastRound;
    results.coinBit = battle ? battle->coinBit : -1;
    bool collected = true;
    if (g_currentEnv && results.coinBit >= 0 && results.coinBit < 255) {
        const int32 stage = SaveData::GetStageIndex(gkEnv::GetCurrentLevelProgressMask());
        if (stage >= 0) collected = g_saveSlot.HasCollectedBit(uint32(stage), uint32(results.coinBit));
    }
    const bool prize = m.m_prizeCard >= 1;
    results.canEdit = battle && battle->noDeckEditing < 1 && (prize || result != 0);
    if (lastRound) {
        results.coins = battle && result == 0 && !m.m_battleWonBefore && !collected ? battle->coins : 0;
        results.money = m.m_matchMoney;
    }
    results.stakeCard = m.m_prizeCardObject;

    // A loss of money alone shows nothing on the reward pages: the retry menu follows.
    if (result == 2 || (!prize && results.coins <= 0 && results.money <= 0)) {
        results.rewardCards[0] = -1;
    } else {
        results.rewardCards[0] = m.m_prizeCard;
        results.deckSlot = -1;
        if (prize) results.deckSlot = ExchangePrize();
    }
    if (lastRound) PayResult();

    if (CardGameCard* stake = m.m_prizeCardObject) {
        // The prompt takes the card over.
        m.RemoveComponent(stake);
        m.m_matchCards.erase(std::remove(m.m_matchCards.begin(), m.m_matchCards.end(), stake), m.m_matchCards.end());
        m.m_drawnCards.erase(std::remove(m.m_drawnCards.begin(), m.m_drawnCards.end(), stake), m.m_drawnCards.end());
        m.m_prizeCardObject = nullptr;
    }
    m.m_resultsPrompt = new CardResultsPrompt(results, 0.0f, 0.0f, -7.0f);
    if (results.rewardCards[0] < 0) m.m_resultsPrompt->SetFirstPage(CardResultsPrompt::kMode_Retry);
    m.AddComponent(m.m_resultsPrompt, true);
    ++m.m_picksTaken;
}

void CardMatchEnd::UpdateAward() {
    const f32 dt = m.m_frameTime;
    bool fading = false;
    for (tbGameFlowTransitionFade*& fade : m.m_fades) {
        if (!fade) continue;
        StepFade(fade, dt);
        fading = true;
        break;
    }
    CardResultsPrompt* prompt = m.m_resultsPrompt;
    if (!prompt) return;
    prompt->m_inputEnabled = !fading;
    // The prompt is one of the manager's components; its frame runs with them.
    if (m.m_infoPlate) {
        if (prompt->m_selectedCard) {
            m.m_infoPlate->SetInfoText(nullptr, nullptr);
            m.m_infoPlate->SetInfoMessageHash(prompt->m_selectedCard->GetRecord().nameTextKey);
            if (!m.m_infoPlate->IsVisible()) m.m_infoPlate->OpenPlate();
        } else if (m.m_infoPlate->IsVisible()) {
            m.m_infoPlate->ClosePlate();
        }
    }
    tbStateComponent& sm = m.m_stateMachine;
    if (prompt->IsDone()) {
        const CardResults& results = prompt->GetResults();
        m.m_promptCoinBit = results.coinBit;
        m.m_promptCoins = results.coins;
        m.m_promptChoice = prompt->m_choice;
        if (prompt->m_choice == 1) {
            m.m_fadeNextState = M::kMatchStateDeal;
            sm.SetState(M::kMatchStateFade);
        } else if (prompt->m_choice == 2) {
            if (prompt->m_noEditEntry) {
                sm.SetState(M::kMatchStateLeave);
            } else {
                m.m_fadeNextState = M::kMatchStateDeckEdit;
                sm.SetState(M::kMatchStateFade);
            }
        } else if (results.lastRound) {
            sm.SetState(M::kMatchStateLeave);
        } else {
            m.RemoveComponent(prompt);
            delete prompt;
            m.m_resultsPrompt = nullptr;
            m.PlaySound(kEndSound_Next);
            sm.SetState(M::kMatchStateChoosePrize);
        }
        if (m.m_matchResult != 0 && !m.m_isChallengeMatch && !m.m_isTwoPlayer && SaveManager::Exists())
            SaveManager::GetInstance()->Save(true);
    } else if (prompt->m_editing) {
        m.m_fadeNextState = M::kMatchStateDeckEdit;
        sm.SetState(M::kMatchStateFade);
        m.PlaySound(kEndSound_Confirm);
    }
}

// ---- states 26 and 27: the fade and the deck editor ---------------------------------------------

void CardMatchEnd::UpdateFade() {
    tbStateComponent& sm = m.m_stateMachine;
    const f32 dt = m.m_frameTime;
    if (m.m_fadeFrames > 0) {
        if (--m.m_fadeFrames == 0) {
            m.SetUpMatch(m.m_params);
            if (m.m_fadeNextState != M::kMatchStateDeal) sm.SetState(m.m_fadeNextState);
        }
        return;
    }
    tbGameFlowTransitionFade*& fade = m.m_fades[m.m_fadeIndex];
    if (fade) {
        fade->Update(dt);
        if (!fade->IsDone()) return;
        delete fade;
        fade = nullptr;
        if (m.m_fadeIndex == 0) {
            m.m_fadeIndex = 1;
            if (m.m_fades[1]) m.m_fades[1]->Update(dt);
        }
    } else if (m.m_fadeIndex == 0) {
        m.m_fadeIndex = 1;
    }
    // The screen is covered: the match is rebuilt or the deck editor opens behind it.
    CardResultsPrompt* prompt = m.m_resultsPrompt;
    if (prompt && m.m_fadeNextState != M::kMatchStateAward && !prompt->m_editing) {
        m.RemoveComponent(prompt);
        delete prompt;
        m.m_resultsPrompt = prompt = nullptr;
    }
    if (m.m_deckEditor && m.m_fadeNextState != M::kMatchStateDeckEdit) {
        // The editor writes the deck back as it goes, before the next match deals from it.
        m.RemoveComponent(m.m_deckEditor);
        delete m.m_deckEditor;
        m.m_deckEditor = nullptr;
    }
    if (!prompt) {
        m.TearDownMatch();
    } else if (m.m_fadeNextState == M::kMatchStateAward) {
        m.m_deckEditorOpen = false;
        CardGameCard::s_cardDepth = M::kCardDepth;
    }
    if (m.m_fadeNextState == M::kMatchStateDeal) {
        m.SetUpMatch(m.m_params);
    } else if (m.m_fadeNextState == M::kMatchStateDeckEdit) {
        m.m_deckEditorOpen = true;
        if (!m.m_deckEditor) {
            const CardResults* results = prompt ? &prompt->GetResults() : nullptr;
            const int32 focus =
                results && results->result == 0 && results->rewardCards[0] >= 1 ? results->rewardCards[0] : -1;
            m.m_deckEditor = new CardDeckManager(true, &passMenu, focus, false, false);
            m.AddComponent(m.m_deckEditor, true);
        }
        sm.SetState(M::kMatchStateDeckEdit);
    } else {
        sm.SetState(m.m_fadeNextState);
    }
}

void CardMatchEnd::UpdateDeckEdit() {
    for (tbGameFlowTransitionFade*& fade : m.m_fades) {
        if (!fade) continue;
        StepFade(fade, m.m_frameTime);
        // Once the fade-in is over the editor takes its cancel input.
        if (!fade && m.m_deckEditor) m.m_deckEditor->m_allowCancel = true;
        break;
    }
    if (m.m_deckEditor && !m.m_deckEditor->m_done) return;
    if (m.m_deckEditor) m.m_deckEditor->m_allowCancel = false;
    m.m_deckEditorOpen = false;
    CardResultsPrompt* prompt = m.m_resultsPrompt;
    if (prompt && prompt->m_editing) {
        prompt->SetEditing(false);
        m.m_fadeNextState = M::kMatchStateAward;
    } else {
        m.m_fadeNextState = M::kMatchStateDeal;
    }
    m.m_stateMachine.SetState(M::kMatchStateFade);
}

// ---- state 28: leaving the table ------------------------------------------------------------------

void CardMatchEnd::EnterLeave() {
    if (m.m_infoPlate) m.m_infoPlate->ClosePlate();
    const int32 result = m.m_matchResult;
    const int32 finalBattle = g_cardData.IsLoaded() ? g_cardData.FindBattleIndex("cardia2") : -1;
    const int32 current = tbGameFlow::GetState();
    if (m.m_battleIndex >= 0 && m.m_battleIndex == finalBattle && result != 0) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, kTransition_BoxClose, kTransition_BoxOpen);
    } else if (m.m_isChallengeMatch) {
        if (result == 0) {
            const int32 row = ChallengeTable::FindIndexByState(current);
            if (const ChallengeEntry* entry = ChallengeTable::GetEntry(row)) {
                const bool before = SaveData::IsChallengeCleared(entry->campaign, entry->clearBit);
                SaveData::SetChallengeCleared(true, entry->campaign, entry->clearBit);
                if (!before) g_newChallengeClear = row;
            }
        }
        tbGameFlow::ChangeState(GAMESTATE_MENU_CHALLENGE, kTransition_BoxClose, kTransition_BoxOpen);
    } else if (!m.m_ownerLeaves) {
        // A match of the card game's own states goes back to the screen it was started from;
        // a match inside any other state enters that state again.
        const int32 previous = tbGameFlow::GetPreviousState();
        const bool ownState = current >= CardGameEnv::kFirstNumberedMatch && current <= CardGameEnv::kLastNumberedMatch;
        tbGameFlow::ChangeState(
            ownState && previous >= 0 && previous != tbGameFlow::kGameStateNone ? previous : current,
            kTransition_BoxClose, kTransition_BoxOpen);
    }
}
