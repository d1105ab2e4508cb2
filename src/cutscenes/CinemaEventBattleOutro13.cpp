#include "cutscenes/CinemaEventBattleOutro13.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "core/tbAssert.h"
#include "effects/ParticlePresets.h"
#include "npc/NPCEntity.h"
#include "framework/gkEnv.h"
#include "player/Player.h"
#include "scene/tbTransformFollowerComponent.h"

namespace {

constexpr const char* kOutro13Names[] = {"radar", "hedge", "redirav", "darkRirir", "vova"};
constexpr const char* kOutro13LitLayers[] = {"PF_village",
                                             "PF_BG",
                                             "PF_BG2",
                                             "PF_BG2_Dark",
                                             "PF_BG3",
                                             "MG2",
                                             "amuletRoomFront0",
                                             "amuletRoomFront",
                                             "amuletRoomFront2",
                                             "amuletRoomFront3",
                                             "amuletRoomMiddle",
                                             "amuletRoomBack",
                                             "BG"};
constexpr const char* kOutro13DarkLayers[] = {"PF_village_Dark",
                                              "Mist1_Dark",
                                              "Mist2_Dark",
                                              "PF_BG_Dark",
                                              "PF_BG2_Dark",
                                              "PG_BG3_Dark",
                                              "PF_BGGray_Dark",
                                              "amuletRoomFront0_Dark",
                                              "amuletRoomFront_Dark",
                                              "amuletRoomFront2_Dark",
                                              "amuletRoomFront3_Dark",
                                              "amuletRoomMiddle_Dark",
                                              "amuletRoomBack_Dark",
                                              "Mist3_Dark",
                                              "Mist4_Dark",
                                              "BG_Dark"};
constexpr tbVector3 kOutro13SweatOffset = {1.0f, 0.8f, 0.0f};
constexpr f32 kOutro13RunSpeed = 5.4f;

struct Outro13Flash {
    f32 at, duration;
    int32 group;
};
/// Within a group a later row is tested only when the one before did not fire.
constexpr Outro13Flash kOutro13Flashes[] = {{0.6f, 0.1f, 0},       {0.65f, 0.05f, 0},       {1.8f, 4.0f / 60.0f, 1},
                                            {1.9f, 0.1f, 1},       {2.9f, 4.0f / 60.0f, 2}, {3.0f, 0.05f, 3},
                                            {3.2f, 1.0f / 3.0f, 4}};
constexpr f32 kOutro13TauntAt = 3.0f;
constexpr f32 kOutro13StayLitAt = 3.4f;
constexpr f32 kOutro13StayLit = 60000.0f;
constexpr f32 kOutro13RevealFrom = 0.6f;

}  // namespace

