#include "cards/CardGameManager.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlowTransitionFade.h"
#include "cards/CardCursor.h"
#include "cards/CardButtonCallout.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameCard.h"
#include "cards/CardInfoPanel.h"
#include "cards/CardInfoPlate.h"
#include "cards/CardMatchEnd.h"
#include "cards/CardMatchFlow.h"
#include "cards/CardMatchSetup.h"
#include "cards/CardResultsPrompt.h"
#include "cards/CardRoundPlate.h"
#include "cards/CardTutorialArrow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "framework/Game.h"
#include "framework/MenuAnim.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/TextFormat.h"
#include "math/tbRandom.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/MenuSound.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/PauseMenu.h"
#include "menus/TextColorCycle.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

const f32 CardGameManager::kDealLeadTime = 2.75f + 0.5f * 1.3f;

namespace {

constexpr const char* kManagerCarder = "cards/carder.anb";
constexpr const char* kManagerSparkles = "effects/pickupSparkle.anb";
constexpr const char* kMatchMenuStrings = "loctext/menus.stb";
constexpr uint32 kCardGameLight = 0xFFFCC038u;
constexpr uint32 kSide1Light = 0xFF0038FCu;
constexpr int32 kSound_PreviewRestart = 698;
constexpr f32 kPreviewPeriod = 1.0f;
constexpr f32 kPreviewPeriodFast = 3.0f;
constexpr f32 kPreviewHoldFast = 1.5f;
constexpr f32 kPreviewPushDelay = 0.4f;

/// Half a board cell, the room kept over the top row and the height of the key plate along the
/// view's bottom edge (world units).
constexpr f32 kBoardCellHalf = 2.4f, kBoardViewMargin = 0.3f, kKeyPlateHeight = 4.7f;
/// The passes of a level that the card table covers; the match switches them off and back on.
tbRenderPass* const kHiddenPasses[] = {&passHud, &passWorldBlend, &passWorldBlend2, &passScreenOverlay};
/// The passes the match's own camera draws.
tbRenderPass* const kCameraPasses[] = {&passWorld, &passWorldBlend, &passWorldBlend2, &passBackground,
                                       &passScreenOverlay};

}  // namespace

// ---- construction and tear-down -----------------------------------------------------------------

CardGameManager::CardGameManager(const CardMatchParams& params) : m_stateMachine(this) {
    m_aiParam = params.aiSearchParam;
    m_sideController[0] = params.sideController[0];
    m_sideController[1] = params.sideController[1];
    m_computerPlays = params.computerPlays;
    m_isChallengeMatch = params.challenge;
    m_ownerLeaves = params.ownerLeaves;
    m_battleIndex = params.battleIndex;
    const int32 extent = params.boardSize == CardMatchParams::kBoardSizeNormal ? kCardBoardSize : kCardBoardSize - 1;
    m_boardMaxX = m_boardMaxY = extent;

    CardGameCard::s_cardDepth = kCardDepth;

    m_gameCamera = new tbGameCamera();
    m_gameCamera->Reset();
    m_gameCamera->SetUseBoundsOverride(false);
    m_gameCamera->SetZoom(1.0f);
    m_gameCamera->SetVerticalDeadZone(3.6f);
    m_gameCamera->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    m_gameCamera->SetDesiredPosition(tbVector3(0.0f, 0.0f, 0.0f));
    m_gameCamera->SetFollowTargets(false);
    m_boardEnv.SetGameCamera(m_gameCamera);
    m_boardEnv.SetCullingEnabled(false);

    m_language = tbPlatform::GetInstance().GetLanguage();
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");

    AddComponent(&m_stateMachine, false);
    AddComponent(&m_sound, false);
    m_menuText.Load(kMatchMenuStrings, m_language);

    m_params = params;
    m_infoPlate = new CardInfoPlate(&m_menuText, m_gameCamera);
    AddComponent(m_infoPlate, true);
    m_roundPlate = new CardRoundPlate(&m_menuText, m_gameCamera);
    AddComponent(m_roundPlate, true);
    m_selectCallout = new CardButtonCallout(&m_menuText, m_gameCamera);
    AddComponent(m_selectCallout, true);
    m_tutorialArrow = new CardTutorialArrow(this);
    AddComponent(m_tutorialArrow, true);

    m_pauseMenu =
        new PauseMenu(params.challenge ? PauseMenu::kContext_CardChallenge : PauseMenu::kContext_Cards, false);
    m_pauseMenu->SetFlag(false);
    AddComponent(m_pauseMenu, true);
    m_pauseMenu->Update(0.0f);

    for (tbAnimComponent*& sparkle : m_sparkles) {
        sparkle = MakeAnim(kManagerSparkles, nullptr, tbVector3(0.0f, -50.0f, 0.0f), 0.0f);
        if (sparkle->HasSequence("sparkleIn")) sparkle->PlaySequence("sparkleIn", 1, 1.0f, true);
        sparkle->SetVisible(false);
    }

    g_cardData.LoadBackgroundPak();
    SetUpMatch(params);
    FitBoardInView();
    TakeScreen();
}

void CardGameManager::TakeScreen() {
    for (tbRenderPass* pass : kHiddenPasses) pass->SetEnabled(false);
    for (tbRenderPass* pass : kCameraPasses) pass->SetCamera(m_gameCamera, 0);
    g_cardData.LoadBackgroundPak();
    ControllerLight::SetColorAll(kCardGameLight, ControllerLight::kPriority_Normal);
}

CardGameManager::~CardGameManager() {
    ControllerLight::ResetToHeroColor();
    m_boardEnv.SetGameCamera(nullptr);
    delete m_gameCamera;
    m_gameCamera = nullptr;
    tbRenderPass::ResetCameras();
    // A match over a running level hands the passes back to the level's own camera: the
    // engine's default one stands still, so the hero would be drawn off the view and the view
    // would no longer follow him.
    if (gkWorld::Exists()) {
        gkWorld* world = gkWorld::GetInstance();
        if (tbGameCamera* levelCamera = world->GetCamera()) world->SetCamera(levelCamera);
    }
    g_cardData.ReleaseBackgroundPak();
    StopMatchMusic();
    CardGameCard::s_cardDepth = kCardDepth;
    TearDownMatch();
    FreeActionLists();
    // The fades outlive a rebuild of the match; they go with the manager.
    for (tbGameFlowTransitionFade*& fade : m_fades) {
        delete fade;
        fade = nullptr;
    }
    for (tbRenderPass* pass : kHiddenPasses) pass->SetEnabled(true);
    RemoveComponent(&m_stateMachine);
    RemoveComponent(&m_sound);
}

void CardGameManager::SetUpMatch(const CardMatchParams& params) { CardMatchSetup(*this, params).Run(); }

tbAnimComponent* CardGameManager::MakeAnim(const char* bundle, const char* sequence, const tbVector3& at, f32 depth) {
    tbAnimComponent* anim = MenuAnim::Make(&passWorld, bundle, sequence, at);
    anim->GetRenderObject().m_drawDepth = depth;
    AddComponent(anim, true);
    return anim;
}

void CardGameManager::DeleteAnim(tbAnimComponent*& anim) {
    if (!anim) return;
    RemoveComponent(anim);
    delete anim;
    anim = nullptr;
}

void CardGameManager::DeleteText(tbTextComponent*& text) {
    if (!text) return;
    RemoveComponent(text);
    delete text;
    text = nullptr;
}

void CardGameManager::DeleteCard(CardGameCard* card) {
    if (!card) return;
    // A hand, a cheat slot or a board cell that still names the card lets go of it first.
    for (int32 side = 0; side < kSides; ++side) {
        for (int32 slot = 0; slot < kHandSlots; ++slot) {
            if (m_hands[side][slot] == card) m_hands[side][slot] = nullptr;
            if (m_cheatCards[side][slot] == card) m_cheatCards[side][slot] = nullptr;
        }
    }
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        if (m_board[i] == card) m_board[i] = nullptr;
        if (m_boardSnapshot[i] == card) m_boardSnapshot[i] = nullptr;
    }
    if (m_blockedCard == card) m_blockedCard = nullptr;
    if (m_move.card == card) m_move.card = nullptr;
    m_matchCards.erase(std::remove(m_matchCards.begin(), m_matchCards.end(), card), m_matchCards.end());
    m_drawnCards.erase(std::remove(m_drawnCards.begin(), m_drawnCards.end(), card), m_drawnCards.end());
    RemoveComponent(card);
    delete card;
}

void CardGameManager::EmptyPile(int32 side) {
    while (tbListNode* node = m_drawPiles[side].GetHead()) {
        CardPileEntry* entry = node->Get<CardPileEntry>();
        m_drawPiles[side].Remove(node);
        delete entry;
    }
}

void CardGameManager::TearDownMatch() {
    if (m_stateMachine.GetState() == kMatchStateChooseCell) {
        for (int32 i = 0; i < kCardBoardCells; ++i) m_board[i] = m_boardSnapshot[i];
    }
    CardGameCard::s_cardDepth = kCardDepth;
    EndPowersAndCheats();
    DeleteAnim(m_coin);
    if (m_isCardiaTable) {
        for (tbAnimComponent*& star : m_tableStars) DeleteAnim(star);
    }
    FreeActionLists();

    delete m_tableLayers;
    m_tableLayers = nullptr;

    DeleteBoardPieces();
    for (int32 side = 0; side < kSides; ++side) DeleteSidePieces(side);
    DeleteGemsAndHud();
}

void CardGameManager::EndPowersAndCheats() {
    // A power or a cheat card under way goes with the match.
    ResetParticles();
    EndBossPower(true);
    DeletePowerPlate();
    DeleteScratchPieces();
    for (tbAnimComponent*& bolt : m_stormBolts) DeleteAnim(bolt);
    for (tbAnimComponent*& shadow : m_cheatGemShadows) DeleteAnim(shadow);
    for (CardGameCard*& card : m_cheatTargets) card = nullptr;
    m_cheatCardInUse = nullptr;
    m_stormActive = false;
}

void CardGameManager::DeleteBoardPieces() {
    for (Pit& pit : m_pits) DeleteAnim(pit.object);
    // The board's cards: a card can stand in the board and its snapshot, so each goes once.
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        DeleteCard(m_board[i]);
        DeleteCard(m_boardSnapshot[i]);
        CellFrame& frame = m_cellFrames[i];
        DeleteAnim(frame.piece);
        for (tbAnimComponent*& peg : frame.pegs) DeleteAnim(peg);
        for (tbAnimComponent*& strip : frame.strips) DeleteAnim(strip);
    }
    while (!m_matchCards.empty()) DeleteCard(m_matchCards.back());
}

void CardGameManager::DeleteSidePieces(int32 side) {
    EmptyPile(side);
    for (int32 slot = 0; slot < kHandSlots; ++slot) {
        DeleteCard(m_hands[side][slot]);
        DeleteCard(m_cheatCards[side][slot]);
    }
    DeleteAnim(m_deckPiles[side]);
    DeleteText(m_deckCountTexts[side]);
    DeleteAnim(m_portraitPlates[side]);
    DeleteAnim(m_portraits[side]);
    PaletteManager::FreeOwnedPalette(m_portraitPalettes[side]);
    m_portraitPalettes[side] = nullptr;
    DeleteAnim(m_deckAndPortraits[side]);
    for (tbAnimComponent*& slot : m_gemHudSlots[side]) DeleteAnim(slot);
    DeleteAnim(m_introBars[side]);
    for (tbAnimComponent*& piece : m_introBarExtensions[side]) DeleteAnim(piece);
    DeleteAnim(m_bannerBars[side]);
    for (tbAnimComponent*& piece : m_bannerBarExtensions[side]) DeleteAnim(piece);
}

void CardGameManager::DeleteGemsAndHud() {
    for (int32 i = 0; i < kMaxGems; ++i) {
        m_gemPos[i] = CellPos();
        DeleteAnim(m_gems[i].object);
        m_gems[i] = GemSlot();
        DeleteAnim(m_gemHudIcons[i]);
    }
    if (m_cursor) {
        RemoveComponent(m_cursor);
        delete m_cursor;
        m_cursor = nullptr;
    }
    DeleteAnim(m_arrowActive);
    for (tbAnimComponent*& block : m_arrowBlocks) DeleteAnim(block);
    DeleteAnim(m_arrowBlock);
    DeleteAnim(m_wallBlock);
    DeleteAnim(m_arrowEmpty);
    DeleteText(m_matchTitleText);
    if (m_gemSweepTyper) {
        RemoveComponent(m_gemSweepTyper);
        delete m_gemSweepTyper;
        m_gemSweepTyper = nullptr;
    }
    DeleteText(m_gemSweepText);
    for (tbAnimComponent*& poof : m_poofs) DeleteAnim(poof);
    m_poofs.clear();
    if (m_resultsPrompt) {
        RemoveComponent(m_resultsPrompt);
        delete m_resultsPrompt;
        m_resultsPrompt = nullptr;
    }
    if (m_inspectPanel) {
        RemoveComponent(m_inspectPanel);
        delete m_inspectPanel;
        m_inspectPanel = nullptr;
    }
}

// ---- the frame --------------------------------------------------------------------------------

void CardGameManager::Update(float dt) {
    m_frameStep = dt;
    RefreshMatchTexts(false);

    const int32 state = m_stateMachine.GetState();
    if (m_pauseMenu && UpdatePauseMenu(state, dt)) return;

    UpdateTableStars(dt);
    UpdateSparkles(dt);
    UpdateLighting();

    UpdateFastForward(state);
    if (m_fastForward) dt *= 2.0f;

    UpdateTableView(dt);
    UpdateCheatRow();

    m_boardEnv.Update(dt);
    tbRenderPass::SetScreenClearColor(0xFF000000u);

    if (m_cursor) {
        m_cursor->UpdateMove(dt);
        m_cursor->Animate(dt);
    }
    UpdateHeldCard(state);
    UpdateDeckPiles();
    ProcessFinishedCards();
    RemoveFinishedPoofs();
    UpdateComponents(dt);
}

