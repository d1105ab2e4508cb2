#include "npc/EntranceCardDialogBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kCardTeacherPassX = 4.0f, kCardTeacherPassY = 4.8f;
constexpr f32 kCardTeacherStartX = 11.2f;
constexpr f32 kCardTeacherLandSpeedX = -9.0f, kCardTeacherLandTimer = 9.0f;
constexpr int32 kCardTeacherDustKind = 35;
constexpr int32 kCardTeacherRollKind = 12;
constexpr int32 kCardTeacherRollSound = 326;
constexpr f32 kCardTeacherRollSeconds = 0.2f, kCardTeacherHitSeconds = 0.8f, kCardTeacherBrushSeconds = 1.0f;
constexpr f32 kCardTeacherLessonSeconds = 2.2f;

/// Every active player's hero, for the scripted roll back.
template <class F>
void EntranceCardDialogForEachHero(F&& f) {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(i))) f(*hero);
    }
}

}  // namespace

EntranceCardDialogBehavior::EntranceCardDialogBehavior(const Context& context)
    : NPCBehavior(context), m_state(this), m_home(context.npc ? context.npc->GetPosition() : context.position) {
    m_state.SetState((g_saveSlot.uDialogueFlags & kDialogue_LessonDone) ? kState_Idle : kState_Hidden);
}

EntranceCardDialogBehavior::~EntranceCardDialogBehavior() = default;

void EntranceCardDialogBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

void EntranceCardDialogBehavior::Move(f32 dt) {
    NPCEntity* npc = m_context.npc;
    m_velocity += m_accel * (dt * 0.5f);
    npc->SetPosition(npc->GetPosition() + m_velocity * dt);
    m_velocity += m_accel * (dt * 0.5f);
}

void EntranceCardDialogBehavior::SpawnDust(const tbVector3& at) {
    if (m_context.env) m_context.env->AddActor(new AnimEffect(m_context.env, at, kCardTeacherDustKind, false));
}

void EntranceCardDialogBehavior::OnEnterState() {
    NPCEntity* npc = m_context.npc;
    tbAnimComponent* anim = m_context.anim;
    NPCComponent* talk = m_context.component;
    switch (m_state.GetState()) {
        case kState_Hidden:
            if (anim) anim->SetVisible(false);
            if (talk) talk->m_interactEnabled = false;
            break;
        case kState_SlideIn:
            if (anim) {
                anim->SetVisible(true);
                anim->PlaySequence("slide", -1, 1.0f, true);
            }
            // The scripted state interrupts whatever the players were doing.
            PlayerUtil::RequestStateAllActive(kPlayerState_Scripted);
            if (npc) {
                npc->FaceLeft();
                npc->SetCullMode(2);
                npc->SetPosition(m_home + tbVector3(kCardTeacherStartX, 0.0f, 0.0f));
            }
            m_velocity = tbVector3(-15.0f, 20.0f, 0.0f);
            m_accel = tbVector3(0.0f, -96.0f, 0.0f);
            m_landTimer = 0.0f;
            LevelObjectUtil::ShakeCamera(m_context.env, 5.0f, 0.9f);
            break;
        case kState_Lesson:
            if (npc) npc->SetCullMode(4);
            if (talk) {
                talk->m_interactEnabled = true;
                talk->TalkNow("NPC_cardTeacher_02");
            }
            break;
        default: break;
    }
}

