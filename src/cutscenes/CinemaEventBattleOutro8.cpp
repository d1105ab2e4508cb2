#include "cutscenes/CinemaEventBattleOutro8.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "effects/NumberEffect.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"

namespace {

constexpr const char* kOutro8Npc = "zadorazirOdader";
constexpr f32 kOutro8HalfPi = 1.5707964f;
constexpr f32 kOutro8BobHeight = 0.3f;
constexpr f32 kOutro8HatchSlide = -8.0f;
constexpr f32 kOutro8GemLife = 4.5f;
constexpr tbVector3 kOutro8Spout = {1.55f, -1.7f, 0.0f};
constexpr tbVector3 kOutro8NumberAt = {-0.6f, 4.1f, 0.0f};

}  // namespace

CinemaEventBattleOutro8::CinemaEventBattleOutro8(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro8::~CinemaEventBattleOutro8() = default;

NPCEntity* CinemaEventBattleOutro8::Npc() const { return static_cast<NPCEntity*>(m_npc.Get()); }

void CinemaEventBattleOutro8::OnEnterState() {
    Player* fighter = GetFighter();
    NPCEntity* npc = Npc();
    switch (State()) {
        case 0:
            Play(fighter, "idle", kOnce, 0.0f, kRestart);
            if (fighter) {
                if (tbPhysicsComponentBox2D* body = fighter->GetBody()) {
                    body->ClearMovement();
                    tbPhysicsUtils::SetBodyVelocity(body, tbVector3());
                }
                if (tbAnimComponent* anim = fighter->GetAnim()) anim->GetRenderObject().m_depthOffset = 1.8f;
                m_home = fighter->GetPosition();
            }
            m_shipLayer = CinemaCast::FindLayer(m_env, "PFShip");
            m_hatchLayer = CinemaCast::FindLayer(m_env, "PFHatch");
            m_npc.Set(FindNPC(kOutro8Npc));
            break;
        case 1:
            m_move.Start(33, 3.5f);
            if (npc) m_moveStart = npc->GetPosition();
            m_moveEnd = m_moveStart - tbVector3(0.0f, 8.8f, 0.0f);
            break;
        case 2: m_hatch.Start(40, 1.0f); break;
        case 3:
            if (npc && npc->GetAnim()) npc->GetAnim()->PlaySequence("open", kOnce);
            m_gemTimer = 0.0f;
            m_gemCounter = 2;
            break;
        case 4:
            m_hatch.Start(40, 1.0f);
            m_move.Start(32, 2.5f);
            if (npc) m_moveStart = npc->GetPosition();
            m_moveEnd = m_moveStart + tbVector3(0.0f, 11.2f, 0.0f);
            break;
        case 5: m_sink.Start(17, 4.0f); break;
        default: break;
    }
}

void CinemaEventBattleOutro8::SpawnGem(const tbVector3& at, int32 frame, f32 depth, f32 fall) const {
    auto* gem = new (std::nothrow) AnimEffect(m_env, at, "objects/gems.anb", "gems", 0, false);
    if (!gem) return;
    if (tbAnimComponent* anim = gem->GetAnim()) {
        anim->SetFrame(frame);
        anim->SetSpeed(0.0f);
        anim->GetRenderObject().m_depthOffset = depth;
    }
    gem->SetVelocity(tbVector3(0.0f, -fall, 0.0f));
    gem->SetLifetime(kOutro8GemLife);
    AddEffect(gem);
}

void CinemaEventBattleOutro8::UpdateGems() {
    NPCEntity* npc = Npc();
    const f32 t = T();
    if (!npc || t < 0.3f || t > 10.4f) return;
    m_gemTimer -= Dt();
    if (m_gemTimer > 0.0f) return;
    const tbVector3 spout = npc->GetPosition() + kOutro8Spout;
    SpawnGem(spout + tbVector3(tbRandom::Range(-0.7f, 0.7f), tbRandom::Range(-0.1f, 0.1f), 0.0f), m_gemCounter % 4,
             4.8f, 8.0f + 4.0f * tbRandom::UnitF());
    const bool big = m_gemCounter % 24 == 0;
    if (m_gemCounter % 8 == 0 || big) {
        const tbVector3 jitter =
            big ? tbVector3() : tbVector3(tbRandom::Range(-0.4f, 0.4f), tbRandom::Range(-0.1f, 0.1f), 0.0f);
        SpawnGem(spout + jitter, big ? 5 : 4, 4.3f, 9.0f);
    }
    ++m_gemCounter;
    m_gemTimer = f32(m_gemCounter % 3 + 2) / 60.0f;
}

void CinemaEventBattleOutro8::UpdateShip(Player* fighter) {
    m_bobAngle += Dt();
    m_bob.y = kOutro8BobHeight * std::sin(m_bobAngle * kOutro8HalfPi);
    const tbVector3 ship(m_bob.x + m_shipX, m_bob.y + m_sinkOffset, m_bob.z + m_shipZ);
    CinemaCast::SetLayerOffset(m_env, m_shipLayer, ship);
    CinemaCast::SetLayerOffset(m_env, m_hatchLayer, tbVector3(m_hatchX + m_shipX, ship.y, ship.z));
    if (!fighter) return;
    fighter->SetPosition(m_home + m_bob + tbVector3(m_shipX, m_sinkOffset, m_shipZ));
    fighter->Update(0.0f);
}

void CinemaEventBattleOutro8::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    NPCEntity* npc = Npc();
    tbAnimComponent* npcAnim = npc ? npc->GetAnim() : nullptr;
    const f32 dt = Dt();
    switch (State()) {
        case 0: After(6.0f, 1); break;
        case 1:
            m_move.Update(dt);
            if (npc) npc->SetPosition(m_moveStart + (m_moveEnd - m_moveStart) * m_move.m_value);
            if (At(2.0f) && fighter) fighter->FaceLeft();
            After(4.0f, 2);
            break;
        case 2:
            m_hatch.Update(dt);
            m_hatchX = kOutro8HatchSlide * m_hatch.m_value;
            After(1.1f, 3);
            break;
        case 3: {
            NumberEffect* number = static_cast<NumberEffect*>(m_number.Get());
            if (At(1.0f)) {
                EnterPoseState(fighter);
                Play(fighter, "celebrateIntro", kOnce);
                if (fighter) {
                    number =
                        new (std::nothrow) NumberEffect(m_env, fighter->GetPosition() + kOutro8NumberAt, kFirstCount,
                                                        NumberEffect::kKind_Fixed, NumberEffect::kStyle_Money);
                    if (number) {
                        number->SetCullMode(tbActor::kCull_Never);
                        AddEffect(number);
                        m_number.Set(number);
                    }
                }
                m_counted = kFirstCount;
            }
            if (HasFinished(anim, "celebrateIntro")) Play(fighter, "celebrate", kEndless);
            UpdateGems();
            if (At(2.7f) && npcAnim) npcAnim->PlaySequence("anchorLaugh", kEndless);
            if (At(11.0f)) Play(fighter, "tauntIntroApprove", kOnce);
            if (At(10.5f)) {
                if (number) number->AddValue(kLastCount - m_counted);
                m_counted = kLastCount;
            } else if (T() < 10.5f && dt != 0.0f && m_counted > 0) {
                if (number) number->AddValue(kCountStep);
                m_counted += kCountStep;
            }
            After(12.1f, 4);
            break;
        }
        case 4:
            if (At(0.5f)) Play(fighter, "idle", kEndless);
            if (At(0.4f) && npcAnim) {
                npcAnim->PlaySequence("open", kOnce);
                npcAnim->SetFrame(2);
            }
            if (At(2.4f) && fighter) fighter->FaceRight();
            m_hatch.Update(dt);
            m_hatchX = (1.0f - m_hatch.m_value) * kOutro8HatchSlide;
            m_move.Update(dt);
            if (npc) npc->SetPosition(m_moveStart + (m_moveEnd - m_moveStart) * m_move.m_value);
            if (At(3.5f)) Request(5);
            break;
        case 5:
            m_sink.Update(dt);
            m_sinkOffset -= m_sink.m_value * 3.0f * dt;
            if (At(8.0f)) Request(6);
            break;
        default: break;
    }
    UpdateShip(fighter);
}