// The pause menu stops everything but itself: true when this frame ends with it.
bool CardGameManager::UpdatePauseMenu(int32 state, f32 dt) {
    const bool dialogueDone = DialogueManager::GetInstance().IsAtEnd();
    m_pauseMenu->SetFlag(state >= kMatchStateTurnStart && state <= kMatchStateMove && !m_pauseBlocked && dialogueDone &&
                         !m_abandoned);
    if (m_pauseMenu->IsOpen()) {
        if (!m_pausePaused && tbSoundManager::GetInstance().GetSceneCount() > 2)
            tbSoundManager::GetInstance().GetScene(2)->SetPaused(true);
        m_pausePaused = true;
        m_pauseMenu->Update(dt);
        return true;
    }
    if (m_pausePaused && tbSoundManager::GetInstance().GetSceneCount() > 2)
        tbSoundManager::GetInstance().GetScene(2)->SetPaused(false);
    m_pausePaused = false;
    if (m_pauseMenu->m_giveUpRequested) {
        m_pauseMenu->m_giveUpRequested = false;
        const int32 winner = m_isTwoPlayer ? 1 - m_currentPlayer : 1;
        const bool busy = state == kMatchStateGemFlip || state == kMatchStateTransmuteHand ||
                          state == kMatchStateBossPowerStrike || state == kMatchStateBossPowerEnd ||
                          state == kMatchStateMove;
        if (busy) {
            // The move or power under way finishes; the next end of turn ends the match.
            m_forfeitRequested = true;
        } else {
            m_abandoned = true;
            CancelSelection();
            m_forcedResult = winner;
            m_nextState = kMatchStateResult;
            m_stateMachine.SetState(kMatchStatePause);
            UpdateComponents(0.0f);
            return true;
        }
    }
    return false;
}

void CardGameManager::UpdateSparkles(f32 dt) {
    m_sparkleBoost = std::max(0.0f, m_sparkleBoost - dt);
    for (int32 i = 0; i < kSparkleCount; ++i) {
        tbAnimComponent* sparkle = m_sparkles[i];
        if (!sparkle) continue;
        const bool running = sparkle->IsPlaying("sparkle") && sparkle->GetLoopsRemaining() != 0;
        if (running) continue;
        if (m_sparkleTimers[i] > 0.0f) {
            m_sparkleTimers[i] -= dt;
            if (m_sparkleTimers[i] <= 0.0f && m_sparkleBoost > 0.0f) {
                sparkle->SetVisible(true);
                sparkle->SetPosition(
                    tbVector3(tbRandom::UnitF() * 40.0f - 20.0f, tbRandom::UnitF() * 20.0f - 10.0f, 2.0f));
                if (sparkle->HasSequence("sparkle")) sparkle->PlaySequence("sparkle", 1, 1.0f, true);
                sparkle->GetRenderObject().m_drawDepth = tbRandom::RangeF(-2.0f, 0.0f);
            }
        } else {
            sparkle->SetVisible(false);
            m_sparkleTimers[i] = 1.5f + tbRandom::UnitF() * 2.0f;
        }
    }
}

// Holding select plays the match faster, except while it rebuilds or the prompt is up.
void CardGameManager::UpdateFastForward(int32 state) {
    m_fastForward = m_fastAI = false;
    const tbController* first = tbInput::GetControllerForPlayer(0);
    if (first && state != kMatchStateFade && state != kMatchStateDeckEdit && !m_resultsPrompt) {
        const bool held = first->ActionHeldTime("select") > 0.0f ||
                          (Game::IsRelicQuickSelect() && first->ActionHeldTime("buttonR") > 0.0f);
        m_fastForward = m_fastAI = held;
    }
}

void CardGameManager::UpdateTableView(f32 dt) {
    if (m_gameCamera) {
        if (!m_cameraTween.IsDone()) {
            m_cameraTween.Update(dt);
            m_gameCamera->SetPosition(m_cameraFrom + (m_cameraTo - m_cameraFrom) * m_cameraTween.m_value);
        }
        m_gameCamera->Update(dt);
    }
    if (m_tableLayers) {
        m_tableLayers->SetCamera(m_gameCamera);
        m_tableLayers->Update(dt);
    }
}

// The cheat row rides with side 0's hand.
void CardGameManager::UpdateCheatRow() {
    if (!m_cheatRowTween.IsDone()) m_cheatRowTween.Update(m_frameStep);
    m_cheatRowBase = m_cheatRowFrom + (m_cheatRowTo - m_cheatRowFrom) * m_cheatRowTween.m_value;
    if (m_extraMoves > 0 || CountCheatCards() == 0)
        m_cheatRowFrom = m_cheatRowTo = m_cheatRowBase = tbVector3(-17.8f, -16.0f, 0.5f);
    for (int32 i = 0; i < kCheatSlots; ++i) {
        CardGameCard* cheat = m_cheatCards[0][i];
        if (!cheat) continue;
        const tbVector3 at = CheatSlotPosition(i, 0);
        cheat->SetPosition(at.x, at.y, at.z);
    }
}

void CardGameManager::UpdateHeldCard(int32 state) {
    if ((state == kMatchStateChooseCell || state == kMatchStateTutorialHint) &&
        !(m_stateMachine.IsStatePending() && m_stateMachine.GetPendingState() == kMatchStateTurnStart) && m_cursor) {
        CardGameCard* card =
            m_handCursor >= 0 && m_handCursor < kHandSlots ? m_hands[m_currentPlayer][m_handCursor] : nullptr;
        const tbVector3 at = m_cursor->GetDrawPosition();
        if (card && state == kMatchStateChooseCell && m_previewColumn < 0) {
            card->SetPosition(at.x, at.y, at.z - 0.3f);
            card->SetDepth(1.0f);
        }
        if (m_arrowActive) {
            m_arrowActive->SetPosition(m_arrowMarkerShown ? at + tbVector3(0.0f, 0.0f, -0.59f)
                                                          : tbVector3(0.0f, -50.0f, 0.0f));
            const int32 owner = card ? card->GetBlock().owner : m_currentPlayer;
            MenuAnim::SetPalette(m_arrowActive, owner == 0 ? CardGameCard::kPaletteSide0 : CardGameCard::kPaletteSide1);
            m_arrowActive->SetAngle(m_entryX != 0 || m_entryY != 0
                                        ? CardGameCard::ArrowRotation(DirectionOf(-m_entryX, -m_entryY), 0)
                                        : 0.0f);
        }
    }
}

void CardGameManager::UpdateDeckPiles() {
    for (int32 side = 0; side < kSides; ++side) {
        const int32 count = m_drawPiles[side].GetSize() + m_cardsInPlay[side];
        if (m_deckPiles[side]) {
            m_deckPiles[side]->SetVisible(count >= 1);
            // The pile's frames grow thinner as it shrinks; a bundle with fewer frames stops at its last.
            const int32 frame = count > kDeckCapacity ? 0 : kDeckCapacity - count;
            const int32 frames = m_deckPiles[side]->GetFrameCount();
            if (count >= 1 && frames > 0) m_deckPiles[side]->SetFrame(std::min(frame, frames - 1));
        }
        if (m_deckCountTexts[side]) m_deckCountTexts[side]->SetTextF("%i/%i", count, m_initialPileSize[side]);
    }
}

void CardGameManager::RemoveFinishedPoofs() {
    for (size_t i = 0; i < m_poofs.size();) {
        tbAnimComponent* poof = m_poofs[i];
        if (poof->GetLoopsRemaining() == 0) {
            m_poofs.erase(m_poofs.begin() + long(i));
            DeleteAnim(poof);
        } else {
            ++i;
        }
    }
}

void CardGameManager::OnEnterState() {
    if (m_stateMachine.GetState() < kMatchStateResult) {
        CardMatchFlow(*this).Enter();
    } else {
        CardMatchEnd(*this).Enter();
    }
}

void CardGameManager::UpdateState() {
    m_frameTime = m_stateMachine.GetDeltaTime();
    UpdateStorm();
    const int32 state = m_stateMachine.GetState();
    if (state >= kMatchStateTurnStart && state <= kMatchStateMove) {
        m_matchTime += m_frameTime;
        m_turnTime += m_frameTime;
    }
    if (m_selectCallout)
        m_selectCallout->ShowCallout(state != kMatchStateInspect && state >= kMatchStateTurnStart &&
                                     state < kMatchStateResult);
    if (state < kMatchStateResult) {
        CardMatchFlow(*this).Update();
    } else {
        CardMatchEnd(*this).Update();
    }
    UpdateBossMarkers();
    UpdateCoinTrail();
}

void CardGameManager::OnExitState() {
    if (m_stateMachine.GetPreviousState() < kMatchStateResult) {
        CardMatchFlow(*this).Exit();
    } else {
        CardMatchEnd(*this).Exit();
    }
}

// ---- presentation -------------------------------------------------------------------------------

int32 CardGameManager::TitleRibbonPieces(f32 width) {
    if (width <= 11.0f) return 0;
    return std::min(int32(std::ceil((width - 11.0f) / 3.2f)), kRibbonPieces - 1) + 1;
}

int32 CardGameManager::GemSweepPieces(f32 width) {
    const int32 steps = width > 6.0f ? std::min(int32(std::ceil((width - 6.0f) / 3.2f)), kRibbonPieces - 1) + 1 : 0;
    return std::max(steps, 4);
}

tbVector3 CardGameManager::CheatSlotPosition(int32 index, int32 layer) const {
    tbVector3 at(m_cheatRowBase.x + 2.8f * f32(index), m_cheatRowBase.y, m_cheatRowBase.z + f32(1 - layer) * 0.1f);
    const int32 s = m_cheatCursor, n = CountCheatCards();
    if (s < 1) {
        at.z += 0.2f * f32(index);
    } else if (s == n - 1) {
        at.z -= 0.2f * f32(index);
    } else if (index == 1) {
        at.z -= 0.2f;
    }
    return at;
}

void CardGameManager::StartGemFlash() {
    m_gemFlash = true;
    m_gemFlashTween.Start(kTweenCurve_OutQuad, 0.2f);
    m_gemFlashTimer = 0.6f;
}

void CardGameManager::UpdateLighting() {
    if (m_bossLightOn) {
        if (IsBossPowerRunning()) {
            m_bossLightPulse.Update(m_frameStep);
            if (m_bossLightPulse.IsDone()) m_bossLightPulse.Start(kTweenCurve_Linear, 0.5f);
            const f32 a = 1.0f - m_bossLightPulse.m_value;
            uint32 colour = 0xFF000000u;
            for (uint32 shift : {0u, 8u, 16u}) {
                const uint32 channel = (m_bossLightColour >> shift) & 0xFFu;
                colour |= uint32(std::floor(f32(channel) * a)) << shift;
            }
            ControllerLight::SetColorAll(colour, ControllerLight::kPriority_Normal);
        } else {
            m_bossLightOn = false;
            ControllerLight::SetColorAll(m_currentPlayer == 1 ? kSide1Light : kCardGameLight,
                                         ControllerLight::kPriority_Normal);
        }
    }
    if (!m_gemFlash) return;
    if (m_gemFlashTimer > 0.0f) {
        m_gemFlashTween.Update(m_frameStep);
        m_gemFlashTimer -= m_frameStep;
        const f32 a = 1.0f - m_gemFlashTween.m_value;
        const uint32 r = uint32(std::floor(255.0f * a));
        const uint32 g = uint32(int32(std::floor(55.0f * a)) - 56) & 0xFFu;
        ControllerLight::SetColorAll(0xFF000000u + (r << 16) + (g << 8) + r, ControllerLight::kPriority_Normal);
        return;
    }
    m_gemFlash = false;
    ControllerLight::SetColorAll(m_currentPlayer == 1 ? kSide1Light : kCardGameLight,
                                 ControllerLight::kPriority_Normal);
}

void CardGameManager::RefreshMatchTexts(bool force) {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (!force && language == m_language) return;
    m_language = language;
    m_menuText.Release();
    m_menuText.Load(kMatchMenuStrings, language);
    if (m_infoPlate) m_infoPlate->RefreshInfoPlate();
    if (m_roundPlate) m_roundPlate->RefreshRoundPlate();
    if (m_selectCallout) m_selectCallout->RefreshCallout();
    if (m_inspectPanel) m_inspectPanel->Refresh();
    if (m_gemSweepText) {
        const char* text = m_menuText.GetString("card_gemsweep");
        m_gemSweepText->SetText(text ? text : "");
        m_gemSweepText->SetVisible(false);
        const int32 pieces = GemSweepPieces(m_gemSweepText->GetTextWidth());
        m_introBarPieces = pieces;
        for (int32 side = 0; side < kSides; ++side) {
            for (int32 i = 0; i < kRibbonPieces; ++i) {
                if (m_introBarExtensions[side][i] && i >= pieces) m_introBarExtensions[side][i]->SetVisible(false);
            }
        }
    }
    LayoutTitleRibbon();
}

void CardGameManager::FormatMatchTitle(char* text, size_t size) const {
    if (m_turnLimit > 0) {
        const char* format = m_menuText.GetString("card_match_turnlimit");
        TextFormat::Format(text, size, format ? format : "", {m_turnLimit});
    } else {
        const char* format = m_menuText.GetString("card_match");
        TextFormat::Format(text, size, format ? format : "", {m_sideNames[0].c_str(), m_sideNames[1].c_str()});
    }
}

const char* CardGameManager::GetBannerText() const { return m_matchTitleText ? m_matchTitleText->GetText() : ""; }

void CardGameManager::LayoutTitleRibbon() {
    if (!m_matchTitleText) return;
    const f32 width = m_matchTitleText->GetTextWidth();
    m_bannerBarPieces = TitleRibbonPieces(width);
    m_bannerBundle = m_matchTitleText->GetTextHeight() >= 3.6f ? "menus/textRibbonTall.anb" : kManagerCarder;
    const f32 y = m_matchTitleText->GetPosition().y;
    for (int32 side = 0; side < kSides; ++side) {
        const f32 mirror = side == 0 ? -1.0f : 1.0f;
        DeleteAnim(m_bannerBars[side]);
        tbAnimComponent* end = MakeAnim(m_bannerBundle, "textBarIntro", tbVector3(0.0f, y, -6.0f), -5.0f);
        end->SetScale(tbVector3(mirror, 1.0f, 1.0f));
        end->SetVisible(false);
        m_bannerBars[side] = end;
        for (int32 i = 0; i < kRibbonPieces; ++i) {
            DeleteAnim(m_bannerBarExtensions[side][i]);
            if (i >= m_bannerBarPieces) continue;
            tbAnimComponent* piece =
                MakeAnim(m_bannerBundle, "textBarExtensionIntro", tbVector3(0.0f, y, -6.0f), -5.0f);
            piece->SetScale(tbVector3(mirror, 1.0f, 1.0f));
            piece->SetVisible(false);
            m_bannerBarExtensions[side][i] = piece;
        }
    }
}

