#include "cutscenes/CinemaEventZova.h"

#include "framework/SaveData.h"
#include "framework/SaveManager.h"

CinemaEventZova::CinemaEventZova(gkEnv* env, tbComponentContainer* owner) : CinemaEvent(env, owner) {}

bool CinemaEventZova::IsKingCampaign() { return g_saveSlot.uPlayerType == uint32(kPlayerType_Zova); }

void CinemaEventZova::Update(float dt) {
    AdvanceClock(dt);
    if (IsKingCampaign()) UpdateKing(dt);
}

void CinemaEventZova::OnEnterState() {
    if (IsKingCampaign()) EnterKingState(State());
}

void CinemaEventZova::UpdateState() {
    if (IsKingCampaign()) UpdateKingState(State());
}

void CinemaEventZova::After(f32 seconds, int32 next) {
    if (TimeInState() > seconds) m_stateMachine.SetState(next);
}
