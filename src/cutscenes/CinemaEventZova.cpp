#include "cutscenes/CinemaEventZova.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "cutscenes/CinemaCast.h"
#include "framework/BodySwap.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "objects/FloatingCrown.h"
#include "scene/tbActor.h"

namespace {

constexpr int32 kZovaMaskFlag = 258;
constexpr int32 kZovaCrownSetting = 5, kZovaCrownSettingValue = 2;

}  // namespace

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

tbActorComponent* CinemaEventZova::DressKing(tbActor* king) {
    if (!king) return nullptr;
    tbActorComponent* mover = CinemaCast::AddMover(king);
    tbAnimComponent* anim = CinemaCast::AnimOf(king);
    if (!anim) return mover;
    const int32 palette = HeroTypeDefs::GetPaletteIndex(uint32(kPlayerType_Zova), g_saveSlot.uPlayerArmor, 0, true, -1);
    const tbTexture* texture = palette >= 0 ? CinemaCast::Palette(palette) : nullptr;
    if (texture) anim->GetRenderObject().m_palette = texture;
    int32 kind = -1;
    if (g_sessionManager.IsFlagSet(kZovaMaskFlag)) {
        kind = FloatingCrown::kKind_Mask;
    } else if (BodySwap::GetVariantSetting(kZovaCrownSetting, 0) == kZovaCrownSettingValue) {
        kind = FloatingCrown::kKind_Baron;
    }
    if (kind < 0) return mover;
    if (auto* crown = new (std::nothrow) FloatingCrown(anim, nullptr, kind)) {
        crown->SetShown(true);
        king->AddComponent(crown, true);
    }
    return mover;
}