void CardGameManager::SetBoardVisible(bool show) {
    for (CellFrame& frame : m_cellFrames) {
        if (frame.piece) frame.piece->SetVisible(show);
        for (tbAnimComponent* peg : frame.pegs) {
            if (peg) peg->SetVisible(show);
        }
        for (tbAnimComponent* strip : frame.strips) {
            if (strip) strip->SetVisible(show);
        }
    }
    if (m_tableLayers) {
        for (int32 i = 0; i < int32(m_tableLayers->GetLayerCount()); ++i) m_tableLayers->SetLayerVisible(i, show);
    }
    for (int32 i = 0; i < kTableStarSlots; ++i) {
        if (m_tableStars[i])
            m_tableStars[i]->SetVisible(show && !(m_tableStarPhases[i] >= 51 && m_tableStarPhases[i] <= 54));
    }
    for (int32 i = 0; i < m_pitCount; ++i) {
        if (m_pits[i].object) m_pits[i].object->SetVisible(show);
    }
}

void CardGameManager::ShowCellInfo() {
    if (!m_inspectPanel) return;
    const int32 x = m_cursorX, y = m_cursorY;
    const CardGameCard* card = IsCell(x, y) ? GetCell(x, y) : nullptr;
    if (card && !card->IsRock()) {
        m_inspectPanel->ShowCard(card->GetCardId(), card->GetCardId(), card->GetBlock().owner, false);
        return;
    }
    int32 code = -1;
    if (m_stateMachine.GetPreviousState() == kMatchStateChoosePrize) {
        code = -1;
    } else if (card && card->IsRock()) {
        code = CardGameCard::kId_Rock;
    } else if (FindOpenPit(x, y, false) >= 0) {
        code = CardGameCard::kId_Pit;
    } else if (IsGemSlotPosition(x, y)) {
        code = CardGameCard::kId_GemSquare;
    } else if (IsCell(x, y) && m_boardLayout[Cell(x, y)] == kCardCell_Edge) {
        code = CardGameCard::kId_Graveyard;
    } else if (IsCell(x, y)) {
        code = CardGameCard::kId_Active;
    }
    m_inspectPanel->ShowCard(code, code, 0, false);
}

void CardGameManager::CancelSelection() {
    RestoreBoardSnapshot();
    m_boardPick = false;
    if (m_handCursor >= 0 && m_handCursor < kHandSlots && m_currentPlayer >= 0 && m_currentPlayer < kSides) {
        if (CardGameCard* card = m_hands[m_currentPlayer][m_handCursor]) {
            const tbVector3 at = CardHandToWorld(m_handCursor, m_currentPlayer, 1);
            card->SetPosition(at.x, at.y, at.z);
            card->SetDepth(kCardDepth);
        }
    }
    m_handCursor = -1;
    m_cheatCursor = -1;
    if (m_matchTitleText) m_matchTitleText->SetVisible(false);
    RestoreBoardSnapshot();
    if (m_infoPlate) {
        m_infoPlate->SetInfoMessage(nullptr, nullptr);
        m_infoPlate->SetInfoText(nullptr, nullptr);
        m_infoPlate->ClosePlate();
    }
    m_previewColumn = -1;
    UpdateGemHud(true, true);
    if (m_wallBlock) m_wallBlock->SetVisible(false);
    if (m_arrowBlock) m_arrowBlock->SetVisible(false);
    if (m_arrowEmpty) m_arrowEmpty->SetVisible(false);
}

int32 CardGameManager::CountCheatCards() const {
    if (m_extraMoves > 0) return 0;
    int32 count = 0;
    for (const CardGameCard* card : m_cheatCards[0]) count += card ? 1 : 0;
    return count;
}

void CardGameManager::HandCursorInput(const tbController* controller, int32 side) {
    if (!controller) controller = TurnController();
    if (!controller || side < 0 || side >= kSides) return;
    const int32 n = side == 0 ? CountCheatCards() : 0;
    const int32 oldSlot = m_handCursor, oldCheat = m_cheatCursor;
    const auto filled = [&](int32 slot) { return slot >= 0 && slot < kHandSlots && m_hands[side][slot]; };
    int32 top = -1, bottom = -1;
    for (int32 slot = 0; slot < kHandSlots; ++slot) {
        if (!filled(slot)) continue;
        if (top < 0) top = slot;
        bottom = slot;
    }
    const auto openRow = [&]() {
        m_cheatCursor = n == 3 ? 1 : 0;
        PlaySound(705);
        m_cheatRowFrom = m_cheatRowBase;
        m_cheatRowTo = tbVector3(-17.5f, -8.8f, 0.5f);
        m_cheatRowTween.Start(kTweenCurve_OutQuad, 0.4f);
    };
    const auto closeRow = [&](int32 slot) {
        m_cheatCursor = -1;
        PlaySound(705);
        m_cheatRowFrom = m_cheatRowBase;
        m_cheatRowTo = tbVector3(-17.8f, -12.0f, 0.5f);
        m_cheatRowTween.Start(kTweenCurve_OutQuad, 0.4f);
        m_handCursor = slot;
    };
    const auto step = [&](int32 delta) {
        int32 slot = m_handCursor < 0 ? 0 : m_handCursor;
        for (int32 tries = 0; tries < kHandSlots; ++tries) {
            slot = (slot + delta + kHandSlots) % kHandSlots;
            if (filled(slot)) {
                if (slot != m_handCursor) PlaySound(705);
                m_handCursor = slot;
                return;
            }
        }
    };
    if (controller->ActionPressed("up") > 0.0f) {
        if (m_cheatCursor >= 0) {
            closeRow(bottom);
        } else if (n > 0 && m_handCursor == top) {
            openRow();
        } else {
            step(-1);
        }
    } else if (controller->ActionPressed("down") > 0.0f) {
        if (m_cheatCursor >= 0) {
            closeRow(top);
        } else if (n > 0 && m_handCursor == bottom) {
            openRow();
        } else {
            step(1);
        }
    } else if (m_cheatCursor >= 0 && n > 0) {
        if (controller->ActionPressed("left") > 0.0f) {
            m_cheatCursor = (m_cheatCursor + n - 1) % n;
            PlaySound(705);
        } else if (controller->ActionPressed("right") > 0.0f) {
            m_cheatCursor = (m_cheatCursor + 1) % n;
            PlaySound(705);
        }
    }
    if (m_handCursor == oldSlot && m_cheatCursor == oldCheat) return;
    if (!m_cursor) return;
    if (m_cheatCursor >= 0) {
        m_cursor->MoveTo(CheatSlotPosition(m_cheatCursor, 2), false);
        if (m_inspectPanel && m_cheatCards[0][m_cheatCursor])
            m_inspectPanel->ShowCard(m_cheatCards[0][m_cheatCursor]->GetCardId(), 0, 0, false);
    } else if (m_handCursor >= 0) {
        m_cursor->MoveTo(CardHandToWorld(m_handCursor, side, 4), false);
        if (m_inspectPanel && filled(m_handCursor))
            m_inspectPanel->ShowCard(m_hands[side][m_handCursor]->GetCardId(), 0, side, false);
    }
}

int32 CardGameManager::NextFinalBossPower() {
    constexpr int32 kLightning = 4;
    if (m_finalBossPowerCount > 0 && m_bossAttack == kLightning && m_finalBossLastDrawn != kLightning)
        return m_finalBossLastDrawn;
    if (m_finalBossPowerIndex >= m_finalBossPowerCount) {
        const int32 last = m_finalBossPowerCount == 3 ? m_finalBossPowers[2] : 0;
        if (m_finalBossFirstList) {
            m_finalBossPowers[0] = (tbRandom::Next() % 2u) == 0 ? 2 : 3;
            m_finalBossPowers[1] = kLightning;
            m_finalBossPowers[2] = 1;
            m_finalBossFirstList = false;
        } else {
            do {
                m_finalBossPowers[0] = 1;
                m_finalBossPowers[1] = 2;
                m_finalBossPowers[2] = 3;
                for (int32 i = 2; i > 0; --i)
                    std::swap(m_finalBossPowers[i], m_finalBossPowers[tbRandom::Next() % uint32(i + 1)]);
            } while (last != 0 && m_finalBossPowers[0] == last);
        }
        m_finalBossPowerCount = 3;
        m_finalBossPowerIndex = 0;
    }
    m_finalBossLastDrawn = m_finalBossPowers[m_finalBossPowerIndex++];
    return m_finalBossLastDrawn;
}

const tbController* CardGameManager::TurnController() const {
    return tbInput::GetControllerForPlayer(m_isTwoPlayer ? 0 : m_currentPlayer);
}

void CardGameManager::RespawnTableStar(int32 index) {
    tbAnimComponent* star = m_tableStars[index];
    if (!star) return;
    static constexpr f32 kQuadrants[4][2] = {{-9.6f, 9.6f}, {9.6f, 9.6f}, {-9.6f, -9.6f}, {9.6f, -9.6f}};
    const int32 q = int32(tbRandom::Next() % 4u);
    star->SetPosition(tbVector3(kQuadrants[q][0] + tbRandom::RangeF(-3.5f, 3.5f),
                                kQuadrants[q][1] + tbRandom::RangeF(-3.5f, 3.5f), 24.5f));
    star->GetRenderObject().m_drawDepth = tbRandom::RangeF(15.0f, 22.0f);
}

void CardGameManager::UpdateTableStars(f32 dt) {
    if (!m_isCardiaTable) return;
    const bool layerShown = m_tableLayers && m_tableLayers->GetLayerCount() > 0 && m_tableLayers->IsLayerVisible(0);
    for (int32 i = 0; i < kTableStarSlots; ++i) {
        tbAnimComponent* star = m_tableStars[i];
        if (!star) continue;
        int32& phase = m_tableStarPhases[i];
        star->SetVisible(layerShown && !(phase >= 51 && phase <= 54));
        m_tableStarTimers[i] -= dt;
        if (m_tableStarTimers[i] >= 0.0f) continue;
        if (phase >= 41 && phase <= 49) RespawnTableStar(i);
        m_tableStarSpeeds[i] = 0.0f;
        phase = int32(tbRandom::Next() % 100u);
        m_tableStarTimers[i] = 2.0f + tbRandom::UnitF() * 8.0f;
        if (phase >= 71 && phase <= 79) RespawnTableStar(i);
        if (phase >= 31 && phase <= 49) {
            m_tableStarTimers[i] = tbRandom::RangeF(1.0f, 3.0f);
            m_tableStarSpeeds[i] = tbRandom::RangeF(0.1f, 0.3f);
        }
    }
}

void CardGameManager::UpdateCoinTrail() {
    if (m_extraMoves <= 0 || !m_coin) return;
    m_coinTween.Update(m_frameTime);
    m_coin->SetPosition(m_coinFrom + (m_coinTo - m_coinFrom) * m_coinTween.m_value);
    DebrisEffect::SpawnRandomPiece(&m_boardEnv, m_coin->GetPosition(), 0.0f);
}

void CardGameManager::ProcessFinishedCards() {
    // Board actions hold card pointers while a move plays; dealt cards go back to their piles
    // at the match's end, so only the board's own gone cards are deleted here.
    if (!m_actionLists.empty()) return;
    std::vector<CardGameCard*> gone;
    for (CardGameCard* card : m_matchCards) {
        if (card->GetState() != CardGameCard::kState_Gone) continue;
        if (IsInHand(card) || IsOnBoard(card) || card == m_prizeCardObject) continue;
        if (std::find(m_drawnCards.begin(), m_drawnCards.end(), card) != m_drawnCards.end()) continue;
        bool cheat = false;
        for (const auto& row : m_cheatCards) {
            for (const CardGameCard* c : row) cheat = cheat || c == card;
        }
        if (!cheat) gone.push_back(card);
    }
    for (CardGameCard* card : gone) DeleteCard(card);
}

// ---- turn steps -------------------------------------------------------------------------------

