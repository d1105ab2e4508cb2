#include "npc/BallGameBehavior.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "framework/AchievementDefines.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/BallToy.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr f32 kBallGameFirstThrow = 1.0f;
constexpr f32 kBallGameAfterLast = 2.0f;
constexpr f32 kBallGameLaneX = 3.2f, kBallGameEdgeX = 8.8f, kBallGameTopY = 4.8f;
constexpr f32 kBallGameHeightDrop[3] = {0.0f, 1.6f, 6.4f};
constexpr f32 kBallGameSongHeight = 4.8f;
// The wall the game raises on side 8 of the screen.
constexpr f32 kBallGameWallOffset = -3.0f, kBallGameWallHeight = 0.0f, kBallGameWallThickness = 3.2f;

uint32 BallGameRandom() { return tbRandom::Next(); }

bool BallGameLongPhase(int32 phase) { return phase == 2 || phase == 3 || phase == 6 || phase == 7; }

}  // namespace

BallGameBehavior::BallGameBehavior(const Context& context) : NPCBehavior(context) {
    tbLayerManager* layers = context.env ? context.env->GetLayerManager(0) : nullptr;
    m_hiddenLayer = layers ? layers->GetLayerIndex(kHiddenLayer) : -1;
    if (g_saveSlot.rStats[kBestStat] > 0) GetNPCComponent()->SetDialogueKey("NPC_clergy_retry");
}

BallGameBehavior::~BallGameBehavior() { g_sessionManager.GetMiniGameCounter() = MiniGameCounter{}; }

void BallGameBehavior::BuildThrows(Throw* throws) {
    int32 phase = 0, left = 4;
    bool mirror = (BallGameRandom() % 2u) == 0;
    bool pause = false;
    for (int32 j = 0; j < kThrowCount; ++j) {
        Throw& t = throws[j];
        t.height = 0;
        switch (phase) {
            case 0:
            case 1:
            case 4:
            case 5:
                t.lane = uint8(mirror ? 4 + BallGameRandom() % 4u : BallGameRandom() % 5u);
                if (j % 4 == 2) {
                    t.height = 2;
                } else if (BallGameRandom() % 5u > 2) {
                    t.height = 1;
                }
                t.delay = phase < 2 ? 1.8f : 0.75f;
                break;
            case 2:
                t.lane = uint8(mirror ? 7 - j % 8 : j % 8);
                if (BallGameRandom() % 5u > 2) t.height = 1;
                t.delay = 1.0f;
                break;
            case 3:
                t.lane = uint8(left % 2 == 1 ? 5 : 2);
                if (left % 3 == 0) {
                    t.height = 2;
                } else {
                    t.height = (BallGameRandom() % 2u) == 0 ? 1 : 0;
                }
                t.delay = left == 8 ? 1.4f : 0.75f;
                break;
            default:
                t.lane = uint8(mirror ? 7 - j % 8 : j % 8);
                t.height = left % 2 == 1 ? 1 : 0;
                t.delay = left % 4 == 0 ? 0.93333334f : 1.0f / 12.0f;
                break;
        }
        if (pause) {
            pause = false;
            t.delay = phase <= 5 ? 2.8f - f32(std::min(phase / 4, 1)) * 1.5f : 2.6f;
        }
        if (--left == 0) {
            ++phase;
            pause = true;
            left = BallGameLongPhase(phase) ? 8 : 4;
            mirror = !mirror;
        }
    }
}

tbVector3 BallGameBehavior::ThrowPosition(const Throw& t, f32 maxX, f32 maxY) {
    const f32 drop = t.height < 3 ? kBallGameHeightDrop[t.height] : 0.0f;
    return tbVector3(maxX - kBallGameEdgeX - f32(t.lane) * kBallGameLaneX, maxY - kBallGameTopY - drop, 0.0f);
}

int32 BallGameBehavior::TipFor(uint32 score) {
    const f32 tip = f32(score) * 1.5f + 75.0f;
    return tip >= f32(kMaxTip) ? kMaxTip : int32(tip);
}

bool BallGameBehavior::IsSecondPlayerAtRightEdge() {
    gkEnvPlayer* second = PlayerUtil::GetPlayerCount() >= 2 ? PlayerUtil::GetPlayer(1) : nullptr;
    tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr;
    if (!second || !second->IsActive() || !camera) {
        m_holdSecondPlayer = 0;
        return false;
    }
    tbShape view;
    camera->GetViewBounds(view);
    return second->GetActor()->GetPosition().x > view.GetMax().x - kRightStrip;
}

void BallGameBehavior::StartGame() {
    m_holdSecondPlayer = IsSecondPlayerAtRightEdge() ? 1 : 0;
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic);
    ++g_saveSlot.rStats[kPlayedStat];
    MiniGameCounter& score = g_sessionManager.GetMiniGameCounter();
    score = MiniGameCounter{};
    m_throwTimer = kBallGameFirstThrow;
    m_throwIndex = 0;
    GetNPCComponent()->m_locked = true;
    m_target = (g_saveSlot.uDialogueFlags & (kWonOnce | kWonBest)) ? kBestScore : kWinScore;
    score.m_active = 1;
    score.m_shown = 1;
    if (gkEnv* screen = dynamic_cast<gkEnv*>(m_context.env))
        screen->AddScreenWallsAt(kWallSides, kBallGameWallOffset, kBallGameWallHeight, kBallGameWallThickness, 0);
    DialogueManager::GetInstance().ClearCurrentEntry();
    m_running = 1;
    BuildThrows(m_throws);
}

