#include "npc/ScholarCatapultBehavior.h"

#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkWorld.h"
#include "npc/NPCComponent.h"
#include "objects/CatapultWarp.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

void ScholarCatapultMenuGate(bool on) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(on);
}

}  // namespace

ScholarCatapultBehavior::ScholarCatapultBehavior(const Context& context) : NPCBehavior(context) {
    const uint32 flags = g_saveSlot.uDialogueFlags;
    if (flags & kDialogue_TrickFailedTwice) {
        SetKey("CatapultTrickFail2_01");
        m_waitFailTalk = 1;
    } else if (flags & kDialogue_TrickFailed) {
        SetKey("CatapultTrickFail_01");
        m_waitFailTalk = 1;
    } else if (flags & kDialogue_Built) {
        SetKey(kBuiltKey);
    } else {
        m_watchBuilt = 1;
    }
}

ScholarCatapultBehavior::~ScholarCatapultBehavior() {
    for (tbGameFlowTransitionFade*& fade : m_fades) {
        delete fade;
        fade = nullptr;
    }
}

int32 ScholarCatapultBehavior::GetRunningFade() const {
    return m_fadeIndex >= 0 && m_fadeIndex < 2 && m_fades[m_fadeIndex] ? m_fadeIndex : -1;
}

void ScholarCatapultBehavior::StartFades() {
    m_fades[0] = new tbGameFlowTransitionFade(kCoverFade, kFadeTime, 0.0f);
    m_fades[0]->SetHold(kCoverHold);
    m_fades[1] = new tbGameFlowTransitionFade(kUncoverFade, kFadeTime, 0.0f);
    m_fadeIndex = 0;
    ScholarCatapultMenuGate(false);
}

void ScholarCatapultBehavior::RepairCatapult() {
    if (auto* catapult = dynamic_cast<CatapultWarp*>(m_catapult.Get())) {
        catapult->Repair();
        return;
    }
    tbLog("ScholarCatapultBehavior: no catapult stands on the scholar's screen; nothing is built\n");
}

void ScholarCatapultBehavior::UpdateFades(f32 dt) {
    tbGameFlowTransitionFade*& fade = m_fades[m_fadeIndex];
    if (!fade->IsDone()) {
        fade->Update(dt);
        return;
    }
    delete fade;
    fade = nullptr;
    if (m_fadeIndex == 0) {
        PlaySound(kSound_Built);
        m_fadeIndex = 1;
        m_fades[1]->Update(dt);
        // Behind the cover.
        RepairCatapult();
        return;
    }
    m_fadeIndex = 0;
    m_waitBuiltTalk = 1;
    ScholarCatapultMenuGate(true);
    ShowDialogue(kBuiltKey);
    SetKey(kBuiltKey);
    // The repaired catapult is ready: it fires once, empty.
    if (auto* catapult = dynamic_cast<CatapultWarp*>(m_catapult.Get())) catapult->Trigger();
}

void ScholarCatapultBehavior::Update(float dt) {
    if (m_watchBuilt && (g_saveSlot.uDialogueFlags & kDialogue_Built)) {
        m_buildDelay = kBuildDelay;
        m_watchBuilt = 0;
        PlayerUtil::SetInputEnabledAllActive(false);
    }
    if (m_buildDelay > 0.0f) {
        PlayerUtil::SetInputEnabledAllActive(false);
        if (IsDialogueFinished()) m_buildDelay -= dt;
        if (m_buildDelay <= 0.0f) {
            m_buildDelay = 0.0f;
            StartFades();
        }
    }
    if (!m_catapultSought) {
        m_catapultSought = 1;
        m_catapult.Set(m_context.env ? m_context.env->FindActorByType(kCatapultTypeKey) : nullptr);
    }
    if (GetRunningFade() >= 0) UpdateFades(dt);
    if (m_waitBuiltTalk && IsDialogueFinished()) {
        m_waitBuiltTalk = 0;
        PlayerUtil::SetInputEnabledAllActive(true);
    }
    if (m_waitFailTalk && GetNPCComponent()->IsTalking() && IsDialogueFinished()) {
        m_waitFailTalk = 0;
        if (m_context.spawnPoint) m_context.spawnPoint->SetKeptValue(0, 1.0f);
    }
}