void CardGameManager::EndTurn(bool keepLooks) {
    m_moveDelay = m_stateMachine.GetTimeInState() + 0.01f;
    if (!keepLooks) {
        for (CardGameCard* card : m_board) {
            if (card) card->OnTurnPassed(m_currentPlayer, false);
        }
    }
    for (int32 i = 0; i < m_gemSlotCount; ++i) {
        const GemSlot& gem = m_gems[i];
        const CardGameCard* card = gem.x >= 0 ? GetCell(gem.x, gem.y) : nullptr;
        if (card && !card->IsRock() && card->IsOnGem() && card->GetFrontLayer() &&
            card->GetFrontLayer()->HasSequence("getGemFanfare") && !card->GetFrontLayer()->IsPlaying("getGemFanfare")) {
            card->GetFrontLayer()->PlaySequence(card->IsFoil() ? "getGemFanfareFoil" : "getGemFanfare", 1, 1.0f, true);
        }
    }

    const int32 previous = m_currentPlayer;
    m_nextPlayer = 1 - previous;
    int32 dealt = 0;
    if (m_extraMoves < 2) {
        m_extraMoves = 0;
        if (!m_boardPick) dealt += DrawCards(previous);
        dealt += DrawCards(m_nextPlayer);
        m_movePause = dealt > 1 ? std::max(0.6f, 0.2f * f32(dealt)) : 0.0f;
    } else {
        --m_extraMoves;
        m_nextPlayer = previous;
    }

    // The model decides as the computer sees the board; the real rules have the last word, so
    // that no side is ever left with a turn it cannot play.
    BuildBoardModel(m_nextPlayer);
    CardGameAI model(m_boardModel);
    const bool validMove = model.HasAnyMove(m_boardModel.hands[0]) && HasValidMove(m_nextPlayer);
    const bool centreFull = IsCentreFull();
    bool handEmpty = true;
    for (const CardGameCard* card : m_hands[m_nextPlayer]) handEmpty = handEmpty && !card;
    m_endNoMoves = m_endCenterFull = m_endTurnLimit = false;
    if (m_forfeitRequested) {
        m_forcedResult = m_isTwoPlayer ? 1 - m_currentPlayer : 1;
        m_nextState = kMatchStateResult;
    } else if (!validMove || centreFull) {
        m_nextState = kMatchStateResult;
        m_endNoMoves = !validMove;
        m_endCenterFull = centreFull;
        if (handEmpty && !centreFull) m_sideOutOfCards = m_nextPlayer;
    } else if (handEmpty) {
        m_nextState = kMatchStateResult;
        m_sideOutOfCards = m_nextPlayer;
    } else if (m_turnLimit > 0 && m_playerTurns[0] >= m_turnLimit && previous == 1) {
        m_nextState = kMatchStateResult;
        m_endTurnLimit = true;
    } else {
        m_nextState = kMatchStateNextSide;
    }
    m_stateMachine.SetState(kMatchStatePause);

    if (m_nextState == kMatchStateResult) {
        // Cards dealt to a hand that no hand and no cell holds any more go back to their piles.
        std::vector<CardGameCard*> stray;
        for (CardGameCard* card : m_drawnCards) {
            if (!IsInHand(card) && !IsOnBoard(card)) stray.push_back(card);
        }
        for (CardGameCard* card : stray) {
            ReturnCardToPile(card);
            DeleteCard(card);
        }
    }
    if (m_previewColumn >= m_boardMinX && m_previewColumn < m_boardMaxX) RestoreBoardSnapshot();
    m_previewColumn = -1;
    m_arrowMarkerShown = true;
    SaveBoardSnapshot();
}

void CardGameManager::StepPushFeedback(CardGameCard* card, int32 x, int32 y, int32 dx, int32 dy, bool reset,
                                       bool fast) {
    if (reset) {
        m_previewTimer = 0.0f;
        RestoreBoardSnapshot();
        m_previewColumn = -1;
        return;
    }
    const f32 step = fast ? 4.0f * m_frameStep : m_frameStep;
    m_previewTimer += step;
    bool restart = m_previewColumn < 0;
    if (m_previewTimer > (fast ? kPreviewPeriodFast : kPreviewPeriod)) {
        m_previewTimer = 0.0f;
        restart = true;
    }
    if (fast) m_previewTimer = std::min(m_previewTimer, kPreviewHoldFast);
    if (restart) {
        if (fast) PlaySound(kSound_PreviewRestart);
        RestoreBoardSnapshot();
        FreeActionLists();
        if (card) {
            const tbVector3 at = m_cursor ? m_cursor->GetDrawPosition() : CardCellToWorld(x, y, 1);
            card->SetPosition(at.x, at.y, at.z - 0.3f);
        }
        CardMove move;
        move.card = card;
        move.x = x;
        move.y = y;
        move.dx = dx;
        move.dy = dy;
        BeginMove(move, true, fast);
        m_previewClock = 0.0f;
        m_previewColumn = x;
    }
    m_previewClock += m_frameStep;
    if (card && (dx != 0 || dy != 0 || m_previewClock > kPreviewPushDelay)) {
        if (!ExecuteMove(fast ? 3.0f * m_frameStep : m_frameStep)) m_previewTimer = 0.01f;
    }
}

void CardGameManager::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

void CardGameManager::Shake(f32 magnitude, f32 seconds) {
    if (m_gameCamera) m_gameCamera->AddShake(magnitude, seconds);
}

// ---- positions --------------------------------------------------------------------------------

tbVector3 CardGameManager::CardCellToWorld(int32 x, int32 y, int32 layer) const {
    tbVector3 at(m_boardOrigin.x * 0.1f + f32(x - 2) * 4.8f, m_boardOrigin.y * 0.1f + f32(2 - y) * 4.8f,
                 m_boardOrigin.z * 0.1f + 2.0f + f32(1 - layer) * 0.6f);
    if (tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight()) {
        tbVector3 offset;
        tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
        at.y += 0.5f * offset.y;
    }
    return at;
}

namespace {
f32 ScreenOffsetY() {
    if (!tbRenderDevice::Exists()) return 0.0f;
    tbVector3 offset;
    tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}
}  // namespace

void CardGameManager::FitBoardInView() {
    // The five rows and the key plate under them stand one above the other: a view too short for
    // both (16:9 is 22.5 units high, the board alone 24) is zoomed out, and lowered so that the
    // board's top row meets its top edge and the plate lies under the bottom row.
    tbShape view;
    m_gameCamera->GetViewBounds(view);
    const f32 half = view.GetHalfExtentsRef().y / m_gameCamera->GetZoom();
    const f32 top = CardCellToWorld(0, 0, 1).y + kBoardCellHalf + kBoardViewMargin;
    const f32 bottom = CardCellToWorld(0, kCardBoardSize - 1, 1).y - kBoardCellHalf - kKeyPlateHeight;
    m_cameraRest = tbVector3();
    m_boardFitted = half > 0.0f && top - bottom > 2.0f * half;
    if (m_boardFitted) {
        const f32 zoom = (top - bottom) / (2.0f * half);
        m_gameCamera->SetZoom(zoom);
        m_cameraRest = tbVector3(0.0f, top - half * zoom, 0.0f);
    }
    m_gameCamera->SetPosition(m_cameraRest);
    m_gameCamera->SetDesiredPosition(m_cameraRest);
}

f32 CardGameManager::ViewEdgeDrop(const tbGameCamera* camera) {
    if (!camera || camera->GetZoom() <= 1.0f) return 0.0f;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 half = view.GetHalfExtentsRef().y;
    return half - half / camera->GetZoom();
}

tbVector3 CardGameManager::CardHandToWorld(int32 slot, int32 side, int32 layer) {
    return tbVector3(side == 0 ? -14.9f : 14.9f, 4.25f - 5.0f * f32(slot) + ScreenOffsetY(),
                     2.0f + f32(1 - layer) * 0.1f);
}

tbVector3 CardGameManager::DeckPilePosition(int32 side) {
    return tbVector3(side == 0 ? -12.5f : 12.5f, 9.5f + ScreenOffsetY(), -3.0f);
}

bool CardGameManager::FancyAllowed(int32 side) const {
    return side == 0 && ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyCards);
}

void CardGameManager::UpdateGemHud(bool animateLoss, bool animateGain) {
    (void)animateLoss;
    (void)animateGain;
    int32 counts[kSides];
    CountGems(counts);
    for (int32 side = 0; side < kSides; ++side) {
        for (int32 i = 0; i < m_gemSlotCount; ++i) {
            tbAnimComponent* icon = m_gemHudSlots[side][i];
            if (!icon) continue;
            const bool held = i < counts[side];
            if (icon->HasSequence(held ? "hudGem" : "hudGemEmpty"))
                icon->PlaySequence(held ? "hudGem" : "hudGemEmpty", -1, 1.0f, false);
            icon->GetRenderObject().m_drawDepth = held ? 7.0f : 10.0f;
        }
        m_gemsShown[side] = counts[side];
    }
}

// ---- the board --------------------------------------------------------------------------------

bool CardGameManager::InBounds(int32 x, int32 y) const {
    return x >= m_boardMinX && x < m_boardMaxX && y >= m_boardMinY && y < m_boardMaxY;
}

int32 CardGameManager::DirectionOf(int32 dx, int32 dy) {
    if (dx != 0) return dx <= 0 ? kCardDirLeft : kCardDirRight;
    return dy <= 0 ? kCardDirUp : kCardDirDown;
}

void CardGameManager::DirectionVector(int32 direction, int32* dx, int32* dy) {
    static constexpr int32 kDx[4] = {0, -1, 0, 1};
    static constexpr int32 kDy[4] = {-1, 0, 1, 0};
    *dx = kDx[direction & 3];
    *dy = kDy[direction & 3];
}

void CardGameManager::SetLayout(int32 x, int32 y, int32 word) {
    if (x < 0 || x >= kCardBoardSize || y < 0 || y >= kCardBoardSize) return;
    m_boardLayout[Cell(x, y)] = word;
    m_boardSlotKind[Cell(x, y)] = word == kCardCell_None ? 0 : (word == kCardCell_Edge ? 2 : 1);
}

CardGameCard* CardGameManager::MakeCard(int32 cardId, int32 owner, bool placed) {
    const CardGameCard::Placement placement = {cardId, 0, owner, owner, true};
    CardGameCard* card = CardGameCard::CreateForMatch(this, -1, placement, owner >= 0 && FancyAllowed(owner));
    if (!card) return nullptr;
    card->m_pScreen = &m_boardEnv;
    if (placed) card->MarkPlaced();
    AddComponent(card, true);
    m_matchCards.push_back(card);
    return card;
}

void CardGameManager::PutCard(int32 x, int32 y, CardGameCard* card) {
    if (!IsCell(x, y)) return;
    m_board[Cell(x, y)] = card;
    m_boardSnapshot[Cell(x, y)] = card;
    if (!card) return;
    const tbVector3 at = CardCellToWorld(x, y, card->IsRock() ? 4 : 0);
    card->SetPosition(at.x, at.y, at.z);
    card->SetOnGraveyard(m_boardLayout[Cell(x, y)] == kCardCell_Edge);
    card->GetBlock().m_onGem = IsGemSlot(x, y);
    card->SaveState();
}

void CardGameManager::SetHand(int32 side, int32 slot, CardGameCard* card) {
    m_hands[side][slot] = card;
    if (card) card->m_handIndex = slot;
}

const char* CardGameManager::SetUpBoard(const CardBoardRecord& record, std::vector<CardGameCard*> preplaced[kSides]) {
    m_startRow = record.startRow;
    m_startColumn = record.startColumn;
    m_boardOrigin.x = record.originX;
    m_boardOrigin.y = record.originY;
    const CardBoardRecord* layout = &record;
    const int32 boards = g_cardData.GetBoardCount();
    if (record.baseBoard != 0) {
        if (record.baseBoard > 0 && record.baseBoard < boards) {
            layout = &g_cardData.GetBoard(record.baseBoard);
        } else {
            tbLog(
                "CardGameManager: board \"%s\" names base board %d, which the card data lacks; it plays the "
                "standard board\n",
                record.GetName(), record.baseBoard);
            layout = nullptr;
        }
    }
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        const int32 word = record.cells[i];
        m_boardSlotKind[i] = word == kCardCell_None ? 0 : (word == kCardCell_Edge ? 2 : 1);
    }
    if (layout == &record) {
        for (int32 i = 0; i < kCardBoardCells; ++i) m_boardLayout[i] = record.cells[i];
    } else if (layout) {
        m_startRow = layout->startRow;
        m_startColumn = layout->startColumn;
        m_boardOrigin.x = layout->originX;
        m_boardOrigin.y = layout->originY;
        for (int32 i = 0; i < kCardBoardCells; ++i) m_boardLayout[i] = layout->cells[i];
    }
    // A layout holds cells, edge cells and nothing; any other word is no cell.
    bool odd = false;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        const int32 word = m_boardLayout[i];
        if (word != kCardCell_None && word != kCardCell_Edge && word != kCardCell_Empty) {
            m_boardLayout[i] = kCardCell_None;
            odd = true;
        }
    }
    if (odd)
        tbLog("CardGameManager: board \"%s\" has cells that are no cell kind; they stay empty\n", record.GetName());
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        if (layout == &record)
            m_boardSlotKind[i] = m_boardLayout[i] == kCardCell_None ? 0 : (m_boardLayout[i] == kCardCell_Edge ? 2 : 1);
    }
    if (layout == &record) return record.GetName();
    if (!layout) return record.GetName();

    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            const CardRecord* cardRecord = record.GetCellCard(y, x);
            if (!cardRecord) continue;
            if (m_boardLayout[Cell(x, y)] == kCardCell_None) {
                tbLog("CardGameManager: board \"%s\" places card %d outside its cells; it is left out\n",
                      record.GetName(), cardRecord->type);
                continue;
            }
            const int32 side = record.IsCellSide0(y, x) ? 0 : 1;
            const CardGameCard::Placement placement = {cardRecord->type, m_preplacedCount[side], side, side, true};
            CardGameCard* card = CardGameCard::CreateForMatch(this, -1, placement, FancyAllowed(side));
            if (!card) continue;
            card->m_pScreen = &m_boardEnv;
            card->SetDepth(kCardDepth);
            preplaced[side].push_back(card);
            ++m_preplacedCount[side];
            m_hasPreplacedCards = true;
            card->MarkPlaced();
            card->GetStateComponent().SetState(CardGameCard::kState_Hidden);
            AddComponent(card, true);
            m_matchCards.push_back(card);
            m_board[Cell(x, y)] = card;
            const tbVector3 at = CardCellToWorld(x, y, 0);
            card->SetPosition(at.x, at.y, at.z);
        }
    }
    return layout->GetName();
}

void CardGameManager::PlaceGem(int32 index, int32 x, int32 y) {
    if (index < 0 || index >= kMaxGems) return;
    GemSlot& gem = m_gems[index];
    gem.x = x;
    gem.y = y;
    m_gemSlotCount = std::max(m_gemSlotCount, index + 1);
    m_gemPos[index].x = x;
    m_gemPos[index].y = y;
    if (!gem.object) gem.object = MakeAnim(kManagerCarder, "tableGem", CardCellToWorld(x, y, 3), 5.0f);
    gem.object->SetPosition(CardCellToWorld(x, y, 3));
    gem.object->GetRenderObject().m_flags |= tbRenderObject::kFlag_PixelSnap;
    gem.object->SetVisible(false);
}

