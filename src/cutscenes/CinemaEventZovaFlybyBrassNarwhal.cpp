#include "cutscenes/CinemaEventZovaFlybyBrassNarwhal.h"

#include "bosses/RirozudoRuzezeBoss.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "enemies/AnglerFish.h"
#include "framework/gkEnv.h"

namespace {

using Entry = CinemaEventZovaFlybyBrassNarwhal::Entry;
using EntryRow = CinemaEventZovaFlybyBrassNarwhal::EntryRow;
using TimeRow = CinemaEventZovaFlybyBrassNarwhal::TimeRow;

constexpr EntryRow kZbnEntries[] = {
    {0, Entry::kFindCast, -1},      {1, Entry::kBossState, 54}, {2, Entry::kBossThumbsDown, -1},
    {3, Entry::kFishState, 34},     {4, Entry::kFishState, 29}, {5, Entry::kBossState, 59},
    {6, Entry::kBossState, 40},     {7, Entry::kNothing, -1},   {8, Entry::kBossState, 60},
    {9, Entry::kBossCelebrate, -1},
};

// State 7 stands in the table of entries but no row leads to it: 6 goes on to 8.
constexpr TimeRow kZbnTimes[] = {
    {0, 2.75f, 1, -1.0f, -1},
    {1, 2.7f, 2, -1.0f, -1},
    {2, 1.0f, 3, -1.0f, -1},
    {3, 3.0f, 4, 1.2f, 56},
    {4, 1.8333334f, 5, 0.46666667f, 57},
    {5, 2.0f, 6, -1.0f, -1},
    {6, 1.5f, 8, -1.0f, -1},
    {8, 4.0f, 9, -1.0f, -1},
};

constexpr const char* kZbnThumbsDown = "thumbsDown";
constexpr const char* kZbnCelebrateIntro = "celebrateIntro";
constexpr const char* kZbnCelebrate = "celebrate";
constexpr int32 kZbnCelebrateState = 9;

}  // namespace

const EntryRow* CinemaEventZovaFlybyBrassNarwhal::FindEntry(int32 state) {
    for (const EntryRow& row : kZbnEntries) {
        if (row.state == state) return &row;
    }
    return nullptr;
}

const TimeRow* CinemaEventZovaFlybyBrassNarwhal::FindTimes(int32 state) {
    for (const TimeRow& row : kZbnTimes) {
        if (row.state == state) return &row;
    }
    return nullptr;
}

CinemaEventZovaFlybyBrassNarwhal::CinemaEventZovaFlybyBrassNarwhal(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {
    m_stateMachine.SetState(0);
}

void CinemaEventZovaFlybyBrassNarwhal::RequestBoss(int32 state) {
    if (auto* boss = static_cast<RirozudoRuzezeBoss*>(m_boss.Get())) boss->RequestState(state);
}

void CinemaEventZovaFlybyBrassNarwhal::RequestFish(int32 state) {
    if (auto* fish = static_cast<AnglerFish*>(m_fish.Get())) fish->GetStateComponent().SetState(state);
}

void CinemaEventZovaFlybyBrassNarwhal::EnterKingState(int32 state) {
    const EntryRow* row = FindEntry(state);
    if (!row) return;
    auto* boss = static_cast<RirozudoRuzezeBoss*>(m_boss.Get());
    switch (row->action) {
        case Entry::kFindCast:
            // Only actors of the two classes are kept, so the casts of the requests hold.
            m_boss.Set(dynamic_cast<RirozudoRuzezeBoss*>(CinemaCast::FindByType(m_env, kBossTypeKey)));
            m_fish.Set(dynamic_cast<AnglerFish*>(CinemaCast::FindByType(m_env, kFishTypeKey)));
            break;
        case Entry::kBossState: RequestBoss(row->requested); break;
        case Entry::kFishState: RequestFish(row->requested); break;
        case Entry::kBossThumbsDown:
        case Entry::kBossCelebrate:
            if (!boss) break;
            boss->SetEXLook(true);
            CinemaCast::Play(boss, row->action == Entry::kBossThumbsDown ? kZbnThumbsDown : kZbnCelebrateIntro, 1, 1.0f,
                             true);
            break;
        case Entry::kNothing: break;
    }
}

void CinemaEventZovaFlybyBrassNarwhal::UpdateKingState(int32 state) {
    if (state == kZbnCelebrateState) {
        if (m_boss.Get() && CinemaCast::HasRunOut(m_boss.Get())) CinemaCast::Play(m_boss.Get(), kZbnCelebrate, -1);
        return;
    }
    const TimeRow* row = FindTimes(state);
    if (!row) return;
    if (row->cueState >= 0 && PassedStateTime(row->cueAt)) RequestBoss(row->cueState);
    if (row->next >= 0) After(row->leaveAfter, row->next);
}
