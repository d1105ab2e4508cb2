#include "frontend/BattleGameOver.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/SparkleEffect.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/ArrowCursor.h"
#include "player/HudText.h"
#include "render/tbCamera.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kGameOverBundle = "menus/battleGameOver.anb";
constexpr const char* kGameOverSequence = "gameOver";
constexpr const char* kGameOverFont = "fonts/pressStart_8.fnt";
constexpr const char* kGameOverStrings = "loctext/menus.stb";
constexpr const char* kGameOverMarker = "RESPAWNER1";
constexpr uint32 kGameOverWhite = 0xFFFFFFFFu;
const tbVector3 kGameOverTitleOffset(1.4f, 0.8f, 0.0f);
constexpr f32 kGameOverBlink = 0.1f;

f32 GameOverCursorDrop(int32 language) {
    if (language == 10 || language == 11) return -0.5f;
    if (language == 5 || language == 9) return -0.2f;
    return 0.0f;
}

}  // namespace

const char* BattleGameOver::GetLieDownSequence(int32 damageKind, bool hasDeathLand) {
    if (!hasDeathLand || damageKind == 14 || damageKind == 15 || damageKind == 17) return "death";
    return "deathLand";
}

BattleGameOver::BattleGameOver(tbEnv* env, tbSpawnPoint* spawnPoint) : tbActor(env, spawnPoint), m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    SetCullMode(kCull_Never);
    HudText::LoadStrings(m_strings, kGameOverStrings, tbPlatform::GetInstance().GetLanguage());

    m_title = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_title, kGameOverBundle) && m_title->CanPlaySequence(kGameOverSequence))
        m_title->PlaySequence(kGameOverSequence, 1, 1.0f, true);
    m_title->SetVisible(true);
    // The title, its texts and the cursor stand around the actor, which keeps to the camera.
    const uint32 follow = tbTransformFollowerComponent::kFollow_Position;
    m_title->SetFollowTarget(&GetTransform(), follow);
    AddComponent(m_title, true);
    const auto text = [&](const char* key, const tbVector3& at) {
        tbTextComponent* t = HudText::Make(this, kGameOverFont, HudText::Lookup(m_strings, key), kGameOverWhite, true);
        // Drawn with the title, after it, so that they lie on it.
        t->SetRenderPass(&passMenu);
        t->SetAlignFlags(10);
        t->SetFollowTarget(&GetTransform(), follow);
        t->SetOffset(at);
        return t;
    };
    m_question = text("battle_gameover", tbVector3(0.0f, 1.0f, 0.0f));
    m_yes = text("yes", tbVector3(-4.0f, -1.0f, 0.0f));
    m_no_text = text("no", tbVector3(4.0f, -1.0f, 0.0f));
    m_keys = text("battle_gameover_keys", tbVector3(0.0f, -3.0f, 0.0f));
    m_keys->SetAlignFlags(12);
    m_cursor = new ArrowCursor();
    m_cursor->SetFollowTarget(&GetTransform(), follow);
    m_cursor->m_offset = tbVector3(-0.8f, 0.4f + GameOverCursorDrop(tbPlatform::GetInstance().GetLanguage()), 0.0f);
    AddComponent(m_cursor, true);
    m_cursor->MoveToText(m_yes, -1);
    if (tbInput::Exists()) tbInput::SetSinglePlayerMode();
    PlaceTitle();
    m_state.SetState(kState_Question);
}

BattleGameOver::~BattleGameOver() { m_strings.Release(); }

void BattleGameOver::PlaceTitle() {
    // The title, its texts and the cursor are drawn on the menu pass, whose camera stays put
    // while the game camera frames the level: placed by the game camera, they left the screen
    // whenever the level's room lay away from the world's origin.
    const tbCamera* camera = passMenu.GetCamera(0);
    tbVector3 at;
    if (camera) camera->GetPosition(&at);
    SetPosition(tbVector3(at.x, at.y, 0.0f) + kGameOverTitleOffset);
}

void BattleGameOver::LayPlayersDown() {
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    const gkEnv* screen = dynamic_cast<const gkEnv*>(GetEnv());
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbSpawnMarker* marker = spawns ? spawns->FindMarker(kGameOverMarker) : nullptr;
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        // A lone player is brought to the marker; with none he stays where he fell.
        if (count == 1 && marker) {
            const tbVector3 at = player->GetActor()->GetPosition();
            player->SetPosition(tbVector3(marker->m_position.x, at.y, marker->m_position.z), true);
        }
        player->SetInputEnabled(false);
        tbAnimComponent* anim = player->GetAnim();
        const int32 slot = player->GetPlayerIndex();
        const int32 kind =
            (slot >= 0 && slot < BattleStoryRecord::kHumanMax) ? BattleStoryRecord::s_humans[slot].lastDamageKind : -1;
        const char* lie = GetLieDownSequence(kind, anim && anim->CanPlaySequence("deathLand"));
        player->PlayAnim(lie, 1, 1.0f, 0);
        if (anim && anim->CanPlaySequence(lie)) anim->SetFrame(anim->GetFrameCount() - 1);
    }
}