void EntranceCardDialogBehavior::UpdateState() {
    NPCEntity* npc = m_context.npc;
    tbAnimComponent* anim = m_context.anim;
    NPCComponent* talk = m_context.component;
    if (!npc) return;
    switch (m_state.GetState()) {
        case kState_Idle:
            if (anim && anim->GetLoopsRemaining() == 0) anim->PlaySequence("idle", -1, 1.0f, true);
            break;
        case kState_Hidden: {
            if (PlayerUtil::GetPlayerActiveCount() <= 0) break;
            tbVector3 p;
            PlayerUtil::GetRightmostActivePlayerPosition(&p);
            if (m_home.x + kCardTeacherPassX <= p.x && m_home.y + kCardTeacherPassY >= p.y)
                m_state.SetState(kState_SlideIn);
            break;
        }
        case kState_SlideIn: UpdateSlideIn(); break;
        case kState_Lesson:
            if (anim && anim->GetLoopsRemaining() == 0) anim->PlaySequence("idle", -1, 1.0f, true);
            // The lesson counts as given once its talk has begun and ended.
            if (talk && (talk->m_autoTalk || talk->m_talking)) break;
            if (DialogueManager::GetInstance().IsFinished()) {
                g_saveSlot.uDialogueFlags |= kDialogue_LessonDone;
                m_state.SetState(kState_Idle);
            }
            break;
        default: break;
    }
}

void EntranceCardDialogBehavior::UpdateSlideIn() {
    NPCEntity* npc = m_context.npc;
    tbAnimComponent* anim = m_context.anim;
    tbVector3 at = npc->GetPosition();
    if (at.y <= m_home.y && anim && anim->IsPlaying("slide") && m_landTimer <= 0.0f) {
        at.y = m_home.y;
        npc->SetPosition(at);
        m_landTimer = kCardTeacherLandTimer;
        m_velocity.x = kCardTeacherLandSpeedX;
        // Landed, he slides along his spot instead of falling on through the floor.
        m_velocity.y = 0.0f;
        m_accel.y = 0.0f;
        SpawnDust(at);
    }
    Move(npc->GetDeltaTime());
    if (m_state.PassedTime(kCardTeacherBrushSeconds)) {
        if (anim) anim->PlaySequence("brushOff", 1, 1.0f, true);
        m_velocity = m_accel = tbVector3();
        at = npc->GetPosition();
        at.y = m_home.y;
        npc->SetPosition(at);
    }
    if (anim && anim->GetLoopsRemaining() == 0 && !anim->IsPlaying("idle")) anim->PlaySequence("idle", -1, 1.0f, true);
    if (anim && anim->IsPlaying("brushOff") && anim->HasFrameChanged()) {
        const int32 frame = anim->GetFrame();
        if (frame == 1 || frame == 3 || frame == 5) {
            for (const char* node : {"offPos1", "offPos2"}) {
                if (anim->HasNode(node)) SpawnDust(npc->GetPosition() + anim->GetNodePosition(node));
            }
        }
    }
    if (m_state.PassedTime(kCardTeacherRollSeconds)) {
        LevelObjectUtil::PlaySound(&m_sound, kCardTeacherRollSound);
        PlayerUtil::RequestStateAllActive(kPlayerState_Scripted);
        PlayerUtil::PlayAnimAllActive("rollBack", -1, 1.0f, 0);
        PlayerUtil::SetVelocityAllActive(-10.0f, 0.0f, 0.0f);
        EntranceCardDialogForEachHero([this](Player& hero) {
            if (!m_context.env) return;
            auto* roll =
                new AnimEffect(m_context.env, hero.GetPosition() + tbVector3(hero.ApplyFacing(0.0f), 8.0f, 0.0f),
                               kCardTeacherRollKind, hero.IsFacingLeft());
            roll->FollowTransform(&hero);
            m_context.env->AddActor(roll);
        });
    }
    if (m_state.PassedTime(kCardTeacherHitSeconds)) {
        PlayerUtil::PlayAnimAllActive("getHitSpike", -1, 1.0f, 0);
        PlayerUtil::SetVelocityAllActive(-6.0f, 8.0f, 0.0f);
    }
    if (m_state.PassedTime(kCardTeacherBrushSeconds)) {
        PlayerUtil::StopVelocityAllActive();
        PlayerUtil::SetAllActiveIdle(true);
    }
    if (m_state.GetTimeInState() >= kCardTeacherLessonSeconds) m_state.SetState(kState_Lesson);
}
