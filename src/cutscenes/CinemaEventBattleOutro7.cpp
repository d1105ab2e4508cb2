#include "cutscenes/CinemaEventBattleOutro7.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/DigClod.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kOutro7Npc = "rirozudoRuzeze";
constexpr const char* kOutro7ShipLayer = "PFShip";
constexpr int32 kOutro7Slashes = 7;
constexpr tbVector3 kOutro7ClodAt = {2.4f, 0.4f, 0.0f};
constexpr tbVector3 kOutro7ClodScale = {1.0f, 0.0f, 0.0f};
constexpr f32 kOutro7Motion = -12.0f;
constexpr int32 kOutro7Gems = 4;
constexpr int32 kOutro7GemKind = 4;
constexpr int32 kOutro7BigGemKind = 5;
constexpr f32 kOutro7NeverCollect = 1000.0f;

bool Outro7ThrowsClod(int32 slash) { return slash == 2 || slash == 5; }

}  // namespace

CinemaEventBattleOutro7::CinemaEventBattleOutro7(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro7::~CinemaEventBattleOutro7() = default;

NPCEntity* CinemaEventBattleOutro7::Npc() const { return static_cast<NPCEntity*>(m_npc.Get()); }

void CinemaEventBattleOutro7::OnEnterState() {
    Player* fighter = GetFighter();
    NPCEntity* npc = Npc();
    switch (State()) {
        case 0:
            if (fighter) fighter->FaceLeft();
            m_npc.Set(FindNPC(kOutro7Npc));
            if (Npc()) m_home = Npc()->GetPosition();
            m_shipLayer = CinemaCast::FindLayer(m_env, kOutro7ShipLayer);
            m_slashes = 0;
            break;
        case 1:
            EnterPoseState(fighter);
            Play(fighter, "thumbsUpIntro", kOnce);
            break;
        case 3:
            if (npc && npc->GetAnim()) npc->GetAnim()->PlaySequence("tauntIntroApprove", kOnce);
            break;
        case 4:
            Shake(5.0f, 0.4f);
            m_shipA.Start(16, 5.0f);
            m_shipB.Start(32, 6.5f);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro7::UpdateDig(Player* fighter) {
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    if (At(0.2f) && fighter) {
        Play(fighter, "slash", kOutro7Slashes);
        fighter->GetCombat().SetAttackEnabled(false);
    }
    if (fighter && anim && t < 3.0f && anim->HasFrameChanged() && anim->GetBoolNode("initialActive", false)) {
        if (Outro7ThrowsClod(m_slashes)) {
            const tbVector3 at = fighter->GetPosition() + fighter->ApplyFacingToVector(kOutro7ClodAt);
            auto* clod = new (std::nothrow) DigClod(m_env, nullptr, at, kOutro7ClodScale);
            if (clod) {
                clod->Launch(tbVector3(m_slashes == 5 ? 26.0f : 19.0f, 16.0f, 0.0f));
                AddEffect(clod);
                ++m_clods;
            }
        } else {
            const tbVector3 at = fighter->GetPosition() +
                                 fighter->ApplyFacingToVector(tbVector3(4.2f, tbRandom::Range(-1.2f, 1.2f), 0.0f));
            DebrisEffect::SpawnSpread(m_env, DebrisSpreadDef(at, 5).Toward(1.0f).Rise(12.0f, 14.0f));
        }
        ++m_slashes;
    }
    if (anim && NoLoopsLeft(anim)) anim->PlaySequence("idle", kEndless);
    if (At(3.0f) && anim) {
        anim->PlaySequence("slash", kOnce);
        anim->RewindFrameTime(1.0f);
    } else if (At(3.2f) && fighter) {
        auto* sparkle = new (std::nothrow)
            AnimEffect(m_env, fighter->GetPosition() + fighter->ApplyFacingToVector(tbVector3(-2.4f, 2.6f, 0.0f)),
                       "effects/pickupSparkle.anb", "sparkle", 0, false);
        if (sparkle && sparkle->GetAnim()) sparkle->GetAnim()->GetRenderObject().m_depthOffset = -5.0f;
        AddEffect(sparkle);
    } else if (At(4.1f) && fighter) {
        DebrisEffect::SpawnSpread(
            m_env, DebrisSpreadDef(fighter->GetPosition() + fighter->ApplyFacingToVector(tbVector3(4.2f, 0, 0)), 10)
                       .Toward(1.0f)
                       .Rise(15.0f, 20.0f));
        Shake(8.0f, 0.25f);
    }
    if (At(4.2f) && fighter) {
        for (int32 i = 0; i < kOutro7Gems; ++i) {
            const tbVector3 at = fighter->GetPosition() +
                                 fighter->ApplyFacingToVector(tbVector3(4.0f, tbRandom::Range(-0.4f, 0.4f), 0.0f));
            auto* gem =
                new (std::nothrow) RirozudoPickup(m_env, nullptr, at, i == 2 ? kOutro7BigGemKind : kOutro7GemKind);
            if (!gem) continue;
            gem->Launch(tbVector3(9.5f + 1.8f * f32(i), 14.0f + 4.0f * f32(i % 2), 0.0f));
            gem->SetCollectDelay(kOutro7NeverCollect);
            gem->SetTimed(false);
            AddEffect(gem);
        }
    }
    if (fighter && anim && t > 3.0f && anim->GetBoolNode("motion", false))
        fighter->SetPosition(fighter->GetPosition() + tbVector3(kOutro7Motion * Dt(), 0.0f, 0.0f));
    if (At(6.0f) && fighter) {
        if (anim) anim->PlaySequence("idle", kEndless);
        fighter->ReturnToIdle(true);
        fighter->FaceRight();
    }
    if (At(6.5f)) Press(fighter, kButton_Right, true);
    if (At(7.8f)) Press(fighter, kButton_Right, false);
}

void CinemaEventBattleOutro7::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    NPCEntity* npc = Npc();
    tbAnimComponent* npcAnim = npc ? npc->GetAnim() : nullptr;
    switch (State()) {
        case 0:
            UpdateDig(fighter);
            After(8.0f, 1);
            break;
        case 1:
            if (HasFinished(anim, "thumbsUpIntro")) anim->PlaySequence("thumbsUp", kEndless);
            After(1.0f, 2);
            break;
        case 2: After(16.0f, 3); break;
        case 3:
            if (HasFinished(npcAnim, "tauntIntroApprove")) npcAnim->PlaySequence("tauntApprove", kEndless);
            if (T() > 3.5f && npc) {
                if (npcAnim) npcAnim->PlaySequence("idle", kEndless);
                npc->FaceRight();
            }
            if (At(4.0f)) Request(4);
            break;
        case 4: {
            if (T() >= 0.25f) {
                m_shipA.Update(Dt());
                m_shipB.Update(Dt());
            }
            const tbVector3 offset(m_shipA.m_value * 22.4f, m_shipB.m_value * -4.8f, 0.0f);
            CinemaCast::SetLayerOffset(m_env, m_shipLayer, offset);
            if (npc) npc->SetPosition(offset + m_home);
            break;
        }
        default: break;
    }
}