void BattleGameOver::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Question:
            LayPlayersDown();
            if (gkWorld* world = gkWorld::GetInstance()) world->PlayMusic(kMusic);
            break;
        case kState_Answer:
            m_cursor->m_timeRunning = false;
            m_keys->SetVisible(false);
            if (m_no) {
                MenuSound::Play(m_sound, 77, MenuSound::kScene_Game);
                MenuSound::Play(m_sound, 307, MenuSound::kScene_Game);
            } else {
                MenuSound::Play(m_sound, 73, MenuSound::kScene_Game);
            }
            break;
        case kState_GiveUp: Leave(GAMESTATE_BATTLE_TITLE); break;
        default: break;
    }
}

void BattleGameOver::ReadChoice(f32 dt) {
    if (!tbInput::Exists()) return;
    bool confirm = false, left = false, right = false;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!BattleSettings::IsSlotPlaying(slot, false)) continue;
        const tbController* c = tbInput::GetControllerForPlayer(slot);
        if (!c) continue;
        confirm = confirm || Game::IsConfirmPressed(c, false, false, false);
        left = left || BattleHoldRepeat::IsHeld(c, BattleHoldRepeat::kLeft);
        right = right || BattleHoldRepeat::IsHeld(c, BattleHoldRepeat::kRight);
    }
    if (confirm) {
        m_state.SetState(kState_Answer);
        return;
    }
    const bool flipLeft = m_left.Fire(left, dt);
    const bool flipRight = m_right.Fire(right, dt);
    if (flipLeft || flipRight) {
        m_no = !m_no;
        MenuSound::Play(m_sound, 72, MenuSound::kScene_Game);
        m_cursor->MoveToText(m_no ? m_no_text : m_yes, -1);
    }
}

void BattleGameOver::Leave(int32 target) {
    if (BattleUnlocks::HasUnseenUnlock()) {
        BattleSettings::SetUnlockShowReturnState(target);
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_UNLOCKS_SHOW, kTransition_BoxOpen, kTransition_SidesClose, -1.0f,
                                0.3f);
    } else {
        tbGameFlow::ChangeState(target, kTransition_BoxOpen, kTransition_BoxClose);
    }
}

void BattleGameOver::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    PlaceTitle();
    // The sparkles stay with the players they were given to.
    for (int32 i = 0; i < kSlotCount && i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (m_sparkles[i] && player)
            m_sparkles[i]->m_position = player->GetActor()->GetPosition() + tbVector3(0.0f, 0.8f, 0.0f);
    }
    switch (m_state.GetState()) {
        case kState_Question:
            // The key line follows the bindings while the question waits.
            ObjectUtil::RefreshTextButtons(m_keys);
            ReadChoice(dt);
            break;
        case kState_Answer: {
            if (!m_no) {
                const int32 count = PlayerUtil::GetPlayerActiveCount();
                for (int32 i = 0; i < count && i < kSlotCount; ++i) {
                    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                    if (!player) continue;
                    if (!m_revived[i] && t < GetReviveTime(i)) {
                        player->SetScriptedInput(kJumpInput, false);
                        player->SetScriptedInput(kWalkInput, true);
                    } else if (!m_revived[i]) {
                        m_revived[i] = true;
                        player->RequestPlayerState(0);
                        player->SetScriptedInput(kJumpInput, true);
                        player->SetScriptedInput(kWalkInput, true);
                        const tbVector3 at = player->GetActor()->GetPosition() + tbVector3(0.0f, 0.8f, 0.0f);
                        m_sparkles[i] = new SparkleEffect(GetEnv(), at, 10, tbVector3(1.0f, 1.0f, 0.0f), -1.0f);
                        player->GetActor()->AddComponent(m_sparkles[i], true);
                    }
                }
            }
            tbTextComponent* chosen = m_no ? m_no_text : m_yes;
            chosen->SetVisible(t >= kBlinkTime || std::fmod(t, kGameOverBlink) > 0.05f);
            if (t >= kBlinkTime) m_state.SetState(m_no ? kState_GiveUp : kState_Continue);
            break;
        }
        case kState_Continue: {
            const int32 count = PlayerUtil::GetPlayerActiveCount();
            for (int32 i = 0; i < count; ++i) {
                gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                if (!player) continue;
                player->SetScriptedInput(kJumpInput, false);
                player->SetScriptedInput(kWalkInput, true);
            }
            if (m_state.PassedTime(kWalkOffTime)) Leave(GAMESTATE_BATTLE_SETUP);
            break;
        }
        default: break;
    }
}