void BallGameBehavior::FinishGame() {
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->StopMusic();
        gkWorld::GetInstance()->PlayLevelMusic();
    }
    while (GetBallsInPlay() > 0) OnBallGone();
    m_running = 0;
    GetNPC()->PlaySequence("write", 1, 1.0f, true);
    m_resultsPending = 1;
    MiniGameCounter& counter = g_sessionManager.GetMiniGameCounter();
    counter.m_active = 0;
    m_rewardFlags = 0;
    const uint32 score = counter.m_count;
    if (score > g_saveSlot.rStats[kBestStat]) g_saveSlot.rStats[kBestStat] = score;
    NPCComponent* component = GetNPCComponent();
    if (score < kWinScore) {
        component->SetDialogueKey("NPC_clergy_lose");
        return;
    }
    if (score >= kBestScore) {
        m_rewardFlags = kWonOnce | kWonBest;
        component->SetDialogueKey("NPC_clergy_win_repeat");
    } else {
        m_rewardFlags = kWonOnce;
        component->SetDialogueKey((g_saveSlot.uDialogueFlags & kWonOnce) ? "NPC_clergy_win_01_repeat"
                                                                         : "NPC_clergy_win");
    }
    component->m_tipAmount = uint16(TipFor(score));
}

void BallGameBehavior::ApplyHiddenOffset() {
    if (m_hiddenLayer < 0) {
        if (!m_missingLayerTold) {
            tbLog("BallGameBehavior: the level has no \"%s\" layer; nothing slides away for the game\n", kHiddenLayer);
            m_missingLayerTold = true;
        }
        return;
    }
    if (tbLayerManager* layers = m_context.env->GetLayerManager(0))
        layers->SetLayerOffset(m_hiddenLayer, m_hiddenLayerOffset.x, m_hiddenLayerOffset.y, m_hiddenLayerOffset.z);
}

void BallGameBehavior::HoldSecondPlayer() {
    if (!m_holdSecondPlayer || PlayerUtil::GetPlayerCount() < 2) return;
    Player* second = dynamic_cast<Player*>(PlayerUtil::GetPlayer(1));
    if (!second) return;
    if (IsSecondPlayerAtRightEdge()) {
        second->SetInputEnabled(false);
        second->SetScriptedInput(kWalkLeftInput, true);
        return;
    }
    m_holdSecondPlayer = 0;
    second->ClearScriptedInput();
    second->SetInputEnabled(true);
}

void BallGameBehavior::ThrowNext() {
    const Throw& t = m_throws[m_throwIndex];
    GetNPC()->PlaySequence("snap", 1, 1.0f, true);
    tbGameCamera* camera = m_context.env->GetGameCamera();
    const tbVector3 corner = camera ? camera->GetBoundsOverride().GetMax() : tbVector3();
    const tbVector3 at = ThrowPosition(t, corner.x, corner.y);
    BallToy* ball = new BallToy(m_context.env, nullptr, at, this, false, IsSpecialThrow(m_throwIndex));
    m_context.env->AddActor(ball);
    ++m_throwIndex;
    AddBallInPlay();
    m_throwTimer = m_throwIndex < kThrowCount ? m_throws[m_throwIndex].delay : kBallGameAfterLast;
}

void BallGameBehavior::CloseResults() {
    if (m_rewardFlags) g_saveSlot.uDialogueFlags |= m_rewardFlags;
    if (g_saveSlot.uDialogueFlags & kWonBest) {
        if (tbAchievements::Exists()) AchievementDefines::Unlock(kAchievement, nullptr, 0.0f);
        tbSpawnPoint* point = m_context.spawnPoint;
        const int32 song = point ? point->GetPropertyInt("SONG", 0) : 0;
        if (!g_saveSlot.HasSongScroll(song) && !m_songGiven) {
            NPCEntity* npc = GetNPC();
            auto* scroll = new ItemPickup(
                m_context.env, point, npc->GetPosition() + tbVector3(0.0f, kBallGameSongHeight, 0.0f), kSongScrollItem);
            scroll->SetTypeKey(kSongScrollTypeKey);
            scroll->Hold();
            npc->AddChild(scroll);
            m_songGiven = 1;
        }
    }
    m_resultsPending = 0;
    GetNPCComponent()->SetDialogueKey("NPC_clergy_retry");
}

void BallGameBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    if (!npc || npc->IsDestroyPending()) return;
    if (m_running) {
        if (m_hiddenLayerOffset.y > kHiddenDrop) {
            m_hiddenLayerOffset.y = std::max(m_hiddenLayerOffset.y - kHiddenSpeed * dt, kHiddenDrop);
            ApplyHiddenOffset();
        }
        HoldSecondPlayer();
    } else if (npc->IsPlaying("idle") && m_hiddenLayerOffset.y < 0.0f) {
        m_hiddenLayerOffset.y = std::min(m_hiddenLayerOffset.y + kHiddenSpeed * dt, 0.0f);
        ApplyHiddenOffset();
        if (m_hiddenLayerOffset.y >= 0.0f) {
            if (gkEnv* screen = dynamic_cast<gkEnv*>(m_context.env)) screen->RemoveScreenWalls(kWallSides);
        }
    }
    const tbAnimComponent* anim = npc->GetAnim();
    if (anim && anim->GetLoopsRemaining() == 0) {
        if (m_resultsPending) {
            component->m_locked = false;
            component->m_autoTalk = true;
        }
        npc->PlaySequence("idle", -1);
    }
    if (m_running) {
        m_throwTimer -= dt;
        if (m_throwTimer <= 0.0f) {
            if (m_throwIndex >= kThrowCount) {
                if (GetBallsInPlay() == 0) FinishGame();
            } else {
                ThrowNext();
            }
        }
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (component->IsTalking() && dialogue.IsFinished() && !m_running) {
        if (m_resultsPending) {
            CloseResults();
        } else if (dialogue.GetCurrentEntry()) {
            StartGame();
        }
    }
}
