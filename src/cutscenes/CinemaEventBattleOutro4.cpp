#include "cutscenes/CinemaEventBattleOutro4.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"

namespace {

using FlashRow = CinemaEventBattleOutro4::FlashRow;

constexpr const char* kOutro4DarkLayers[] = {"PFBG_Dark", "Mist1_Dark", "Mist2_Dark", "Mist3_Dark", "Mist4_Dark"};
constexpr const char* kOutro4LitLayers[] = {"PF", "PF_Dark", "PFBG", "PF_BG2"};
constexpr uint32 kOutro4Follow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr const char* kOutro4Overlay = "battle/btHesmalin.anb";
constexpr const char* kOutro4Reveal = "enemies/hesmalinEndingDevedid.anb";
constexpr f32 kOutro4ShiverAmplitude = 0.06f;
constexpr f32 kOutro4RevealX = -0.4f;

/// The flashes in groups: within a group a later row is tested only when the one before did
/// not fire.
constexpr FlashRow kOutro4Flash0[] = {{2.6f, 0.1f}, {2.65f, 0.05f}};
constexpr FlashRow kOutro4Flash1[] = {{3.8f, 4.0f / 60.0f}, {3.9f, 0.1f}};
constexpr FlashRow kOutro4Flash2[] = {{5.3f, 0.1f}, {5.45f, 4.0f / 60.0f}};
constexpr FlashRow kOutro4Flash3[] = {{8.0f, 4.0f / 60.0f}};
constexpr FlashRow kOutro4Flash4[] = {{8.1f, 0.05f}};
constexpr FlashRow kOutro4Flash5[] = {{8.15f, 1.0f / 3.0f}};
constexpr FlashRow kOutro4Flash6[] = {{8.5f, 0.05f}};
constexpr FlashRow kOutro4Flash7[] = {{8.55f, 4.0f / 60.0f}};
constexpr FlashRow kOutro4Flash8[] = {
    {10.0f, 4.0f / 60.0f}, {10.1f, 0.05f}, {10.15f, 110.0f / 60.0f}, {12.0f, 4.0f / 60.0f}};
constexpr FlashRow kOutro4Flash9[] = {{14.0f, 4.0f / 60.0f}, {14.1f, 0.05f}, {14.15f, 1.0f}};
/// The last flash never ends: the stage stays lit.
constexpr FlashRow kOutro4Flash10[] = {{21.0f, 4.0f / 60.0f}, {21.1f, 0.05f}, {21.15f, 60000.0f}};

struct Outro4FlashGroup {
    const FlashRow* rows;
    int32 count;
};
#define OUTRO4_GROUP(g) \
    { g, int32(TB_ARRAY_SIZE(g)) }
constexpr Outro4FlashGroup kOutro4Flashes[] = {
    OUTRO4_GROUP(kOutro4Flash0), OUTRO4_GROUP(kOutro4Flash1), OUTRO4_GROUP(kOutro4Flash2),  OUTRO4_GROUP(kOutro4Flash3),
    OUTRO4_GROUP(kOutro4Flash4), OUTRO4_GROUP(kOutro4Flash5), OUTRO4_GROUP(kOutro4Flash6),  OUTRO4_GROUP(kOutro4Flash7),
    OUTRO4_GROUP(kOutro4Flash8), OUTRO4_GROUP(kOutro4Flash9), OUTRO4_GROUP(kOutro4Flash10),
};
#undef OUTRO4_GROUP

constexpr CinemaEventBattle::JumpHold kOutro4Jumps[] = {{12.0f, 0.15f}, {15.75f, 0.1f}};

struct Outro4Window {
    int32 button;
    f32 from, to;
};
constexpr Outro4Window kOutro4Presses[] = {{CinemaEventBattle::kButton_Right, 1.25f, 2.0f},
                                           {CinemaEventBattle::kButton_Right, 12.75f, 14.25f},
                                           {CinemaEventBattle::kButton_Left, 4.25f, 6.0f},
                                           {CinemaEventBattle::kButton_Left, 15.25f, 15.65f}};

/// What the revealed figure plays once the sequence before has no loops left.
struct Outro4Next {
    const char* after;
    const char* next;
    int32 loops;
};
constexpr Outro4Next kOutro4Reveals[] = {
    {"stand", "idleFront", 4}, {"idleFront", "armsRaise", 1}, {"armsRaise", "armsRaiseHold", -1}};

}  // namespace