void CardGameManager::PlacePit(int32 row, int32 column) {
    int32 index = -1;
    for (int32 i = 0; i < m_pitCount; ++i) {
        if (m_pits[i].x == column && m_pits[i].y == row) index = i;
    }
    if (index < 0) {
        if (m_pitCount >= kMaxPits) return;
        index = m_pitCount++;
    }
    Pit& pit = m_pits[index];
    pit.x = column;
    pit.y = row;
    if (!pit.object) pit.object = MakeAnim(kManagerCarder, nullptr, CardCellToWorld(column, row, -4), 10.0f);
    tbAnimComponent* anim = pit.object;
    anim->SetPosition(CardCellToWorld(column, row, -4));
    anim->GetRenderObject().m_flags |= tbRenderObject::kFlag_PixelSnap;
    anim->GetRenderObject().m_drawDepth = 10.0f;
    if (anim->HasSequence("pit")) anim->PlaySequence("pit", -1, 1.0f, true);
    const int32 frames = anim->GetFrameCount();
    const uint32 draw = m_matchRandom.Next();
    if (frames > 0) anim->SetFrame(int32(draw % uint32(frames)));
    anim->SetVisible(true);
    pit.covered = false;
    pit.coveredAtSnapshot = false;
}

CardGameCard* CardGameManager::CreateRock(int32 index, bool drop) {
    if (index < 0 || index >= int32(m_rockCount)) return nullptr;
    const CellPos& at = m_rockPos[index];
    if (!IsCell(at.x, at.y) || GetCell(at.x, at.y)) return nullptr;
    CardGameCard* rock = MakeCard(CardGameCard::kId_Rock, -1, true);
    if (!rock) return nullptr;
    const tbVector3 cell = CardCellToWorld(at.x, at.y, 4);
    rock->SetDepth(5.5f - 0.01f * f32(index));
    if (drop) {
        rock->DropRock(cell + tbVector3(0.0f, 28.8f, 0.0f), cell);
    } else {
        rock->SetPosition(cell.x, cell.y, cell.z);
        rock->GetStateComponent().SetState(CardGameCard::kState_RockLanded);
    }
    m_board[Cell(at.x, at.y)] = rock;
    rock->GetBlock().m_onGem = IsGemSlot(at.x, at.y);
    return rock;
}

int32 CardGameManager::MatchMusicEvent(int32 battleIndex, int32 theme, uint32 random) {
    static constexpr int32 kBattleMusic[7] = {631, 630, 656, 653, 657, 654, 644};
    static constexpr int32 kThemeMusic[4] = {656, 653, 657, 654};
    if (battleIndex >= 0) {
        const CardBattleRecord* battle = g_cardData.IsLoaded() ? g_cardData.FindBattle(battleIndex) : nullptr;
        const int32 kind = battle ? battle->music : 0;
        return kind >= 1 && kind <= 7 ? kBattleMusic[kind - 1] : 629;
    }
    if (battleIndex == CardMatchParams::kBattleTwoPlayer) {
        if (random % 15u == 0) return 630;
        if (theme == 0) return (random & 1u) ? 631 : 629;
        return theme >= 1 && theme <= 4 ? kThemeMusic[theme - 1] : 629;
    }
    return 629;
}

void CardGameManager::PlayMatchMusic(int32 battleIndex) {
    const int32 event = MatchMusicEvent(battleIndex, g_sessionManager.RefCardMultiplayer().theme, tbRandom::Next());
    for (int32 stop : {632, 633, 655}) m_sound.Stop(stop, false);
    if (!m_sound.IsPlaying(event)) PlaySound(event);
    m_musicEvent = event;
}

void CardGameManager::StopMatchMusic() {
    if (m_musicEvent < 0) return;
    for (int32 stop : {632, 633, 655}) m_sound.Stop(stop, false);
    m_sound.Stop(m_musicEvent, false);
    m_musicEvent = -1;
}

// ---- the rules --------------------------------------------------------------------------------

CardPlaceResult CardGameManager::TestPlacement() {
    CardGameCard* card =
        m_handCursor >= 0 && m_handCursor < kHandSlots && m_currentPlayer >= 0 && m_currentPlayer < kSides
            ? m_hands[m_currentPlayer][m_handCursor]
            : nullptr;
    const int32 x = m_cursorX, y = m_cursorY;
    if (m_entryX != 0 || m_entryY != 0) {
        if (!card) return kPlaceOccupied;
        if (card->PushStrength(DirectionOf(-m_entryX, -m_entryY)) == 0) return kPlaceNoArrow;
        return TestPush(card, x, y, -m_entryX, -m_entryY, false);
    }
    if (!InBounds(x, y)) return kPlaceInvalidCell;
    const int32 word = m_boardLayout[Cell(x, y)];
    if (word != kCardCell_Empty && !(word == kCardCell_Edge && card && card->IsGraveWalker())) return kPlaceInvalidCell;
    if (IsGemSlotPosition(x, y)) return kPlaceGemSlot;
    if (GetCell(x, y)) return kPlaceOccupied;
    return kPlaceOk;
}

CardPlaceResult CardGameManager::TestPush(CardGameCard* card, int32 x, int32 y, int32 dx, int32 dy, bool requireCard) {
    if (!card) return kPlaceOccupied;
    if (dx == 0 && dy == 0) return kPlaceInvalidCell;
    const auto report = [this](int32 bx, int32 by, CardGameCard* blocker) {
        m_blockedX = int16(bx);
        m_blockedY = int16(by);
        m_blockedCard = blocker;
    };
    if (!IsCell(x, y)) {
        report(x, y, nullptr);
        return kPlaceInvalidCell;
    }
    const int32 d = DirectionOf(dx, dy);
    const CardPlaceResult edge = (d == kCardDirLeft || d == kCardDirRight) ? kPlaceEdgeHorizontal : kPlaceEdgeVertical;
    int32 strength = card->PushStrength(d);
    bool bomb = card->HasArmedBomb(d);
    if (strength == 0) return kPlaceNoArrow;
    while (IsCell(x, y)) {
        CardGameCard* c = GetCell(x, y);
        if (!c || FindOpenPit(x, y, false) >= 0) {
            if (!requireCard) return kPlaceOk;
            report(-2, -2, nullptr);
            return kPlaceBlocked;
        }
        requireCard = false;
        if (c->IsRock() && !bomb) {
            report(x, y, c);
            return kPlaceRock;
        }
        if (c->ResistsPush(d, strength)) {
            if (!IsCell(x + dx, y + dy)) return edge;
            report(x, y, c);
            return c->HasBlockingFacing(d) ? kPlaceWall : kPlaceBlocked;
        }
        if (bomb) return kPlaceOk;
        strength = std::max(strength, c->PushStrength(d));
        bomb = c->HasArmedBomb(d);
        x += dx;
        y += dy;
    }
    return edge;
}

void CardGameManager::CountGems(int32 count[kSides]) const {
    count[0] = count[1] = 0;
    for (int32 i = 0; i < m_gemSlotCount; ++i) {
        const GemSlot& gem = m_gems[i];
        if (!IsCell(gem.x, gem.y)) continue;
        const CardGameCard* card = GetCell(gem.x, gem.y);
        if (!card || card->IsRock()) continue;
        int32 owner = card->GetBlock().owner;
        if (owner != 0 && owner != 1) continue;
        if (card->GetState() == CardGameCard::kState_FanFlip) owner = 1 - owner;
        ++count[owner];
    }
}

bool CardGameManager::HasAllGems() const {
    const int32 w = m_matchResult;
    if (!m_isTwoPlayer && w != 0) return false;
    if (m_isTwoPlayer && (m_abandoned || (w != 0 && w != 1))) return false;
    int32 counts[kSides];
    CountGems(counts);
    return m_gemSlotCount >= 2 && counts[w] == m_gemSlotCount;
}

bool CardGameManager::IsGemSlot(int32 x, int32 y) const {
    for (int32 i = 0; i < m_gemSlotCount; ++i) {
        if (m_gems[i].x == x && m_gems[i].y == y && m_gems[i].object) return true;
    }
    return false;
}

bool CardGameManager::IsGemSlotPosition(int32 x, int32 y) const {
    for (int32 i = 0; i < m_gemSlotCount; ++i) {
        if (m_gems[i].x == x && m_gems[i].y == y) return true;
    }
    return false;
}

int32 CardGameManager::FindOpenPit(int32 x, int32 y, bool atSnapshot) const {
    for (int32 i = 0; i < m_pitCount; ++i) {
        const Pit& pit = m_pits[i];
        if (pit.x == x && pit.y == y && !(atSnapshot ? pit.coveredAtSnapshot : pit.covered)) return i;
    }
    return -1;
}

bool CardGameManager::CanStandOn(int32 x, int32 y, const CardGameCard* card) const {
    if (!IsCell(x, y)) return false;
    const int32 word = m_boardLayout[Cell(x, y)];
    if (word == kCardCell_Empty) return true;
    if (word != kCardCell_Edge) return false;
    if (card && card->IsGraveWalker()) return true;
    const CardGameCard* before = m_boardSnapshot[Cell(x, y)];
    return before && before->IsGraveWalker();
}

bool CardGameManager::IsRockOnGemSlot(const CardGameCard* card) const {
    if (!card || !card->IsRock()) return false;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        if (m_board[i] == card) return IsGemSlot(i % kCardBoardSize, i / kCardBoardSize);
    }
    return false;
}

void CardGameManager::FindCardInHand(const CardGameCard* card, int32* player, int32* slot) const {
    *player = *slot = -1;
    if (!card) return;
    for (int32 side = 0; side < kSides; ++side) {
        for (int32 s = 0; s < kHandSlots; ++s) {
            if (m_hands[side][s] == card) {
                *player = side;
                *slot = s;
                return;
            }
        }
    }
}

bool CardGameManager::IsInHand(const CardGameCard* card) const {
    int32 player, slot;
    FindCardInHand(card, &player, &slot);
    return player >= 0;
}

void CardGameManager::FindCardOnBoard(const CardGameCard* card, int32* owner, int32* row, int32* column,
                                      bool atSnapshot) const {
    *owner = *row = *column = -1;
    if (!card) return;
    const CardGameCard* const* cells = atSnapshot ? m_boardSnapshot : m_board;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        if (cells[i] != card) continue;
        *owner = card->GetBlock().owner;
        *row = i / kCardBoardSize;
        *column = i % kCardBoardSize;
        return;
    }
}

bool CardGameManager::IsOnBoard(const CardGameCard* card) const {
    int32 owner, row, column;
    FindCardOnBoard(card, &owner, &row, &column, false);
    return row >= 0;
}

void CardGameManager::ReturnCardToPile(const CardGameCard* card) {
    if (!card) return;
    const CardGameCard::Block& block = card->GetBlock();
    const int32 side = block.firstOwner;
    if (block.owner != 0 && block.owner != 1) return;
    if (side != 0 && side != 1) return;
    CardPiece piece;
    piece.cardType = block.cardId;
    piece.deckSlot = block.placementValue;
    piece.side = side;
    piece.dealtSide = side;
    piece.fresh = block.placementFlag;
    CardPileEntry* entry = new CardPileEntry(piece);
    m_drawPiles[side].PushBack(&entry->node);
    m_drawnCards.erase(std::remove(m_drawnCards.begin(), m_drawnCards.end(), card), m_drawnCards.end());
}

CardPiece CardGameManager::PopDrawPile(int32 player) {
    CardPiece piece;
    piece.cardType = 0;
    if (player < 0 || player >= kSides) return piece;
    tbListNode* node = m_drawPiles[player].GetHead();
    if (!node) return piece;
    CardPileEntry* entry = node->Get<CardPileEntry>();
    piece = entry->piece;
    m_drawPiles[player].Remove(node);
    delete entry;
    return piece;
}

CardGameCard* CardGameManager::DrawInto(int32 player, int32 slot, f32 wait) {
    const CardPiece piece = PopDrawPile(player);
    if (piece.cardType == 0) return nullptr;
    const CardGameCard::Placement placement = {piece.cardType, piece.deckSlot, player, piece.side, piece.fresh};
    CardGameCard* card = CardGameCard::CreateForMatch(this, slot, placement, FancyAllowed(player));
    if (!card) return nullptr;
    card->m_pScreen = &m_boardEnv;
    card->m_waitTime = wait;
    card->GetBlock().m_locked = m_lockedHand && player == 1;
    card->GetStateComponent().SetState(CardGameCard::kState_DrawnWaiting);
    AddComponent(card, true);
    m_matchCards.push_back(card);
    m_drawnCards.push_back(card);
    SetHand(player, slot, card);
    return card;
}

int32 CardGameManager::DrawCards(int32 player) {
    if (player < 0 || player >= kSides) return 0;
    int32 drawn = 0;
    for (int32 slot = 0; slot < kHandSlots; ++slot) {
        if (m_hands[player][slot]) continue;
        if (DrawInto(player, slot, 0.5f * f32(drawn))) ++drawn;
    }
    // The hand closes its gaps from the top.
    for (int32 slot = 0; slot < kHandSlots; ++slot) {
        if (m_hands[player][slot]) continue;
        for (int32 later = slot + 1; later < kHandSlots; ++later) {
            CardGameCard* card = m_hands[player][later];
            if (!card) continue;
            m_hands[player][later] = nullptr;
            SetHand(player, slot, card);
            const int32 state = card->GetState();
            if (state != CardGameCard::kState_DrawnWaiting && state != CardGameCard::kState_Deal)
                card->MoveTo(card->GetPosition(), CardHandToWorld(slot, player, 1));
            break;
        }
    }
    return drawn;
}

void CardGameManager::ClearBoard(int32 what) {
    if (what == 0) {
        for (int32 i = 0; i < kCardBoardCells; ++i) {
            CardGameCard* card = m_board[i];
            if (!card) continue;
            ReturnCardToPile(card);
            DeleteCard(card);
        }
        for (int32 i = 0; i < m_pitCount; ++i) {
            if (!m_pits[i].covered && m_pits[i].object) m_pits[i].object->SetVisible(false);
        }
    }
    for (int32 side = 0; side < kSides; ++side) {
        for (int32 slot = 0; slot < kHandSlots; ++slot) {
            CardGameCard* card = m_hands[side][slot];
            if (!card) continue;
            ReturnCardToPile(card);
            DeleteCard(card);
        }
    }
}

