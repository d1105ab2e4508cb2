#include "objects/DoroDoduzuConfetti.h"

#include "app/tbGameFlow.h"
#include "framework/SaveData.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"

namespace {

const char* const kDoroDoduzuConfettiSequences[3] = {"blue", "red", "green"};
constexpr int32 kStateTowerHub = 117;
constexpr int32 kStateCardLevel = 78;
constexpr int32 kDoroDoduzuConfettiStateBattleTally = 342;
constexpr int32 kDoroDoduzuConfettiStateStageTally = 303;
constexpr int32 kDoroDoduzuConfettiStateCredits = 300;
constexpr f32 kResultsBottom = -12.0f;

ConfettiPiece::Tuning KingTuning() {
    ConfettiPiece::Tuning t{};
    t.flutterWidth = 7.0f;
    t.flutterDrop = -4.0f;
    t.flutterFirstTime = ConfettiPiece::kFirstSwingTime;
    t.flutterSwingDrop = 4.0f;
    t.flutterSwingTime = 0.7f;
    t.nearSwingDrop = 4.0f;
    t.nearSwingTime = 0.7f;
    t.targetFromCamera = false;
    t.attack.m_damage = 1.0f;
    t.attack.m_force = 10.0f;
    t.attack.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    t.attack.m_subKind = 0;
    t.attack.m_type = 2;
    t.attack.m_invulnerableTime = 0.5f;
    t.attack.m_damageTimeout = 2.0f;
    t.attack.m_flags = 0;
    t.attackMask = 1;   // strikes heroes
    t.defenseMask = 4;  // struck as an object
    return t;
}

}  // namespace

bool DoroDoduzuConfetti::IsResultsState(int32 gameState) {
    return gameState == kDoroDoduzuConfettiStateStageTally || gameState == kDoroDoduzuConfettiStateBattleTally ||
           gameState == kDoroDoduzuConfettiStateCredits;
}

const char* DoroDoduzuConfetti::BundleFor(int32 gameState, uint32 heroType, bool* menuPass) {
    if (menuPass) *menuPass = false;
    if (heroType == kPlayerType_Zova) return kBundleKing;
    if (gameState == kStateTowerHub || gameState == kStateCardLevel) return kBundleMenus;
    if (gameState == kDoroDoduzuConfettiStateBattleTally) {
        if (menuPass) *menuPass = true;
        return kBundleBattle;
    }
    if (gameState == kDoroDoduzuConfettiStateStageTally) return kBundleMenus;
    return kBundleEnemy;
}

DoroDoduzuConfetti::DoroDoduzuConfetti(tbEnv* env, const tbVector3& position, const tbVector3& target, bool side,
                                       f32 delay, bool removeAfterLaunch)
    : ConfettiPiece(env, {position, target, side, delay, removeAfterLaunch}, KingTuning()) {
    const int32 gameState = tbGameFlow::GetState();
    bool menuPass = false;
    const char* bundle = BundleFor(gameState, LevelObjectUtil::GetHeroType(), &menuPass);
    SetLook(bundle, kDoroDoduzuConfettiSequences, menuPass ? &passMenu : nullptr);
    // On the hub and the card level a piece placed where it is aimed just falls.
    const bool fallsAtOnce = (gameState == kStateTowerHub || gameState == kStateCardLevel) && target == position;
    m_state.SetState(fallsAtOnce ? kState_Flutter : kState_Launch);
}

void DoroDoduzuConfetti::Release() { m_state.SetState(kState_Flutter); }

bool DoroDoduzuConfetti::AttacksIn(int32 state) const { return state == kState_Flutter; }

f32 DoroDoduzuConfetti::ScreenBottom() const {
    return IsResultsState(tbGameFlow::GetState()) ? kResultsBottom : ConfettiPiece::ScreenBottom();
}