CinemaEventBattleOutro4::CinemaEventBattleOutro4(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    CreateShapeDrawer();
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro4::~CinemaEventBattleOutro4() = default;

void CinemaEventBattleOutro4::SetDark(bool dark) {
    m_dark = dark;
    for (const char* name : kOutro4DarkLayers) SetLayerVisible(name, dark);
    if (Player* fighter = GetFighter()) fighter->SetVisible(dark);
    if (m_overlay) m_overlay->SetVisible(!dark);
    for (const char* name : kOutro4LitLayers) SetLayerVisible(name, !dark);
}

bool CinemaEventBattleOutro4::StartFlash(const FlashRow* rows, int32 count) {
    for (int32 i = 0; i < count; ++i) {
        if (At(rows[i].at)) {
            m_flashTimer = rows[i].duration;
            return true;
        }
    }
    return false;
}

void CinemaEventBattleOutro4::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0: {
            EnterPoseState(fighter);
            if (tbAnimComponent* anim = AnimOf(fighter)) anim->PlaySequence("celebrate", 4);
            SetRunSpeed(fighter, 8.0f);
            if (!m_overlay && m_env) {
                m_overlay = new (std::nothrow) tbAnimComponent(&passWorld);
                if (m_overlay) {
                    tbAnimComponent* own = AnimOf(fighter);
                    CinemaCast::LoadBundle(m_overlay, kOutro4Overlay, nullptr);
                    if (own) {
                        m_overlay->SetFollowTarget(own, kOutro4Follow);
                        m_overlay->GetRenderObject().m_palette = own->GetRenderObject().m_palette;
                    }
                    m_overlay->PlaySequence("idle", kEndless);
                    m_env->AddComponent(m_overlay, true);
                }
            }
            SetDark(true);
            break;
        }
        case 1:
            m_jumpTimer = 0.0f;
            m_shiverTimer = 0.0f;
            SetRunSpeed(fighter, 5.0f);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro4::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    if (State() == 0) {
        if (T() > 3.0f) RequestFighterState(fighter, kFighterIdleState);
        After(5.0f, 1);
        return;
    }
    if (State() != 1) return;
    const f32 t = T();
    for (const Outro4Window& w : kOutro4Presses) {
        if (At(w.from)) Press(fighter, w.button, true);
        if (At(w.to)) Press(fighter, w.button, false);
    }
    bool flashed = false;
    for (const Outro4FlashGroup& group : kOutro4Flashes) flashed = StartFlash(group.rows, group.count) || flashed;

    if (At(19.8f) || At(8.88f)) {
        EnterPoseState(fighter);
        if (anim) anim->PlaySequence("punch", kOnce, 0.0f);
        m_shiverTimer = 0.0f;
    } else if (At(12.0f)) {
        RequestFighterState(fighter, kFighterIdleState);
    }
    if (anim && anim->IsPlaying("punch"))
        Shiver(anim, &m_shiverTimer, Dt(), kOutro4ShiverAmplitude);
    else
        EndShiver(anim);

    if (At(21.0f)) {
        if (fighter) fighter->FaceRight();
        if (m_overlay) {
            CinemaCast::LoadBundle(m_overlay, kOutro4Reveal, nullptr);
            m_overlay->PlaySequence("sitting", kEndless);
            tbVector3 offset = m_overlay->GetOffset();
            offset.x = kOutro4RevealX;
            m_overlay->SetOffset(offset);
        }
    }
    if (At(26.0f) && m_overlay) m_overlay->PlaySequence("stand", kOnce);
    if (m_overlay && NoLoopsLeft(m_overlay)) {
        for (const Outro4Next& next : kOutro4Reveals) {
            if (m_overlay->IsPlaying(next.after)) {
                m_overlay->PlaySequence(next.next, next.loops);
                break;
            }
        }
    }
    UpdateJumpHolds(fighter, kOutro4Jumps, int32(TB_ARRAY_SIZE(kOutro4Jumps)), &m_jumpTimer);
    WhiteFrame((t >= 20.0f && t <= 20.083334f) || (t >= 21.0f && t <= 21.083334f));
    if (flashed) {
        SetDark(false);
    } else if (m_flashTimer > 0.0f) {
        m_flashTimer -= Dt();
        if (m_flashTimer <= 0.0f) SetDark(true);
    }
}