CardGameCard* CardGameManager::ReplaceCard(CardGameCard* card, int32 newCardId, int32 newOwner) {
    if (!card) return nullptr;
    const CardGameCard::Block old = card->GetBlock();
    const CardGameCard::Placement placement = {newCardId, old.placementValue, newOwner, old.firstOwner,
                                               old.placementFlag};
    CardGameCard* fresh = CardGameCard::CreateForMatch(this, card->m_handIndex, placement, FancyAllowed(newOwner));
    if (!fresh) return nullptr;
    fresh->m_pScreen = &m_boardEnv;
    const tbVector3 at = card->GetPosition();
    fresh->SetPosition(at.x, at.y, at.z);
    CardGameCard::Block& block = fresh->GetBlock();
    const int32 newId = block.cardId;
    block = old;
    block.cardId = newId;
    block.owner = newOwner;
    if (newOwner != old.owner) block.m_turned = true;
    AddComponent(fresh, true);
    m_matchCards.push_back(fresh);

    int32 player, slot;
    FindCardInHand(card, &player, &slot);
    bool onBoard = false;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        if (m_board[i] == card) {
            m_board[i] = fresh;
            onBoard = true;
        }
        if (m_boardSnapshot[i] == card) m_boardSnapshot[i] = fresh;
    }
    if (player >= 0) SetHand(player, slot, fresh);
    if (onBoard) {
        block.m_placed = true;
        block.flags |= CardGameCard::kFlag_SlammerUsed;
    }
    fresh->ApplyOwnerScale();
    fresh->SetOnGraveyard(block.m_onGraveyard);
    fresh->GetStateComponent().SetState(onBoard ? CardGameCard::kState_TurnedOver : CardGameCard::kState_Resting);
    DeleteCard(card);
    return fresh;
}

void CardGameManager::SaveBoardSnapshot() {
    for (auto& hand : m_hands) {
        for (CardGameCard* card : hand) {
            if (card) card->SaveState();
        }
    }
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        m_boardSnapshot[i] = m_board[i];
        if (m_board[i]) m_board[i]->SaveState();
    }
    for (int32 i = 0; i < m_pitCount; ++i) m_pits[i].coveredAtSnapshot = m_pits[i].covered;
}

void CardGameManager::RestoreBoardSnapshot() {
    const bool noSelection =
        m_stateMachine.IsStatePending() || m_handCursor < 0 || m_handCursor >= kHandSlots ||
        (m_currentPlayer >= 0 && m_currentPlayer < kSides && !m_hands[m_currentPlayer][m_handCursor]);
    for (auto& hand : m_hands) {
        for (CardGameCard* card : hand) {
            if (!card) continue;
            card->Revert(0);
            if (noSelection) card->SetDepth(kCardDepth);
        }
    }
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        m_board[i] = m_boardSnapshot[i];
        CardGameCard* card = m_board[i];
        if (!card) continue;
        const bool rock = card->IsRock();
        card->SetDepth(rock ? 5.5f : kCardDepth);
        const tbVector3 at = CardCellToWorld(i % kCardBoardSize, i / kCardBoardSize, rock ? 4 : 0);
        card->SetPosition(at.x, at.y, at.z);
        // A card the shown move destroyed is still on its way off the board; it comes back too.
        const int32 state = card->GetState();
        if (state == CardGameCard::kState_Hit || state == CardGameCard::kState_Smash ||
            state == CardGameCard::kState_HitWaiting || state == CardGameCard::kState_Discard ||
            state == CardGameCard::kState_KnockedOff) {
            card->SetVisible(true, false);
            card->GetStateComponent().SetState(rock ? CardGameCard::kState_RockLanded
                                                    : CardGameCard::kState_TurnedOver);
        }
        card->Revert(1);
    }
    for (tbAnimComponent* block : m_arrowBlocks) {
        if (block) block->SetVisible(false);
    }
    for (int32 i = 0; i < m_pitCount; ++i) {
        Pit& pit = m_pits[i];
        pit.covered = pit.coveredAtSnapshot;
        if (!pit.object) continue;
        const char* sequence = pit.covered ? "pitCover" : "pit";
        if (pit.object->HasSequence(sequence)) pit.object->PlaySequence(sequence, pit.covered ? 1 : -1, 1.0f, true);
        pit.object->GetRenderObject().m_drawDepth = pit.covered ? 8.0f : 10.0f;
    }
}

bool CardGameManager::CanBeginMoveAt(int32 x, int32 y, const CardGameCard* card, bool push) const {
    if (!IsCell(x, y)) return false;
    const CardGameCard* there = GetCell(x, y);
    if ((there != nullptr) != push) return false;
    // Read from the board as it stands, not the last snapshot: after a move the snapshot still
    // shows the board before it.
    const int32 word = m_boardLayout[Cell(x, y)];
    if (word == kCardCell_Empty) return true;
    return word == kCardCell_Edge && ((card && card->IsGraveWalker()) || (there && there->IsGraveWalker()));
}

bool CardGameManager::HasValidMove(int32 player) {
    if (player < 0 || player >= kSides) return false;
    const int32 savedSlot = m_handCursor, savedPlayer = m_currentPlayer;
    const int32 savedX = m_cursorX, savedY = m_cursorY, savedEx = m_entryX, savedEy = m_entryY;
    bool found = false;
    m_currentPlayer = player;
    for (int32 slot = 0; slot < kHandSlots && !found; ++slot) {
        if (!m_hands[player][slot]) continue;
        m_handCursor = slot;
        for (int32 y = m_boardMinY; y < m_boardMaxY && !found; ++y) {
            for (int32 x = m_boardMinX; x < m_boardMaxX && !found; ++x) {
                if (!IsCell(x, y)) continue;
                m_cursorX = x;
                m_cursorY = y;
                const bool push = GetCell(x, y) != nullptr;
                if (!CanBeginMoveAt(x, y, m_hands[player][slot], push)) continue;
                // A card is pushed from one of the four sides; an empty cell takes a placement.
                for (int32 side = push ? 0 : -1; side < (push ? 4 : 0) && !found; ++side) {
                    m_entryX = m_entryY = 0;
                    if (side >= 0) DirectionVector(side, &m_entryX, &m_entryY);
                    found = TestPlacement() == kPlaceOk;
                }
            }
        }
    }
    m_handCursor = savedSlot;
    m_currentPlayer = savedPlayer;
    m_cursorX = savedX;
    m_cursorY = savedY;
    m_entryX = savedEx;
    m_entryY = savedEy;
    return found;
}

bool CardGameManager::IsCentreFull() const {
    bool any = false;
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        if (m_boardLayout[i] != kCardCell_Empty) continue;
        any = true;
        if (!m_board[i] && FindOpenPit(i % kCardBoardSize, i / kCardBoardSize, false) < 0) return false;
    }
    return any;
}

// ---- the computer opponent ----------------------------------------------------------------------

void CardGameManager::BuildBoardModel(int32 player) {
    CardBoardModel& model = m_boardModel;
    model = CardBoardModel();
    model.minX = m_boardMinX;
    model.minY = m_boardMinY;
    model.maxX = m_boardMaxX;
    model.maxY = m_boardMaxY;
    for (int32 y = 0; y < kCardBoardSize; ++y) {
        for (int32 x = 0; x < kCardBoardSize; ++x) {
            const int32 word = m_boardLayout[Cell(x, y)];
            uint8 kind = CardBoardModel::kSlot_None;
            if (word == kCardCell_Empty) {
                kind = CardBoardModel::kSlot_Place;
            } else if (word == kCardCell_Edge) {
                kind = CardBoardModel::kSlot_Graveyard;
            } else if (word != kCardCell_None) {
                // The board's set-up turns every other word into no cell.
                tbLog("unexpected board slot at %d and %d\n", x, y);
            }
            model.slotKinds[Cell(x, y)] = kind;
            const CardGameCard* card = m_board[Cell(x, y)];
            if (!card) continue;
            if (card->IsRock()) {
                model.rockMask |= CardBoardModel::Bit(x, y);
                continue;
            }
            uint32 cellWord = card->AICellWord();
            if (cellWord && card->GetBlock().owner != player) cellWord |= CardBoardModel::kWord_Other;
            model.cells[Cell(x, y)] = cellWord;
        }
    }
    for (int32 i = 0; i < m_gemSlotCount; ++i) {
        if (m_gems[i].x >= 0 && m_gems[i].y >= 0) model.gemMask |= CardBoardModel::Bit(m_gems[i].x, m_gems[i].y);
    }
    model.lastX = uint8(m_lastPlacedX < 0 ? 0xFF : m_lastPlacedX);
    model.lastY = uint8(m_lastPlacedY < 0 ? 0xFF : m_lastPlacedY);
    for (int32 i = 0; i < m_pitCount; ++i) {
        if (!m_pits[i].covered && m_pits[i].x >= 0) model.pitMask |= CardBoardModel::Bit(m_pits[i].x, m_pits[i].y);
    }
    for (int32 side = 0; side < kSides; ++side) {
        const int32 owner = side == 0 ? player : 1 - player;
        for (int32 slot = 0; slot < kHandSlots; ++slot) {
            const CardGameCard* card = owner >= 0 && owner < kSides ? m_hands[owner][slot] : nullptr;
            uint32 word = card ? card->AICellWord() : 0;
            if (word && side == 1) word |= CardBoardModel::kWord_Other;
            model.hands[side][slot] = word;
        }
    }
}

const CardMovesListItem* CardGameManager::NextListedMove(int32 list, int32& counter) const {
    ++counter;
    if (!g_cardData.IsLoaded() || list < 0 || list >= g_cardData.GetMovesListCount()) return nullptr;
    const CardMovesList& moves = g_cardData.GetMovesList(list);
    if (counter < 0 || counter >= moves.m_moveCount) return nullptr;
    const int32 item = moves.firstItem + counter;
    if (item < 0 || item >= g_cardData.GetMovesListItemCount()) return nullptr;
    return &g_cardData.GetMovesListItem(item);
}

bool CardGameManager::IsComputerSide(int32 side) const {
    return m_computerPlays && side >= 0 && side < kSides && m_sideController[side] != 0;
}

bool CardGameManager::IsLegalMove(int32 player, const CardAIMove& move) {
    if (player < 0 || player >= kSides || move.handSlot < 0 || move.handSlot >= kHandSlots) return false;
    if (move.type < 0 || move.type > CardGameAI::kType_Place || !m_hands[player][move.handSlot]) return false;
    const int32 savedSlot = m_handCursor, savedPlayer = m_currentPlayer;
    const int32 savedX = m_cursorX, savedY = m_cursorY, savedEx = m_entryX, savedEy = m_entryY;
    m_currentPlayer = player;
    m_handCursor = move.handSlot;
    m_cursorX = move.x;
    m_cursorY = move.y;
    m_entryX = m_entryY = 0;
    if (move.type < CardGameAI::kType_Place) {
        int32 dx, dy;
        DirectionVector(move.type, &dx, &dy);
        m_entryX = -dx;
        m_entryY = -dy;
    }
    // A push needs a card to push; a placement an open cell the card may stand on.
    const bool legal =
        InBounds(move.x, move.y) &&
        CanBeginMoveAt(move.x, move.y, m_hands[player][move.handSlot], move.type != CardGameAI::kType_Place) &&
        TestPlacement() == kPlaceOk;
    m_handCursor = savedSlot;
    m_currentPlayer = savedPlayer;
    m_cursorX = savedX;
    m_cursorY = savedY;
    m_entryX = savedEx;
    m_entryY = savedEy;
    return legal;
}

void CardGameManager::DecideComputerMove() {
    const int32 player = m_currentPlayer;
    m_computerReady = false;
    if (m_battleIndex >= 0 && player == 0 && m_sideController[0] == 0) return;
    CardAIMove move = {0, 0, 0, CardGameAI::kType_None, false};
    bool decided = false;
    if (m_opponentMovesList >= 0) {
        const CardMovesListItem* item = NextListedMove(m_opponentMovesList, m_opponentMoveCounter);
        if (!item) {
            tbLog("CardGameManager: the scripted moves of move list %d have run out; the computer searches\n",
                  m_opponentMovesList);
        } else if (!IsLegalMove(player, item->Get())) {
            tbLog(
                "CardGameManager: scripted move %d of move list %d is not legal on this board; the computer "
                "searches\n",
                m_opponentMoveCounter, m_opponentMovesList);
        } else {
            move = item->Get();
            decided = true;
        }
    }
    if (!decided) {
        const CardAIRecord* profile = &CardGameAI::DefaultProfile();
        const int32 index = m_sideController[player];
        if (m_battleIndex >= 0 && g_cardData.IsLoaded()) {
            const CardBattleRecord& battle = g_cardData.GetBattle(m_battleIndex);
            const bool replay = g_saveSlot.uGameCompleteCount > 0 && battle.replayProfile != 0;
            const int32 ai = replay ? battle.replayProfile : battle.opponentProfile;
            if (ai > 0 && ai < g_cardData.GetAICount()) profile = &g_cardData.GetAI(ai);
        } else if (index > 0 && g_cardData.IsLoaded() && index < g_cardData.GetAICount()) {
            profile = &g_cardData.GetAI(index);
        }
        CardGameAI ai(m_boardModel);
        move = ai.ChooseMove(*profile, &m_matchRandom, m_aiParam);
        if (move.type != CardGameAI::kType_None && !IsLegalMove(player, move)) {
            // The model's rules are simpler than the board's; a move they allow that the board
            // refuses gives way to the first move the board allows.
            tbLog("CardGameManager: the computer's move (%d, %d, %d) is refused by the board; it plays another\n",
                  move.x, move.y, move.type);
            move = FirstLegalMove(player, move);
        }
    }
    m_computerMove = move;
    m_computerReady = true;
    m_thinkDelay = m_fastAI ? 0.1f : 0.3f;
}

