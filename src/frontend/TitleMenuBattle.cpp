#include "frontend/TitleMenuBattle.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/Game.h"
#include "framework/MenuSound.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "frontend/LeadChannel.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"

int32 g_versusLeadPlayer = -1;
int32 g_lastVersusTitleSelection = 5;

namespace {

bool s_toldAbsent = false;

enum EntryId : uint32 {
    kEntry_First = 5,
    kEntry_Adventure = 5,
    kEntry_Battle = 6,
    kEntry_Last = 12,
};

/// What an accepted entry sounds like: whether it stops the versus title music and the event.
struct EntrySound {
    bool stopsMusic;
    int32 event;
};
constexpr EntrySound kEntrySounds[] = {
    /*  5 */ {true, TitleMenuBattle::kSound_StartGame},
    /*  6 */ {true, TitleMenuBattle::kSound_StartGame},
    /*  7 */ {true, TitleMenuBattle::kSound_Forward},
    /*  8 */ {true, TitleMenuBattle::kSound_Forward},
    /*  9 */ {false, TitleMenuBattle::kSound_Forward},
    /* 10 */ {true, TitleMenuBattle::kSound_Forward},
    /* 11 */ {false, -1},
    /* 12 */ {false, TitleMenuBattle::kSound_Forward},
};
static_assert(TB_ARRAY_SIZE(kEntrySounds) == kEntry_Last - kEntry_First + 1, "a row per versus title entry");

}  // namespace

TitleMenuBattle::TitleMenuBattle() {
    tbRenderPass::SetScreenClearColor(kBlack);
    tbLogOnce(s_toldAbsent,
              "TitleMenuBattle: the versus title's layout, states and update are not built; it shows nothing\n");
    AddComponent(&m_sounds, false);
}

TitleMenuBattle::~TitleMenuBattle() {
    RemoveComponent(&m_sounds);
    tbRenderPass::SetScreenClearColor(kBlack);
}

void TitleMenuBattle::Update(float dt) { tbEnv::Update(dt); }

void TitleMenuBattle::Play(int32 event) {
    m_lastSound = event;
    MenuSound::Play(m_sounds, event, MenuSound::kScene_Game);
}

void TitleMenuBattle::OnSelectAction(uint32 id) {
    if (m_blockingSlotA != 0 || m_blockingSlotB != 0) return;
    if (m_state != 0 && m_subState != kSubState_AcceptsEntry) return;
    if (m_state >= 1 && m_state <= 5) return;
    if (m_screenTime < kMinScreenTime) return;
    if (m_state == 0) {
        Play(kSound_Forward);
        m_state = kState_FirstConfirm;
        return;
    }
    if (m_entryAccepted) return;
    int32 lead = -1;
    for (int32 i = 0; i < kPlayerCount && lead < 0; ++i) {
        if (Game::IsConfirmPressed(tbInput::GetControllerForPlayer(i), true, true, false)) lead = i;
    }
    if (lead < 0) return;
    g_versusLeadPlayer = lead;
    m_timer = 0.0f;
    m_entryAccepted = 1;
    g_sessionManager.ClearCheckpoint();
    g_sessionManager.SetFlagsActive(false);
    g_lastVersusTitleSelection = int32(id);
    if (id >= kEntry_First && id <= kEntry_Last) {
        const EntrySound& sound = kEntrySounds[id - kEntry_First];
        if (sound.stopsMusic) FrontendMusic::Stop(kSound_Music);
        if (sound.event >= 0) Play(sound.event);
    }
    if (id == kEntry_Adventure) LeadChannel::BindPlayerOne();
}

void TitleMenuBattle::OnSelectionChanged(uint32 id) {
    (void)id;
    if (m_silentSelectionChanges != 0) {
        --m_silentSelectionChanges;
        return;
    }
    Play(kSound_CursorMove);
}
