// The PassBy battleground's intro: the round's banners over the player while the match's
// recorders are set up to record this round or to replay a recorded one.
#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/PaletteManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbControllerActRecorder.h"
#include "math/tbRandom.h"
#include "player/Player.h"
#include "system/tbPlatform.h"

namespace {

/// Recorded and replayed rounds draw the same numbers from this seed.
constexpr uint32 kIntroSeed = 1000;
/// The second player of a round wears this palette so that the two are told apart.
constexpr int32 kSecondPlayerPalette = 5;
constexpr f32 kRoundBannerShowTime = 1.0f;
constexpr f32 kPlayerPassByIntroIntroTime = 3.1f;
constexpr int32 kLanguageWithTallText = 5;
constexpr f32 kRoundBannerRise = -1.0f;
constexpr f32 kRoundBannerRiseTall = -1.2f;
/// The start jingles of rounds 0, 1 and every later round.
constexpr int32 kRoundJingles[3] = {44, 45, 46};

bool IsReplayKind(int32 kind) { return kind == SessionManager::kPassBy_Race || kind == SessionManager::kPassBy_Test; }

/// Starts a replay from its first act. The restart clears the recorder's callbacks, so the
/// player's is given again.
void StartReplay(tbControllerActRecorder* recorder, Player* player, int32 slot) {
    if (!recorder || !recorder->GetController()) return;
    recorder->SetPlaying(true, true);
    recorder->SetCallback(&Player::OnRecordedAct, player, slot);
}

void DisableAction(tbControllerActRecorder* recorder, const tbController* controller, const char* name) {
    const int32 action = controller->FindAction(name);
    if (action >= 0) recorder->SetActDisabled(action, true);
}

}  // namespace

tbControllerActRecorder* Player::GetOwnPassByRecorder() const {
    if (m_playerIndex == 0) return g_sessionManager.GetRecorder1();
    if (m_playerIndex == 1) return g_sessionManager.GetRecorder2();
    return nullptr;
}

void Player::EnterPassByIntro() {
    tbRandom::Seed(kIntroSeed);
    PlayAnim("idle", -1, 1.0f, 1);
    m_turnSpeed = 0.0f;
    m_turnDustTimer = 0.0f;
    if (m_playerIndex == 1) {
        m_paletteIndex = kSecondPlayerPalette;
        if (m_anim && PaletteManager::Exists()) {
            m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true);
        }
    }
    const int32 kind = g_sessionManager.GetPassByMode();
    if (IsReplayKind(kind)) {
        // A view replays the first recorder; in a fight each player replays its own.
        tbControllerActRecorder* recorder =
            kind == SessionManager::kPassBy_Race ? g_sessionManager.GetRecorder1() : GetOwnPassByRecorder();
        if (recorder && m_controller) {
            recorder->SetController(m_controller);
            recorder->SetCallback(&Player::OnRecordedAct, this, m_playerIndex);
            m_controller->SetRecorder(recorder);
        } else {
            tbLog("Player: no recorder or controller to replay the PassBy round through\n");
        }
        m_mirrorInput = true;
    }
    const char* bannerKey = nullptr;
    if (kind == SessionManager::kPassBy_Record && m_playerIndex == 0) {
        PlayLevelMusicIfSilent();
        tbControllerActRecorder* recorder = g_sessionManager.GetRecorder1();
        if (recorder && m_controller) {
            recorder->SetController(m_controller);
            recorder->SetRecording(true, true);
            // The round opens with what the player carries, so that a replay starts equal.
            const f32 at = recorder->GetRecordClock();
            const int32 words[][2] = {{kAct_SubWeapon, m_subWeaponType},
                                      {kAct_Magic, m_maxMagic},
                                      {kAct_Armor, m_armor},
                                      {kAct_Weapon, m_weapon},
                                      {kAct_Upgrades, int32(m_upgradeFlags)},
                                      {kAct_RelicBinding, int32(g_saveRecord.uRelicInputType + 1u)}};
            for (const auto& word : words) recorder->PushAct({at, uint16(word[1]), uint16(word[0])});
        } else {
            tbLog("Player: no recorder or controller to record the PassBy round with\n");
        }
        bannerKey = "level_intro_sp_record";
    } else if (IsReplayKind(kind)) {
        bannerKey = kind == SessionManager::kPassBy_Test ? "level_intro_sp_fight" : "level_intro_sp_view";
    }
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (bannerKey && hooks.createPlayerBanner) {
        m_introBanner = hooks.createPlayerBanner(bannerKey, -1, &GetTransform());
        if (m_introBanner) AddComponent(m_introBanner, true);
        m_introRoundBanner =
            hooks.createPlayerBanner("level_intro_sp_round", g_sessionManager.GetRoundNumber() + 1, &GetTransform());
        if (m_introRoundBanner) {
            m_introRoundBanner->SetVisible(false);
            AddComponent(m_introRoundBanner, true);
        }
    }
}

void Player::UpdatePassByIntro() {
    const f32 t = m_state.GetTimeInState();
    if (m_introRoundBanner) {
        const bool tall = tbPlatform::GetInstance().GetLanguage() == kLanguageWithTallText;
        m_introRoundBanner->SetOffset(0.0f, tall ? kRoundBannerRiseTall : kRoundBannerRise, 0.0f);
        if (t > kRoundBannerShowTime) m_introRoundBanner->SetVisible(true);
    }
    if (t > kPlayerPassByIntroIntroTime) {
        if (m_introBanner) m_introBanner->SetVisible(false);
        if (m_introRoundBanner) m_introRoundBanner->SetVisible(false);
        RequestState(kPlayerState_Idle);
    }
}

void Player::ExitPassByIntro() {
    const int32 round = g_sessionManager.GetRoundNumber();
    if (m_playerIndex == 0 && gkWorld::Exists())
        gkWorld::GetInstance()->PlayMusic(kRoundJingles[round <= 0 ? 0 : (round == 1 ? 1 : 2)]);
    const int32 kind = g_sessionManager.GetPassByMode();
    tbControllerActRecorder* first = g_sessionManager.GetRecorder1();
    if (kind == SessionManager::kPassBy_Record && m_playerIndex == 0) {
        if (first && m_controller) {
            first->SetController(m_controller);
            first->SetRecording(true, false);
            // The pause buttons stay out of the recording, or its replay would pause.
            DisableAction(first, m_controller, "start");
            DisableAction(first, m_controller, "select");
        }
        AllowPause(true);
    } else if (kind == SessionManager::kPassBy_Race && m_playerIndex == 0) {
        StartReplay(first, this, m_playerIndex);
        AllowPause(true);
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(false);
    } else if (kind == SessionManager::kPassBy_Test) {
        AllowPause(false);
        StartReplay(GetOwnPassByRecorder(), this, m_playerIndex);
    }
}