// The first move the board allows, hand slot by slot, row by row, cell by cell; `refused` with
// no type when there is none.
CardAIMove CardGameManager::FirstLegalMove(int32 player, CardAIMove refused) {
    CardAIMove move = refused;
    move.type = CardGameAI::kType_None;
    for (int32 slot = 0; slot < kHandSlots; ++slot) {
        for (int32 y = m_boardMinY; y < m_boardMaxY; ++y) {
            for (int32 x = m_boardMinX; x < m_boardMaxX; ++x) {
                for (int32 type = 0; type <= CardGameAI::kType_Place; ++type) {
                    const CardAIMove candidate = {slot, x, y, type, false};
                    if (IsLegalMove(player, candidate)) return candidate;
                }
            }
        }
    }
    return move;
}

// ---- moves ------------------------------------------------------------------------------------

namespace {

// Sound events of the board actions.
constexpr int32 kSound_SlideEnd = 246;
constexpr int32 kSound_FlipStart = 446;
constexpr int32 kSound_DestroyStart = 201;
constexpr int32 kSound_DestroyEnd = 294;
constexpr int32 kSound_PitFall = 340;
constexpr int32 kSound_PitLand = 216;
constexpr int32 kSound_ConveyorStart = 448;
constexpr int32 kSound_Lift = 700;
constexpr int32 kSound_Slam = 162;
constexpr int32 kSound_Switch = 250;

constexpr f32 kHoldSlide = 0.12f;
constexpr f32 kSlideTime = 0.15f;
constexpr f32 kPreviewSlideTime = 0.4f;
constexpr f32 kHoldPitFall = 0.46f;
constexpr f32 kPitFallTime = 0.6f;
constexpr f32 kHoldPush = 0.4f;
constexpr f32 kHoldSettle = 0.255f;
constexpr f32 kHoldLift = 0.3f;
constexpr f32 kHoldFan = 0.2f;
constexpr f32 kHoldSwitch = 0.1f;
constexpr f32 kHoldSwitchPreview = 0.3f;
constexpr f32 kHoldWait = 0.1f;
constexpr f32 kHoldWaitPreview = 0.4f;
constexpr f32 kSettleTime = 0.4f;
constexpr f32 kStopShare = 0.75f;
constexpr uint32 kTweenEaseOut = 1;

bool IsMovingKind(int32 kind) {
    return kind == CardBoardAction::kSlide || kind == CardBoardAction::kFlipSlide || kind == CardBoardAction::kSettle ||
           kind == CardBoardAction::kLift;
}

}  // namespace

void CardGameManager::BeginMove(const CardMove& move, bool preview, bool stopAfterPlacement) {
    m_move = move;
    m_moveStage = 0;
    m_moveWait = 0.0f;
    m_movePreview = preview;
    m_moveStopAfterPlacement = stopAfterPlacement;
    m_movePlacedOnBoard = false;
    m_moveStageBuilt = false;
}

CardGameManager::ActionList& CardGameManager::NewActionList() {
    m_actionLists.push_back(new ActionList());
    m_actionListReported.push_back(false);
    return *m_actionLists.back();
}

void CardGameManager::FreeActionLists() {
    for (ActionList* list : m_actionLists) delete list;
    m_actionLists.clear();
    m_actionListReported.clear();
}

CardBoardAction& CardGameManager::Append(ActionList& list, int32 kind, CardGameCard* card, f32 hold) {
    list.emplace_back();
    CardBoardAction& action = list.back();
    action.kind = kind;
    action.card = card;
    action.hold = hold;
    action.stage = m_moveStage;
    switch (kind) {
        case CardBoardAction::kSlide:
        case CardBoardAction::kFlipSlide: action.duration = m_movePreview ? kPreviewSlideTime : kSlideTime; break;
        case CardBoardAction::kPitFall: action.duration = m_movePreview ? 0.5f * kPitFallTime : kPitFallTime; break;
        case CardBoardAction::kDestroy:
        case CardBoardAction::kConveyorStart:
        case CardBoardAction::kConveyorBump:
        case CardBoardAction::kSlam:
        case CardBoardAction::kSlamBlocked: action.duration = kHoldPush; break;
        case CardBoardAction::kSettle: action.duration = kHoldSettle; break;
        case CardBoardAction::kLift: action.duration = kHoldLift; break;
        case CardBoardAction::kWait: action.duration = hold; break;
        default: action.duration = 0.0f; break;
    }
    return action;
}

int32 CardGameManager::BuildPushActions(int32 stage, ActionList& list, CardGameCard* card, int32 x, int32 y, int32 dx,
                                        int32 dy, bool preview, bool placeNow) {
    const size_t before = list.size();
    if (!card) return 0;
    if (dx == 0 && dy == 0) {
        BuildLiftActions(list, card, x, y, preview);
        return int32(list.size() - before);
    }
    PushWalk walk;
    walk.card = card;
    walk.stage = stage;
    walk.x = x;
    walk.y = y;
    walk.dx = dx;
    walk.dy = dy;
    walk.direction = DirectionOf(dx, dy);
    walk.preview = preview;
    walk.slammer = stage == kMoveStage_Slammers;
    const bool conveyor = stage == kMoveStage_ConveyorsAcross || stage == kMoveStage_ConveyorsUpDown;
    // A slammer or a conveyor moves the cards ahead of the card, not the card itself.
    walk.testX = walk.slammer || conveyor ? x + dx : x;
    walk.testY = walk.slammer || conveyor ? y + dy : y;
    const CardPlaceResult result = TestPush(card, walk.testX, walk.testY, dx, dy, walk.slammer);
    walk.ok = result == kPlaceOk;
    if (!AppendPushStart(list, walk, conveyor, result)) return int32(list.size() - before);
    WalkPush(list, walk);
    if (walk.ok) FinishPush(list, walk, placeNow, before);
    return int32(list.size() - before);
}

// A card placed without a push lifts onto its cell (unless one of its slammers is about to
// strike) and drops into an open pit there.
void CardGameManager::BuildLiftActions(ActionList& list, CardGameCard* card, int32 x, int32 y, bool preview) {
    bool slams = false;
    for (int32 d = 0; d < kCardDirCount; ++d) slams = slams || card->SlammerHits(d);
    const int32 pit = FindOpenPit(x, y, false);
    if (!preview && !slams) {
        CardBoardAction& lift = Append(list, CardBoardAction::kLift, card, kHoldLift);
        lift.target = CardCellToWorld(x, y, 1);
    }
    if (pit >= 0) {
        CardBoardAction& fall = Append(list, CardBoardAction::kPitFall, card, kHoldPitFall);
        fall.pit = pit;
        if (IsCell(x, y)) m_board[Cell(x, y)] = nullptr;
    }
}

// The slam or the conveyor's start that sets a push off, and the pushing card's fan. Answers
// false when the push is blocked there and goes no further.
bool CardGameManager::AppendPushStart(ActionList& list, const PushWalk& walk, bool conveyor, CardPlaceResult result) {
    if (walk.slammer) {
        CardBoardAction& slam =
            Append(list, walk.ok ? CardBoardAction::kSlam : CardBoardAction::kSlamBlocked, walk.card, kHoldPush);
        slam.direction = walk.direction;
        slam.result = result;
        const bool edge = result == kPlaceEdgeHorizontal || result == kPlaceEdgeVertical;
        slam.blockedX = edge ? walk.testX : m_blockedX;
        slam.blockedY = edge ? walk.testY : m_blockedY;
        if (!walk.ok) return false;
    }
    if (conveyor) {
        CardBoardAction& wind = Append(list, walk.ok ? CardBoardAction::kConveyorStart : CardBoardAction::kConveyorBump,
                                       walk.card, kHoldPush);
        wind.direction = walk.direction;
        if (!walk.ok) return false;
    }
    if (walk.ok && walk.card->HasUnusedFan()) Append(list, CardBoardAction::kFanOn, walk.card, kHoldFan);
    return true;
}

// The walk: each cell takes up its card and receives the one carried from behind. An armed
// bomb destroys the card it would push, or the one it would push off the board.
void CardGameManager::WalkPush(ActionList& list, const PushWalk& walk) {
    const int32 d = walk.direction;
    int32 cx = walk.slammer ? walk.x + walk.dx : walk.x, cy = walk.slammer ? walk.y + walk.dy : walk.y;
    CardGameCard* carried = nullptr;
    CardGameCard* carriedPusher = nullptr;
    bool fanFlip = false;
    while (IsCell(cx, cy)) {
        const int32 cell = Cell(cx, cy);
        CardGameCard* c = m_board[cell];
        m_board[cell] = carried;
        if (carried) {
            if (carriedPusher && walk.ok && carriedPusher->HasArmedBomb(d)) {
                m_board[cell] = c;
                CardBoardAction& destroy = Append(list, CardBoardAction::kDestroy, carried, kHoldPush);
                destroy.pusher = carriedPusher;
                destroy.direction = d;
                // The bomb's card has already taken the cell of the card it destroys.
                break;
            }
            if (carriedPusher && carriedPusher->HasUnusedFan()) fanFlip = true;
            if (AppendCarriedSlide(list, walk, carried, fanFlip, cx, cy)) m_board[cell] = c;
            if (!walk.ok && carried == m_blockedCard) break;
        }
        if (!c) break;
        const bool cardPushes = walk.slammer || walk.stage == kMoveStage_Placement;
        carriedPusher = carried ? carried : (cardPushes ? walk.card : nullptr);
        carried = c;
        if (walk.ok && carriedPusher && carriedPusher->HasArmedBomb(d) && !IsCell(cx + walk.dx, cy + walk.dy)) {
            CardBoardAction& destroy = Append(list, CardBoardAction::kDestroy, c, kHoldPush);
            destroy.pusher = carriedPusher;
            destroy.direction = d;
            break;
        }
        cx += walk.dx;
        cy += walk.dy;
    }
}

// A carried card slides onto cell (cx, cy), flipping when a fan blows behind it; a pushed card
// then drops into an open pit there (answers true: the cell keeps its card), or throws the
// switch it carries.
bool CardGameManager::AppendCarriedSlide(ActionList& list, const PushWalk& walk, CardGameCard* carried, bool fanFlip,
                                         int32 cx, int32 cy) {
    const int32 cell = Cell(cx, cy);
    CardBoardAction& slide = Append(list, walk.ok && fanFlip ? CardBoardAction::kFlipSlide : CardBoardAction::kSlide,
                                    carried, walk.preview ? 0.0f : kHoldSlide);
    slide.target = CardCellToWorld(cx, cy, 0);
    slide.ontoGem = IsGemSlot(cx, cy);
    slide.ontoGraveyard = m_boardLayout[cell] == kCardCell_Edge;
    slide.direction = walk.direction;
    slide.ownStep = carried == walk.card;
    if (carried != walk.card && FindOpenPit(cx, cy, false) >= 0) {
        slide.followUp = CardBoardAction::kPitFall;
        slide.followUpHold = kHoldPitFall;
        slide.pit = FindOpenPit(cx, cy, false);
        return true;
    }
    if (carried->HasActiveSwitch()) {
        slide.followUp = CardBoardAction::kSwitch;
        slide.followUpHold = walk.preview ? kHoldSwitchPreview : kHoldSwitch;
    }
    return false;
}

// After a push that went through: the pause, the fan turning off and the switch, the card on its
// cell, a pit under it, and (for the placed card) its settle, which plays before the push.
void CardGameManager::FinishPush(ActionList& list, const PushWalk& walk, bool placeNow, size_t before) {
    CardGameCard* card = walk.card;
    const int32 x = walk.x, y = walk.y;
    Append(list, CardBoardAction::kWait, nullptr, walk.preview ? kHoldWaitPreview : kHoldWait);
    if (card->HasUnusedFan()) Append(list, CardBoardAction::kFanOff, card, 0.0f);
    if (card->HasActiveSwitch()) Append(list, CardBoardAction::kSwitch, card, kHoldSwitch);
    if (placeNow && IsCell(x, y)) {
        m_board[Cell(x, y)] = card;
        card->SetOnGraveyard(m_boardLayout[Cell(x, y)] == kCardCell_Edge);
        card->GetBlock().m_onGem = IsGemSlot(x, y);
        if (!walk.preview) {
            const tbVector3 at = CardCellToWorld(x, y, 0);
            card->SetPosition(at.x, at.y, at.z);
        }
    }
    const int32 pit = FindOpenPit(walk.testX, walk.testY, false);
    if (pit >= 0 && !walk.slammer) {
        CardBoardAction& fall = Append(list, CardBoardAction::kPitFall, card, kHoldPitFall);
        fall.pit = pit;
        if (IsCell(walk.testX, walk.testY) && m_board[Cell(walk.testX, walk.testY)] == card)
            m_board[Cell(walk.testX, walk.testY)] = nullptr;
    }
    if (walk.stage != kMoveStage_Placement || walk.preview) return;
    CardBoardAction settle;
    settle.kind = CardBoardAction::kSettle;
    settle.card = card;
    settle.hold = kHoldSettle;
    settle.duration = kHoldSettle;
    settle.stage = walk.stage;
    settle.target = CardCellToWorld(m_move.x, m_move.y, 0);
    settle.ontoGem = IsGemSlot(m_move.x, m_move.y);
    settle.ontoGraveyard = IsCell(m_move.x, m_move.y) && GetLayout(m_move.x, m_move.y) == kCardCell_Edge;
    list.insert(list.begin() + std::ptrdiff_t(before), settle);
}

