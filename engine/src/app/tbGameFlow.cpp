#include "app/tbGameFlow.h"

#include "app/tbGameFlowTransitionFade.h"
#include "app/tbMain.h"
#include "core/tbList.h"
#include "core/tbTime.h"
#include "world/tbWorld.h"

namespace {
struct GameFlowRecord {
    tbList worlds;
    int32 current = tbGameFlow::kGameStateNone;
    int32 next = tbGameFlow::kGameStateNone;
    int32 previous = tbGameFlow::kGameStateNone;
    tbGameFlow::WorldFactory factory = nullptr;
    tbGameFlowTransition* transitions[2] = {nullptr, nullptr};
    int32 active = 1;
    int32 step = 0;
    bool stepwise = false;
};

GameFlowRecord s_flow;

enum { kOut = 0, kIn = 1 };

void DeleteTransition(int32 slot) {
    delete s_flow.transitions[slot];
    s_flow.transitions[slot] = nullptr;
}
}  // namespace

int32 tbGameFlow::ChangeState(int32 state, int32 inKind, int32 outKind, float inTime, float outTime, float outHold) {
    if (s_flow.next != kGameStateNone) return 0;
    DeleteTransition(kIn);
    const float inDuration = inTime >= 0.0f ? inTime : tbGameFlowTransitionFade::DefaultDuration(inKind);
    const float outDuration = outTime >= 0.0f ? outTime : tbGameFlowTransitionFade::DefaultDuration(outKind);
    ChangeStateWithTransitions(state, new tbGameFlowTransitionFade(inKind, inDuration, 0.0f),
                               new tbGameFlowTransitionFade(outKind, outDuration, outHold));
    return 1;
}

void tbGameFlow::ChangeStateWithTransitions(int32 state, tbGameFlowTransition* in, tbGameFlowTransition* out) {
    if (s_flow.next != kGameStateNone) {
        delete in;
        delete out;
        return;
    }
    DeleteTransition(kIn);
    DeleteTransition(kOut);
    s_flow.transitions[kIn] = in;
    s_flow.transitions[kOut] = out;
    s_flow.next = state;
    s_flow.active = kOut;
    if (s_flow.current == kGameStateNone) {
        // The first state of the run has nothing on screen to cover.
        DeleteTransition(kOut);
        s_flow.active = kIn;
    }
}

void tbGameFlow::Update(float dt) {
    const bool changing = s_flow.next != kGameStateNone || s_flow.step > 0;
    bool proceed = changing;
    if (changing) {
        if (tbGameFlowTransition* out = s_flow.transitions[kOut]) {
            proceed = out->IsDone() || (out->IsHolding() && s_flow.stepwise);
        }
    }
    bool updateWorlds = true;
    if (proceed) {
        if (s_flow.step == 2) DestroyWorlds();
        ++s_flow.step;
        if (s_flow.step == 4) {
            if (tbMain::Hooks::VoidHook hook = tbMain::GetInstance().GetHooks().onStateSwitch) hook();
            s_flow.previous = s_flow.current;
            s_flow.current = s_flow.next;
            s_flow.next = kGameStateNone;
            const uint32 started = tbTime::GetTicks();
            if (s_flow.factory) s_flow.factory(s_flow.previous, s_flow.current);
            const float seconds = float(tbTime::GetTicks() - started) / 1000.0f;
            tbGameFlowTransition* out = s_flow.transitions[kOut];
            if (s_flow.stepwise && out && !out->IsDone()) out->SetHold(out->GetHold() - seconds);
        }
        if (s_flow.step >= 4) {
            tbGameFlowTransition* out = s_flow.transitions[kOut];
            if (out && !out->IsDone()) {
                updateWorlds = false;
            } else {
                DeleteTransition(kOut);
                s_flow.active = kIn;
                s_flow.step = 0;
                s_flow.stepwise = false;
            }
        }
    }
    if (updateWorlds && s_flow.step == 0) {
        s_flow.worlds.ForEach<tbWorld>([dt](tbWorld* world) { world->Update(dt); });
    }
    if (tbGameFlowTransition* t = s_flow.transitions[s_flow.active]) {
        if (s_flow.active == kIn && t->IsDone()) {
            DeleteTransition(kIn);
        } else {
            t->Update(dt);
        }
    }
}

int32 tbGameFlow::GetState() { return s_flow.current; }
int32 tbGameFlow::GetNextState() { return s_flow.next; }
int32 tbGameFlow::GetPreviousState() { return s_flow.previous; }
bool tbGameFlow::IsChangingState() { return s_flow.next != kGameStateNone; }
int32 tbGameFlow::GetChangeStep() { return s_flow.step; }

bool tbGameFlow::IsFadeHolding() {
    tbGameFlowTransition* t = s_flow.transitions[kOut] ? s_flow.transitions[kOut] : s_flow.transitions[kIn];
    return t && t->IsHolding() && !t->IsDone();
}

bool tbGameFlow::HasTransition() { return s_flow.transitions[kOut] || s_flow.transitions[kIn]; }
const tbGameFlowTransition* tbGameFlow::GetCoveringTransition() { return s_flow.transitions[kOut]; }
const tbGameFlowTransition* tbGameFlow::GetUncoveringTransition() { return s_flow.transitions[kIn]; }

float tbGameFlow::GetTransitionElapsed() {
    tbGameFlowTransition* t = s_flow.transitions[s_flow.active];
    return t ? t->GetElapsed() : 0.0f;
}

void tbGameFlow::SetWorldFactory(WorldFactory factory) { s_flow.factory = factory; }
void tbGameFlow::SetStepwiseChange(bool stepwise) { s_flow.stepwise = stepwise; }

void tbGameFlow::AddWorld(tbWorld* world) {
    if (world) s_flow.worlds.PushBack(&world->GetFlowNode());
}

void tbGameFlow::DestroyWorlds() {
    while (tbListNode* node = s_flow.worlds.GetHead()) {
        tbWorld* world = node->Get<tbWorld>();
        node->Unlink();
        delete world;
    }
}

const tbList& tbGameFlow::GetWorlds() { return s_flow.worlds; }

void tbGameFlow::Shutdown() {
    DestroyWorlds();
    DeleteTransition(kOut);
    DeleteTransition(kIn);
}

void tbGameFlow::Reset() {
    Shutdown();
    s_flow.current = s_flow.next = s_flow.previous = kGameStateNone;
    s_flow.factory = nullptr;
    s_flow.active = kIn;
    s_flow.step = 0;
    s_flow.stepwise = false;
}
