#include "frontend/DemoEndEnv.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "effects/ParticlePresets.h"
#include "framework/AssetManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderPass.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr int32 kDemoEndEnvDemoModeFlag = 233;
constexpr int32 kDemoEndEnvDemoType_Versus = 7;
constexpr uint32 kDemoEndEnvHero_Devove = 1;
constexpr f32 kDemoEndEnvParticleX[DemoEndEnv::kParticleCount] = {0.0f, 5.0f, -5.0f, 10.0f, -10.0f};
constexpr const char* kDemoEndEnvLeaveButtons[] = {"buttonA", "start", "buttonB", "buttonC"};

struct TitleRow {
    uint32 lastCampaign;
    const char* sequence;
    bool (*present)();
};
constexpr TitleRow kTitles[] = {
    {1, "title_devove", &Game::HasCampaignDevove},
    {2, "title_devedid", &Game::HasCampaignDevedid},
    {3, "title_zova", &Game::HasCampaignZova},
};

}  // namespace

DemoEndEnv::DemoEndEnv(bool upsell) : m_bUpsell(upsell) {
    if (AssetManager::Exists()) AssetManager::GetInstance()->LoadPak(kPak, AssetManager::kPakGroup_Level);
    tbRenderPass::SetScreenClearColor(kBlack);
    if (!FrontendMusic::IsPlaying(kSound_Music)) FrontendMusic::Play(kSound_Music);

    m_pMenu = new tbMenuManager(nullptr);
    MenuLayout::Open(m_pMenu, "DemoEndEnv", kLayout, "loctext/menus.stb");
    if (m_pMenu->GetLayout()) m_pMenu->LoadPage(nullptr);
    if (tbMenuItem* item = m_pMenu->FindItemById(kTitleItem)) m_pTitle = item->FindComponent<tbAnimComponent>();
    if (m_pTitle) {
        bool versus = false;
        const char* sequence = GetTitleSequence(g_saveRecord.uLastCampaignTypePlayed, &versus);
        if (versus && MenuAnim::Load(m_pTitle, kVersusBundle)) {
            if (PaletteManager::Exists())
                m_pTitle->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kVersusPalette, true));
            m_pTitle->GetRenderObject().m_paletteCycleStart = kVersusPaletteValue;
            m_bScrollTitlePalette = true;
        }
        if (sequence) ObjectUtil::PlayAnimLocalized(m_pTitle, sequence, -1, 1.0f, true);
    }

    const bool bubbles = g_saveSlot.uPlayerType == kDemoEndEnvHero_Devove;
    for (int32 k = 0; k < kParticleCount; ++k) {
        ParticleSlot& slot = m_rParticles[k];
        slot.bubbles = bubbles;
        slot.offset = tbVector3(0.0f, bubbles ? -14.4f : -12.0f, kDemoEndEnvParticleX[k] * 0.5f);
        if (bubbles) {
            slot.effect = ParticlePresets::CreditsBubbles(this, 0.0f);
        } else {
            slot.effect = ParticlePresets::CreditStars(this, kDemoEndEnvParticleX[k]);
            if (slot.effect) ParticlePresets::SetEmitVector(slot.effect, tbVector3(0.0f, 40.0f, 0.0f));
        }
        if (!slot.effect) continue;
        slot.effect->SetPosition(slot.offset);
        slot.effect->SetEmitting(true);
        AddComponent(slot.effect, true);
    }
    AddComponent(m_pMenu, true);
}

DemoEndEnv::~DemoEndEnv() {
    if (AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(kPak);
    if (m_bOwnsMusic) FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
}

const char* DemoEndEnv::GetTitleSequence(uint32 lastCampaign, bool* versus) {
    if (versus) *versus = false;
    for (const TitleRow& row : kTitles) {
        if (row.lastCampaign == lastCampaign) return row.present() ? row.sequence : nullptr;
    }
    const bool versusDemo = g_sessionManager.IsFlagSet(kDemoEndEnvDemoModeFlag) &&
                            g_sessionManager.GetDemoType() == kDemoEndEnvDemoType_Versus;
    if (Game::IsVersusEdition() || versusDemo) {
        if (versus) *versus = true;
        return "title_battle";
    }
    return Game::HasCampaignGorvin() ? "title_gorvin" : nullptr;
}

void DemoEndEnv::Update(float dt) {
    if (m_bScrollTitlePalette && m_pTitle) m_pTitle->GetRenderObject().m_paletteCyclePhase -= kPaletteScroll * dt;
    if (m_time > kInputFrom && !tbGameFlow::IsChangingState()) {
        const tbController* one = tbInput::GetControllerForPlayer(0);
        bool pressed = m_time >= kLeaveAfter;
        for (const char* button : kDemoEndEnvLeaveButtons)
            pressed = pressed || (one && one->ActionPressed(button) != 0.0f);
        if (pressed) {
            if (m_bUpsell) {
                // The demo end state plays the same music on.
                m_bOwnsMusic = false;
                tbGameFlow::ChangeState(GAMESTATE_MENU_DEMOEND, kTransition_SidesOpen, kTransition_SidesClose);
            } else {
                tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_SidesOpen, kTransition_BoxClose);
            }
        }
    }
    tbEnv::Update(dt);
    m_time += dt;
}