void CardGameManager::StartAction(CardBoardAction& action, bool preview, bool stopAfterPlacement) {
    CardGameCard* card = action.card;
    if (card) action.start = card->GetPosition();
    switch (action.kind) {
        case CardBoardAction::kSlide:
        case CardBoardAction::kFlipSlide:
            action.tween.Start(kTweenEaseOut, action.duration);
            if (preview && !stopAfterPlacement && card) {
                card->GetBlock().m_onGraveyard = false;
                card->GetBlock().m_onGem = false;
            }
            if (action.kind == CardBoardAction::kFlipSlide && !preview) PlaySound(kSound_FlipStart);
            if (card) card->GetBlock().flags |= CardGameCard::kFlag_Busy;
            break;
        case CardBoardAction::kSettle:
        case CardBoardAction::kLift:
            action.tween.Start(kTweenEaseOut, action.duration);
            if (action.kind == CardBoardAction::kLift) PlaySound(kSound_Lift);
            break;
        case CardBoardAction::kDestroy:
            if (!preview) PlaySound(kSound_DestroyStart);
            if (action.pusher) action.pusher->PlayBombExplode(action.direction);
            if (card) {
                const f32 half = preview ? 1.2f : 2.4f;
                Explosion::SpawnCardGrid(&m_boardEnv, card->GetPosition(), half, half);
            }
            Shake(8.0f, 0.3f);
            break;
        case CardBoardAction::kPitFall:
            // The pit takes its card at once: covered, and the card goes back to its pile.
            if (action.pit >= 0 && action.pit < m_pitCount) {
                Pit& pit = m_pits[action.pit];
                pit.covered = true;
                if (pit.object && pit.object->HasSequence("pitCover"))
                    pit.object->PlaySequence("pitCover", 1, preview ? 2.0f : 1.0f, true);
            }
            if (!preview && card) {
                PlaySound(kSound_PitFall);
                card->GetStateComponent().SetState(CardGameCard::kState_KnockedOff);
                ReturnCardToPile(card);
                const int32 owner = card->GetBlock().firstOwner;
                if (owner == 0 || owner == 1) --m_cardsInPlay[owner];
            }
            break;
        case CardBoardAction::kConveyorStart:
            if (!preview) PlaySound(kSound_ConveyorStart);
            if (card) card->PlayConveyor(card->RotateSide(action.direction), true);
            Shake(2.0f, 0.05f);
            break;
        case CardBoardAction::kFanOn:
            if (card) card->PlayFan(true);
            break;
        case CardBoardAction::kFanOff:
            if (card) card->PlayFan(false);
            break;
        case CardBoardAction::kSlamBlocked: ShowBlockMarker(action); break;
        default: break;
    }
}

bool CardGameManager::StepAction(CardBoardAction& action, float dt, bool preview, bool stopAfterPlacement) {
    (void)preview;
    CardGameCard* card = action.card;
    const f32 step =
        (action.stage == 2 && (action.kind == CardBoardAction::kSlide || action.kind == CardBoardAction::kFlipSlide))
            ? 3.0f * dt
            : dt;
    const f32 before = action.elapsed;
    action.elapsed += step;
    if (IsMovingKind(action.kind)) {
        action.tween.Update(step);
        if (card) {
            const f32 share = stopAfterPlacement ? kStopShare : 1.0f;
            const tbVector3 at = action.start + (action.target - action.start) * (action.tween.m_value * share);
            card->SetPosition(at.x, at.y, at.z);
        }
        return action.tween.IsDone();
    }
    if (action.kind == CardBoardAction::kPitFall && before < 0.5f && action.elapsed >= 0.5f && !preview)
        PlaySound(kSound_PitLand);
    return action.elapsed >= action.duration;
}

void CardGameManager::FinishAction(CardBoardAction& action, bool preview) {
    CardGameCard* card = action.card;
    switch (action.kind) {
        case CardBoardAction::kSlide:
        case CardBoardAction::kFlipSlide:
            if (!card) break;
            card->GetBlock().flags &= ~CardGameCard::kFlag_Busy;
            card->SetOnGraveyard(action.ontoGraveyard);
            if (card->IsOnGem() != action.ontoGem) card->SetOnGem(action.ontoGem);
            if (!m_moveStopAfterPlacement) PlaySound(kSound_SlideEnd);
            if (m_currentPlayer == 0 && !preview && !m_isTutorial && !action.ownStep)
                ++SaveManager::GetSaveSlot().rStats[kStatPushedCards];
            if (action.kind == CardBoardAction::kFlipSlide) {
                card->m_altSide = action.direction == kCardDirUp || action.direction == kCardDirDown;
                card->m_waitTime = 0.0f;
                card->GetStateComponent().SetState(CardGameCard::kState_FanFlip);
            }
            break;
        case CardBoardAction::kSettle:
            if (!card) break;
            card->SetOnGraveyard(action.ontoGraveyard);
            if (card->IsOnGem() != action.ontoGem) card->SetOnGem(action.ontoGem);
            break;
        case CardBoardAction::kDestroy:
            if (!card) break;
            PlaySound(kSound_DestroyEnd);
            card->StartHit();
            card->GetBlock().m_onGem = false;
            if (!preview && !card->IsRock()) {
                ReturnCardToPile(card);
                const int32 owner = card->GetBlock().firstOwner;
                if (owner == 0 || owner == 1) --m_cardsInPlay[owner];
            }
            break;
        case CardBoardAction::kSwitch:
            if (!card) break;
            card->TriggerSwitches();
            if (!preview) PlaySound(kSound_Switch);
            break;
        case CardBoardAction::kConveyorStart:
            if (card) card->PlayConveyor(card->RotateSide(action.direction), false);
            break;
        case CardBoardAction::kSlam: {
            if (!preview) PlaySound(kSound_Slam);
            if (!card) break;
            int32 dx, dy;
            DirectionVector(action.direction, &dx, &dy);
            const tbVector3 at = card->GetPosition() + tbVector3(3.2f * f32(dx), -3.2f * f32(dy), 0.0f);
            const bool vertical = dx == 0;
            Explosion::SpawnCardRow(&m_boardEnv, at, vertical ? 1.6f : 0.15f, vertical ? 0.15f : 1.6f);
            Shake(5.0f, 0.25f);
            break;
        }
        default: break;
    }
}

void CardGameManager::ShowBlockMarker(const CardBoardAction& action) {
    const int32 r = action.result;
    if (action.blockedX == -2 && action.blockedY == -2) return;
    tbAnimComponent* marker = nullptr;
    if (r >= kPlaceEdgeHorizontal && r <= kPlaceRock) marker = m_wallBlock;
    if (r == kPlaceBlocked || r == kPlaceWall) marker = m_arrowBlock;
    if (!marker) return;
    int32 bx = action.blockedX, by = action.blockedY;
    if (r == kPlaceEdgeHorizontal || r == kPlaceEdgeVertical) {
        // The marker stands on the last cell of the board in the push's direction.
        int32 dx, dy;
        DirectionVector(action.direction, &dx, &dy);
        while (IsCell(bx + dx, by + dy)) {
            bx += dx;
            by += dy;
        }
        while (!IsCell(bx, by) && (bx != action.blockedX - dx * 5)) {
            bx -= dx;
            by -= dy;
            if (bx < -1 || bx > kCardBoardSize || by < -1 || by > kCardBoardSize) break;
        }
    }
    marker->SetPosition(CardCellToWorld(bx, by, 2));
    marker->SetVisible(true);
}

bool CardGameManager::AnyCardFlipping() const {
    for (const CardGameCard* card : m_board) {
        if (card && card->GetState() == CardGameCard::kState_FanFlip) return true;
    }
    return false;
}

bool CardGameManager::PlayActions(float dt, ActionList& list, bool preview, bool stopAfterPlacement) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].done) continue;
        if (list[i].firstFrame) {
            list[i].firstFrame = false;
            StartAction(list[i], preview, stopAfterPlacement);
        }
        const bool finished = StepAction(list[i], dt, preview, stopAfterPlacement);
        list[i].hold -= m_frameStep;
        if (finished) {
            list[i].done = true;
            FinishAction(list[i], preview);
            if (list[i].followUp != CardBoardAction::kNone) {
                CardBoardAction next = list[i];
                next.kind = list[i].followUp;
                next.hold = list[i].followUpHold;
                next.followUp = CardBoardAction::kNone;
                next.elapsed = 0.0f;
                next.firstFrame = true;
                next.done = false;
                next.duration =
                    next.kind == CardBoardAction::kPitFall ? (preview ? 0.5f * kPitFallTime : kPitFallTime) : 0.0f;
                list.push_back(next);
            }
        }
        if (list[i].hold > 0.0f) break;
    }
    for (const CardBoardAction& action : list) {
        if (!action.done) return false;
    }
    return !AnyCardFlipping();
}

bool CardGameManager::PlayStageLists(float dt) {
    bool all = true;
    for (size_t i = 0; i < m_actionLists.size(); ++i) {
        const bool done = PlayActions(dt, *m_actionLists[i], m_movePreview, m_moveStopAfterPlacement);
        if (done && !m_actionListReported[i] && m_moveStage == 2) {
            m_actionListReported[i] = true;
            CoverPitsUnderCards(m_movePreview);
        }
        all = all && done;
    }
    return all;
}

void CardGameManager::BuildConveyorStage(int32 stage) {
    struct Pass {
        int32 direction;
        bool rowsDown;
        bool columnsLeft;
    };
    // Each train moves front card first, so that the cards behind follow into freed cells.
    static constexpr Pass kHorizontal[2] = {{kCardDirRight, false, true}, {kCardDirLeft, false, false}};
    static constexpr Pass kVertical[2] = {{kCardDirUp, false, false}, {kCardDirDown, true, false}};
    const Pass* passes = stage == kMoveStage_ConveyorsAcross ? kHorizontal : kVertical;
    for (int32 p = 0; p < 2; ++p) {
        const Pass& pass = passes[p];
        int32 dx, dy;
        DirectionVector(pass.direction, &dx, &dy);
        for (int32 r = 0; r < kCardBoardSize; ++r) {
            const int32 y = pass.rowsDown ? kCardBoardSize - 1 - r : r;
            for (int32 c = 0; c < kCardBoardSize; ++c) {
                const int32 x = pass.columnsLeft ? kCardBoardSize - 1 - c : c;
                CardGameCard* card = GetCell(x, y);
                if (!card || !InBounds(x, y) || !card->CanConvey(pass.direction, m_currentPlayer)) continue;
                BuildPushActions(stage, NewActionList(), card, x, y, dx, dy, m_movePreview, false);
            }
        }
    }
}

// The moved card lands on its cell unless an open pit takes it; a card placed straight (no push)
// shines where it lands, and takes its cell's graveyard and gem marks.
void CardGameManager::PlaceMovedCard(CardGameCard* card) {
    card->GetBlock().m_placed = true;
    card->UpdateLayers();
    if (FindOpenPit(m_move.x, m_move.y, true) >= 0) return;
    m_board[Cell(m_move.x, m_move.y)] = card;
    m_movePlacedOnBoard = true;
    m_lastPlacedX = m_move.x;
    m_lastPlacedY = m_move.y;
    const bool plain = m_move.dx == 0 && m_move.dy == 0;
    if (plain && !m_movePreview) {
        const tbVector3 at = CardCellToWorld(m_move.x, m_move.y, 1);
        card->SetPosition(at.x, at.y, at.z);
        card->StartShine();
    }
    if (plain || m_movePreview) {
        card->SetOnGraveyard(GetLayout(m_move.x, m_move.y) == kCardCell_Edge);
        const bool gem = IsGemSlot(m_move.x, m_move.y);
        if (card->IsOnGem() != gem) card->SetOnGem(gem);
    }
}

bool CardGameManager::ExecuteMove(float dt) {
    CardGameCard* card = m_move.card;
    for (;;) {
        switch (m_moveStage) {
            case 0:
                m_moveStage = 1;
                FreeActionLists();
                if (card)
                    BuildPushActions(1, NewActionList(), card, m_move.x, m_move.y, m_move.dx, m_move.dy, m_movePreview,
                                     false);
                continue;
            case 1: {
                if (!PlayStageLists(dt)) return false;
                if (m_moveStopAfterPlacement) {
                    m_moveStage = 7;
                    return true;
                }
                m_movePlacedOnBoard = false;
                if (card && IsCell(m_move.x, m_move.y)) PlaceMovedCard(card);
                m_moveStage = 2;
                m_moveStageBuilt = false;
                continue;
            }
            case 2:
                if (!m_moveStageBuilt) {
                    m_moveStageBuilt = true;
                    FreeActionLists();
                    if (m_movePlacedOnBoard) {
                        for (int32 d = 0; d < 4; ++d) {
                            if (!card->SlammerHits(d)) continue;
                            int32 dx, dy;
                            DirectionVector(d, &dx, &dy);
                            BuildPushActions(2, NewActionList(), card, m_move.x, m_move.y, dx, dy, m_movePreview,
                                             false);
                        }
                    }
                }
                if (!PlayStageLists(dt)) return false;
                if (card) {
                    card->GetBlock().flags |= CardGameCard::kFlag_SlammerUsed;
                    card->UpdateLayers();
                }
                m_moveStage = 3;
                m_moveStageBuilt = false;
                continue;
            case 3:
            case 4:
                if (!m_moveStageBuilt) {
                    m_moveStageBuilt = true;
                    FreeActionLists();
                    BuildConveyorStage(m_moveStage);
                }
                if (!PlayStageLists(dt)) return false;
                ++m_moveStage;
                m_moveStageBuilt = false;
                continue;
            case 5: {
                f32 wait = 0.0f;
                for (CardGameCard* onBoard : m_board) {
                    if (!onBoard) continue;
                    int32 before = 0, after = 0;
                    for (int32 countdown : onBoard->GetBlock().m_countdown) before += countdown > 0 ? countdown : 0;
                    onBoard->OnTurnPassed(m_currentPlayer, m_movePreview);
                    for (int32 countdown : onBoard->GetBlock().m_countdown) after += countdown > 0 ? countdown : 0;
                    if (after < before) wait = kSettleTime;
                }
                m_moveWait = wait;
                UpdateGemHud(true, true);
                m_moveStage = 6;
                continue;
            }
            case 6:
                m_moveWait -= m_frameStep;
                if (m_moveWait > 0.0f) return false;
                m_moveStage = 7;
                return true;
            default: return true;
        }
    }
}

void CardGameManager::CoverPitsUnderCards(bool preview) {
    for (int32 i = 0; i < kCardBoardCells; ++i) {
        CardGameCard* card = m_board[i];
        if (!card) continue;
        const int32 pit = FindOpenPit(i % kCardBoardSize, i / kCardBoardSize, false);
        if (pit < 0) continue;
        m_pits[pit].covered = true;
        if (m_pits[pit].object && m_pits[pit].object->HasSequence("pitCover"))
            m_pits[pit].object->PlaySequence("pitCover", 1, 1.0f, true);
        m_board[i] = nullptr;
        if (preview) {
            card->SetVisible(false, false);
        } else {
            card->GetStateComponent().SetState(CardGameCard::kState_KnockedOff);
        }
    }
}
