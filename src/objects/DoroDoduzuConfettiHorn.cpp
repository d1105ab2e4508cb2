#include "objects/DoroDoduzuConfettiHorn.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "enemies/FlyingRat.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/DoroDoduzuConfetti.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kDoroDoduzuConfettiHornStateBattleTally = 342;
constexpr int32 kDoroDoduzuConfettiHornStateStageTally = 303;
constexpr int32 kDoroDoduzuConfettiHornStateCredits = 300;
constexpr f32 kResultsSpacing = 2.5f;
constexpr f32 kResultsHeight = 12.0f;
constexpr f32 kCameraSpacing = 4.0f;
constexpr int32 kSoundRatLaunch = 144;

DoroDoduzuConfettiHorn::BurstTable g_burstTable = {};
DoroDoduzuConfettiHorn::CardMaker g_hornCardMaker = nullptr;

bool IsResults(int32 state) { return DoroDoduzuConfetti::IsResultsState(state); }

const char* HornBundle(bool* menuPass) { return DoroDoduzuConfettiHorn::BundleFor(tbGameFlow::GetState(), menuPass); }

tbRenderPass* HornPass() {
    bool menuPass = false;
    HornBundle(&menuPass);
    return menuPass ? &passMenu : &passWorld;
}

}  // namespace

DoroDoduzuConfettiHorn::BurstTable& DoroDoduzuConfettiHorn::GetBurstTable() { return g_burstTable; }

void DoroDoduzuConfettiHorn::ResetBurstTable() { g_burstTable = {}; }

void DoroDoduzuConfettiHorn::SetCardMaker(CardMaker maker) { g_hornCardMaker = maker; }

const char* DoroDoduzuConfettiHorn::BundleFor(int32 gameState, bool* menuPass) {
    if (menuPass) *menuPass = gameState == kDoroDoduzuConfettiHornStateBattleTally;
    if (gameState == kDoroDoduzuConfettiHornStateBattleTally) return "battle/trumpet.anb";
    if (gameState == kDoroDoduzuConfettiHornStateStageTally || gameState == kDoroDoduzuConfettiHornStateCredits)
        return "menus/trumpet.anb";
    return "enemies/doroDoduzuTrumpet.anb";
}

DoroDoduzuConfettiHorn::DoroDoduzuConfettiHorn(tbEnv* env, const tbVector3& point, bool side, uint32 slot, f32 delay)
    : ConfettiHorn(env, {point, side, slot, delay}, {HornBundle(nullptr), HornPass()}) {}

tbVector3 DoroDoduzuConfettiHorn::BurstPoint() const {
    const f32 z = GetPosition().z;
    const f32 s = f32(m_slot);
    if (IsResults(tbGameFlow::GetState())) {
        const f32 x = kResultsSpacing * (s + 1.0f);
        return tbVector3(m_side ? -x : x, kResultsHeight, z);
    }
    tbVector3 c;
    f32 top = 0.0f;
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        c = camera->GetPosition();
        top = c.y + view.GetHalfExtentsRef().y;
    }
    const f32 step = m_mode == kMode_Cards ? kCameraSpacing * s : kCameraSpacing * (s + 1.0f);
    return tbVector3(c.x - (m_side ? step : -step), top, z);
}

tbVector3 DoroDoduzuConfettiHorn::SpawnPoint(bool lifted) const {
    return NodePoint(lifted) + tbVector3(tbRandom::Range(-1.0f, 1.0f), tbRandom::Range(-1.0f, 1.0f), 0.0f);
}

f32 DoroDoduzuConfettiHorn::NextPiece(int32 j, bool lifted, tbVector3* spawn, tbVector3* target) {
    *spawn = SpawnPoint(lifted);
    if (j == 0) m_firstSpawn = *spawn;
    const f32 r = tbRandom::Range(0.0f, 1.0f);
    *target = m_burstTarget + tbVector3(4.0f * r - 2.0f, r, 0.0f);
    return r;
}

void DoroDoduzuConfettiHorn::Burst() {
    m_burstCount = 0;
    m_burstTarget = BurstPoint();
    const int32 n = m_mode == kMode_Cards ? 3 : kVolley;
    const bool results = IsResults(tbGameFlow::GetState());
    g_burstTable.Take(n, results ? 1.0f : (m_mode == kMode_Cards ? 0.6f : 1.2f), kVolley);
    const bool lifted = IsRepeatedBlow();
    const f32 bias = m_anim->GetRenderObject().m_drawDepth;

    if (m_mode == kMode_FlyingRats) {
        if (m_slot == 2) return;
        auto* rat = new (std::nothrow) FlyingRat(GetEnv(), nullptr, SpawnPoint(false), 0);
        if (!rat) {
            tbLog("DoroDoduzuConfettiHorn: out of memory for a flying rat\n");
            return;
        }
        rat->FaceScreenCenter();
        rat->Launch(m_side);
        GetEnv()->AddActor(rat);
        LevelObjectUtil::PlaySound(m_sound, kSoundRatLaunch);
        ++m_burstCount;
        return;
    }
    if (m_mode == kMode_Cards) {
        if (!g_hornCardMaker) {
            static bool s_told = false;
            tbLogOnce(s_told, "DoroDoduzuConfettiHorn: no card maker is registered; the horn throws no cards\n");
            return;
        }
        // One real card a horn, the rest decoys that pop and vanish around it.
        for (int32 j = 0; j < 4 + int32(tbRandom::Next() % 3u); ++j) {
            tbVector3 spawn, target;
            const f32 r = NextPiece(j, lifted, &spawn, &target);
            const bool decoy = j > 0;
            const f32 delay = decoy ? 0.0f : g_burstTable.delay[g_burstTable.order[m_slot - 1]];
            const CardDef def = {spawn, target, m_side, delay, decoy, bias + (2.0f * r - 3.0f)};
            tbActor* card = g_hornCardMaker(GetEnv(), def);
            if (!card) {
                tbLog("DoroDoduzuConfettiHorn: out of memory for a card\n");
                return;
            }
            GetEnv()->AddActor(card);
            ++m_burstCount;
        }
        return;
    }
    for (int32 j = 0; j < 6 + int32(tbRandom::Next() % 5u); ++j) {
        tbVector3 spawn, target;
        const f32 r = NextPiece(j, lifted, &spawn, &target);
        const bool first = j < 2;
        const f32 delay = first ? g_burstTable.delay[g_burstTable.order[2 * m_slot + uint32(j) - 2]] : 0.0f;
        auto* piece = new (std::nothrow) DoroDoduzuConfetti(GetEnv(), spawn, target, m_side, delay, !first);
        if (!piece) {
            tbLog("DoroDoduzuConfettiHorn: out of memory for a confetti piece\n");
            return;
        }
        if (!first) piece->GetAnim()->GetRenderObject().m_drawDepth = bias + (2.0f * r - 3.0f);
        GetEnv()->AddActor(piece);
        ++m_burstCount;
    }
}
