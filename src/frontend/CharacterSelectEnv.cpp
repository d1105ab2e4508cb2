#include "frontend/CharacterSelectEnv.h"

#include <new>

#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/CharacterSelectPrompt.h"
#include "frontend/FrontendMusic.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"

namespace {

constexpr int32 kCharacterSelectEnvFlag_Demo = 233;
constexpr int32 kDemoKind_Free = 0;
constexpr int32 kDemoKind_Coop = 2;
constexpr int32 kCharacterSelectEnvDemoKind_King = 5;
constexpr uint32 kCharacterSelectEnvKing = 3;
constexpr uint32 kCharacterSelectEnvReaper = 2;

bool CharacterSelectEnvDemoMode() { return g_sessionManager.IsFlagSet(kCharacterSelectEnvFlag_Demo); }

}  // namespace

CharacterSelectEnv::CharacterSelectEnv() {
    const int32 kind = g_sessionManager.GetDemoType();
    // The king's demo comes back to this state by itself to offer his stages.
    const bool zovaDemo =
        CharacterSelectEnvDemoMode() && (kind == kCharacterSelectEnvDemoKind_King ||
                                         (kind == kDemoKind_Free && g_saveSlot.uPlayerType == kCharacterSelectEnvKing &&
                                          tbGameFlow::GetPreviousState() == tbGameFlow::GetState()));
    if (AssetManager* assets = AssetManager::GetInstance()) {
        assets->LoadPak(zovaDemo ? "character_select_zova.pak" : "character_select.pak", 1);
    }
    m_pPrompt = new CharacterSelectPrompt(0, zovaDemo);
    AddComponent(m_pPrompt, true);
    tbRenderPass::SetScreenClearColor(kBlack);
    if (!FrontendMusic::IsPlaying(kSound_Music) && !m_pPrompt->IsDone()) FrontendMusic::Play(kSound_Music);
}

CharacterSelectEnv::~CharacterSelectEnv() {
    FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
}

int32 CharacterSelectEnv::ChooseNextState(const CharacterSelectPrompt& prompt, int32* fadeOut) {
    const int32 kind = g_sessionManager.GetDemoType();
    *fadeOut =
        (CharacterSelectEnvDemoMode() && kind != kDemoKind_Free && kind != kCharacterSelectEnvDemoKind_King) ? 2 : 5;
    const uint32 hero = uint32(prompt.m_chosenHeroType);
    if (hero == kCharacterSelectEnvKing) {
        if (!prompt.m_bZovaDemo) return tbGameFlow::GetState();
        return prompt.m_selection == 1 ? GAMESTATE_ZVK_WORLD2_VEVAVUZU_2 : GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS;
    }
    if (CharacterSelectEnvDemoMode() && hero == kCharacterSelectEnvReaper) return GAMESTATE_TOWER_HUB;
    return GAMESTATE_MENU_LEVELMAP;
}

void CharacterSelectEnv::Update(float dt) {
    if (!m_bLeft && m_pPrompt->IsDone()) {
        m_bLeft = true;
        const bool demo = CharacterSelectEnvDemoMode();
        SaveData& slot = g_saveSlot;
        const uint32 cheat = slot.m_rCheatName;
        slot.Reset(false);
        slot.uPlayerType = uint32(m_pPrompt->m_chosenHeroType);
        if (demo) {
            slot.m_rCheatName = cheat;
            g_saveRecord.uLastCampaignTypePlayed = slot.uPlayerType;
        }
        if (slot.uPlayerType == 1) HeroTypeDefs::ValidateAlchemyLoadout(&slot);
        if (m_pPrompt->m_bZovaDemo) g_sessionManager.SetDemoLevel(uint8(m_pPrompt->m_selection));
        if (demo && g_sessionManager.GetDemoType() == kDemoKind_Coop && slot.uPlayerType == 0) {
            PlayerUtil::SetupCoopSession();
            tbInput::SetPlayerChannel(0, 0);
            tbInput::SetPlayerChannel(1, 1);
        }
        int32 fadeOut = 5;
        const int32 next = ChooseNextState(*m_pPrompt, &fadeOut);
        tbGameFlow::ChangeState(next, kTransition_SidesOpen, fadeOut);
    }
    tbEnv::Update(dt);
}