CinemaEventBattleOutro13::CinemaEventBattleOutro13(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    CreateShapeDrawer();
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro13::~CinemaEventBattleOutro13() = default;

NPCEntity* CinemaEventBattleOutro13::Member(int32 who) const { return static_cast<NPCEntity*>(m_cast[who].Get()); }

void CinemaEventBattleOutro13::SetLit(bool lit) {
    for (const char* name : kOutro13LitLayers) SetLayerVisible(name, lit);
    for (const char* name : kOutro13DarkLayers) SetLayerVisible(name, !lit);
    m_lit = lit;
}

void CinemaEventBattleOutro13::Flicker(int32 who, f32 from, f32 to) const {
    NPCEntity* npc = Member(who);
    tbAnimComponent* anim = npc ? npc->GetAnim() : nullptr;
    if (!anim) return;
    const f32 t = T();
    if (t > from && t < to)
        anim->ToggleVisible();
    else if (t >= to)
        anim->SetVisible(false);
}

bool CinemaEventBattleOutro13::StartFlash() {
    bool fired = false;
    int32 firedGroup = -1;
    for (const Outro13Flash& row : kOutro13Flashes) {
        if (row.group == firedGroup || !At(row.at)) continue;
        m_flashTimer = row.duration;
        firedGroup = row.group;
        fired = true;
    }
    return fired;
}

void CinemaEventBattleOutro13::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0:
            EnterPoseState(fighter);
            if (tbAnimComponent* anim = AnimOf(fighter)) anim->PlaySequence("celebrate", kEndless);
            for (int32 i = 0; i < kCastCount; ++i) m_cast[i].Set(FindNPC(kOutro13Names[i]));
            if (NPCEntity* dark = Member(kDarkRirir)) {
                if (dark->GetAnim()) dark->GetAnim()->SetVisible(false);
            }
            SetLit(true);
            if (fighter && !m_sweat) {
                m_sweat = ParticlePresets::SweatDrip(m_env, -1.0f);
                if (m_sweat) {
                    m_sweat->SetEmitting(false);
                    m_sweat->SetOffset(kOutro13SweatOffset);
                    m_sweat->SetFollowTarget(&fighter->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
                    fighter->AddComponent(m_sweat, true);
                }
            }
            break;
        case 1: SetRunSpeed(fighter, kOutro13RunSpeed); break;
        case 2:
            if (fighter) fighter->ReturnToIdle(true);
            Press(fighter, kButton_Right, true);
            break;
        case 4: m_flashTimer = 0.0f; break;
        default: break;
    }
}

void CinemaEventBattleOutro13::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    switch (State()) {
        case 0: After(0.5f, 1); break;
        case 1:
            Flicker(kRadar, 3.0f, 4.0f);
            if (t > 6.0f && t < 7.0f)
                SetLit(!m_lit);
            else if (t >= 7.0f)
                SetLit(false);
            if (At(9.0f) && anim) anim->PlaySequence("idleStandingNoBoom", kEndless);
            if (t >= 13.2f) Request(2);
            break;
        case 2: {
            Flicker(kHedge, 4.5f, 5.5f);
            NPCEntity* redirav = Member(kRedirav);
            if (t > 6.0f && redirav) redirav->SetPosition(redirav->GetPosition() + tbVector3(2.0f * Dt(), 0.0f, 0.0f));
            Flicker(kRedirav, 10.0f, 11.0f);
            if (m_sweat) m_sweat->SetEmitting(t >= 12.3f && t <= 15.3f);
            Flicker(kVova, 14.25f, 15.25f);
            if (At(15.15f)) Play(fighter, "stumble", kOnce);
            NPCEntity* dark = Member(kDarkRirir);
            if (fighter && dark && dark->GetPosition().x <= fighter->GetPosition().x &&
                fighter->GetState().GetState() != kFighterPoseState &&
                fighter->GetState().GetPendingState() != kFighterPoseState) {
                fighter->SetPosition(tbVector3(dark->GetPosition().x, fighter->GetPosition().y, 0.0f));
                Press(fighter, kButton_Right, false);
                EnterPoseState(fighter);
            }
            if (HasFinished(anim, "stumble")) {
                if (m_sweat) m_sweat->SetEmitting(false);
                anim->PlaySequence("stunned", kEndless);
                Request(4);
            }
            break;
        }
        case 4: {
            const bool flashed = StartFlash();
            if (At(kOutro13TauntAt) && anim) anim->PlaySequence("taunt", kEndless);
            if (At(kOutro13StayLitAt)) {
                m_flashTimer = kOutro13StayLit;
                SetLit(true);
            } else if (flashed) {
                SetLit(true);
            } else if (m_flashTimer > 0.0f) {
                m_flashTimer -= Dt();
                if (m_flashTimer <= 0.0f) SetLit(false);
            }
            if (t >= kOutro13RevealFrom) {
                NPCEntity* dark = Member(kDarkRirir);
                if (dark && dark->GetAnim()) dark->GetAnim()->SetVisible(m_lit);
                if (anim) anim->SetVisible(!m_lit);
            }
            After(18.0f, 5);
            break;
        }
        default: break;
    }
}
