#include "npc/CardWinnerBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/CardWinReturnFlag.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "npc/FollowerHangBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/RopeRuzezeBehavior.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

using W = CardWinnerBehavior;

constexpr f32 kWinnerHurrySpeed = 12.0f, kWinnerWalkSpeed = 8.0f, kWinnerHopSpeed = 23.0f;
constexpr f32 kWinnerGravity = -64.0f;
constexpr f32 kWinnerDepth = 1.8f, kWinnerExitDepth = 13.0f, kWinnerWolfStep = 0.1f;
constexpr f32 kWinnerExitReach = 1.6f * 3.0f, kWinnerOtherExitReach = 1.6f * 4.4f;
constexpr f32 kWinnerNearExit = 1.6f, kWinnerFarFromExit = 4.8f;
constexpr f32 kWinnerOffRight = 3.2f;
constexpr f32 kWinnerOwnLayerDepth = 10.5f, kWinnerWolfLayerDepth = 7.5f;
constexpr f32 kWinnerIntroDialogueTime = 0.6f;
constexpr f32 kWinnerWalkSpeedFollower = 10.0f, kWinnerAnimDelay = 0.5f, kWinnerCrewAnimDelay = 0.4f;
const tbVector3 kWinnerCrewEntry(27.2f, 2.0f, 0.0f);

bool s_winnerNoExitTold = false;

}  // namespace

CardWinnerBehavior::CardWinnerBehavior(const Context& context) : KingBehavior(context) {
    m_state.SetState(kState_Hidden);
    if (!m_npc) return;
    FindMarker("win_offscreen", &m_exit, s_winnerNoExitTold);
    const tbSpawnPoint* point = m_npc->GetSpawnPoint();
    m_spawnPos = point ? point->GetPosition() : m_npc->GetPosition();
    m_spawnPos.z = 0.0f;
    const char* look = point ? point->GetProperty("animResource") : nullptr;
    m_walker = new FollowerHangBehavior(m_npc, m_anim, look);
    m_walker->m_walkSpeed = kWinnerWalkSpeedFollower;
    m_walker->SetWalkAnim("walk");
    m_walker->m_startWhenReady = false;
    m_walker->m_walkAnimDelay = kWinnerAnimDelay;
    m_npc->AddComponent(m_walker, true);
    auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(m_npc->GetPhysics());
    if (m_npc->IsSpawnName("fnk")) {
        m_kind = kKind_Knight;
    } else if (m_npc->IsSpawnName("rooster") || m_npc->IsSpawnName("bard")) {
        m_kind = kKind_Crew;
        m_walker->m_body = body;
        m_walker->m_walkAnimDelay = kWinnerCrewAnimDelay;
    } else if (m_npc->IsSpawnName("wolf")) {
        m_kind = kKind_Wolf;
        m_wolfIndex = point ? point->GetPropertyInt("INDEX", 0) : 0;
        m_walker->m_body = body;
        m_walker->m_walkAnimDelay = 0.1f * f32(m_wolfIndex) + 0.1f;
        m_walker->m_balloonId = m_wolfIndex;
        m_walker->m_hangMirrored = m_wolfIndex == 1;
        m_layerDepth = kWinnerWolfLayerDepth;
    } else if (m_npc->IsSpawnName("zavodo")) {
        m_kind = kKind_Zavodo;
    } else {
        m_layerDepth = kWinnerOwnLayerDepth;
    }
    m_followZova = m_kind != kKind_Knight && m_kind != kKind_Crew && m_kind != kKind_Zavodo;
    m_cardPromptPending = m_kind != kKind_Knight && !m_npc->IsSpawnName("bard");

    const f32 second = GetSecondValue();
    const bool won = CardWinReturnFlag::IsRaised();
    if (!won && second != kCrewIntroValue) {
        if (m_kind == kKind_Zavodo) {
            if (RopeRuzezeBehavior* knight = GetRopeKnight())
                knight->GetStateMachine().SetState(RopeRuzezeBehavior::kState_Idle);
        }
        return;
    }
    if (gkEnv* level = Level()) level->SetCardPromptSuppressed(true);
    switch (m_kind) {
        case kKind_Crew:
            if (second == 0.0f || (won && second == kCrewIntroValue)) break;
            m_state.SetState(kState_Wait);
            if (second == kCrewIntroValue) m_crewIntro = true;
            break;
        case kKind_Knight:
            if (second == 0.0f) m_state.SetState(kState_Talk);
            break;
        case kKind_Zavodo:
            m_npc->FaceRight();
            if (m_npcComponent) m_npcComponent->m_faceOnTalk = true;
            if (RopeRuzezeBehavior* knight = GetRopeKnight(); knight && second >= 1.0f)
                knight->GetStateMachine().SetState(RopeRuzezeBehavior::kState_Hang);
            m_state.SetState(kState_Wait);
            break;
        default: m_state.SetState(second == 1.0f ? kState_Away : kState_Wait); break;
    }
}

CardWinnerBehavior::~CardWinnerBehavior() = default;

RopeRuzezeBehavior* CardWinnerBehavior::GetRopeKnight() const {
    return m_npc ? m_npc->FindComponent<RopeRuzezeBehavior>() : nullptr;
}

bool CardWinnerBehavior::WalkerReady() const {
    return m_walker && m_walker->GetState() == FollowerHangBehavior::kState_Ready;
}

f32 CardWinnerBehavior::HalfHeight() const {
    const tbPhysicsComponentBox2D* body = m_npc ? m_npc->GetPhysics() : nullptr;
    return body ? body->GetHalfExtents().y : 0.0f;
}

bool CardWinnerBehavior::OnGround() const {
    const tbPhysicsComponentBox2D* body = m_npc ? m_npc->GetPhysics() : nullptr;
    return !body || body->IsOnGround();
}

void CardWinnerBehavior::SetBodySpeedX(f32 x) {
    if (tbPhysicsComponentBox2D* body = m_npc->GetPhysics()) {
        const tbVector3 v = body->GetLinearVelocity();
        body->SetLinearVelocity(tbVector3(x, v.y, 0.0f));
    }
}

void CardWinnerBehavior::StandAt(const tbVector3& at) {
    const tbVector3 place = at + tbVector3(0.0f, HalfHeight(), 0.0f);
    m_npc->SetPosition(place);
    if (tbPhysicsComponentBox2D* body = m_npc->GetPhysics()) body->SetPosition(place);
}

void CardWinnerBehavior::DepthByPosition() {
    const f32 reach = m_kind == kKind_Other ? kWinnerOtherExitReach : kWinnerExitReach;
    f32 depth = kWinnerDepth;
    if (std::fabs(m_npc->GetPosition().x - m_exit.x) <= reach) {
        depth = kWinnerExitDepth;
    } else if (m_kind == kKind_Wolf) {
        depth = kWinnerDepth + (m_wolfIndex == 1 ? -kWinnerWolfStep : kWinnerWolfStep);
    }
    SetAnimDepth(depth);
}

void CardWinnerBehavior::WalkToward(f32 x) {
    DepthByPosition();
    m_npc->FaceTowardX(x);
    const f32 dt = m_state.GetDeltaTime();
    const f32 speed = m_npc->ApplyFacing(m_hurry ? kWinnerHurrySpeed : kWinnerWalkSpeed);
    tbPhysicsComponentBox2D* body = m_npc->GetPhysics();
    f32 vy = 0.0f;
    if (body) {
        vy = body->GetLinearVelocity().y;
        if (body->IsOnGround() && body->IsTouchingWall(m_npc->IsFacingLeft())) vy = kWinnerHopSpeed;
        body->SetLinearVelocity(tbVector3(speed, vy, 0.0f));
    } else {
        // Without a body of its own it slides along the floor it stands on.
        f32 step = speed * dt;
        const f32 left = x - m_npc->GetPosition().x;
        if (std::fabs(step) > std::fabs(left)) step = left;
        m_npc->Translate(tbVector3(step, 0.0f, 0.0f));
    }
    if (!m_anim) return;
    const auto first = [&](const char* a, const char* b, const char* c) {
        for (const char* name : {a, b, c}) {
            if (name && m_anim->HasSequence(name)) {
                if (!m_anim->IsPlaying(name)) m_anim->PlaySequence(name, -1, 1.0f, false);
                return;
            }
        }
    };
    if (vy > 0.0f) {
        first("jumpRise", "jump", "jumpFall");
        m_anim->SetSpeed(1.0f);
    } else if (vy < 0.0f && !OnGround()) {
        first("jumpFall", "jump", nullptr);
    } else {
        if (!m_anim->IsPlaying(m_walkAnim)) m_anim->PlaySequence(m_walkAnim, -1, 1.0f, false);
        m_anim->SetSpeed(m_hurry ? m_hurryRate : m_walkRate);
    }
}

void CardWinnerBehavior::WaitByIndex(f32 x) {
    if (m_state.GetTimeInState() < 0.5f * f32(m_wolfIndex)) {
        const char* pose = OnGround() ? "idle" : "jumpFall";
        if (!IsPlaying(pose)) Play(pose);
        SetBodySpeedX(0.0f);
        return;
    }
    WalkToward(x);
}

void CardWinnerBehavior::CallCrew() {
    if (!m_env) return;
    for (const char* name : {"rooster", "bard"}) {
        tbActor* actor = m_env->FindActorBySpawnName(name);
        auto* crew = actor ? actor->FindComponent<CardWinnerBehavior>() : nullptr;
        if (crew) crew->m_state.SetState(kState_WalkIn);
    }
}

void CardWinnerBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
    if (m_npc && m_anim) UpdateLayerDepth();
}

void CardWinnerBehavior::UpdateLayerDepth() {
    f32 layer = 0.0f;
    const int32 state = m_state.GetState();
    const f32 x = m_npc->GetPosition().x;
    if (m_kind == kKind_Other) {
        layer = (state == kState_Wait || state == kState_Hold) ? 0.0f : m_layerDepth;
    } else if (m_kind == kKind_Wolf && x >= m_exit.x - kWinnerFarFromExit) {
        f32 r = std::fabs(m_exit.x - kWinnerNearExit - x) / 0.8f;
        r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
        if (x >= m_exit.x - kWinnerNearExit) r = 1.0f;
        layer = m_layerDepth * r;
    } else if (m_kind != kKind_Wolf) {
        return;
    }
    m_anim->GetRenderObject().m_drawDepth = layer;
}

void CardWinnerBehavior::OnEnterState() {
    if (!m_npc) return;
    const int32 state = m_state.GetState();
    SetAnimDepth(kWinnerDepth);
    if (m_anim) m_anim->SetVisible(true);
    if (state != kState_Hidden && !m_crewIntro) SetSecondValue(1.0f);
    switch (state) {
        case kState_Wait:
            if (!m_crewIntro) SetSecondValue(2.0f);
            if (m_kind != kKind_Zavodo && WalkerReady()) {
                Play("idle");
                m_npc->FaceLeft();
                m_walker->m_startWhenReady = true;
                m_state.SetState(kState_Hold);
                break;
            }
            StandAt(m_spawnPos);
            SetTalkable(true);
            SetBodySpeedX(0.0f);
            Play("idle");
            break;
        case kState_Talk:
            SetSecondValue(2.0f);
            SetTalkable(false);
            ReleaseAfterDialogue(false);
            m_crewIntroPending = (g_saveSlot.uDialogueFlags & kDialogue_CrewRopeIntro) == 0 ||
                                 (CardWinReturnFlag::GetWord() & CardWinReturnFlag::kBit_CrewIntro) != 0;
            break;
        case kState_WalkOff:
            m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
            SetTalkable(false);
            if (!m_crewIntroPending) GiveControl();
            break;
        case kState_WalkIn:
            m_npc->SetPosition(m_spawnPos + kWinnerCrewEntry);
            if (tbPhysicsComponentBox2D* body = m_npc->GetPhysics()) body->SetPosition(m_npc->GetPosition());
            m_npc->FaceLeft();
            m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
            Play("walk");
            SetTalkable(false);
            if ((g_saveSlot.uDialogueFlags & kDialogue_CrewRopeIntro) == 0) {
                m_crewIntro = true;
                SetSecondValue(kCrewIntroValue);
            }
            break;
        case kState_Hidden:
            if (m_anim) m_anim->SetVisible(false);
            SetTalkable(false);
            break;
        case kState_Return:
            if (m_state.GetPreviousState() != kState_Leave) StandAt(m_exit);
            SetTalkable(false);
            m_npc->FaceLeft();
            DepthByPosition();
            break;
        case kState_Leave:
            m_npc->FaceRight();
            SetTalkable(false);
            DepthByPosition();
            break;
        case kState_Away:
            StandAt(m_exit);
            if (m_anim) m_anim->SetVisible(false);
            SetTalkable(false);
            DepthByPosition();
            break;
        case kState_Hold:
            if (tbPhysicsComponentBox2D* body = m_npc->GetPhysics()) {
                body->SetLinearVelocity(tbVector3());
            }
            m_velocityY = 0.0f;
            break;
        default: break;
    }
    if (m_anim) m_anim->Update(0.0f);
}

void CardWinnerBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const f32 x = m_npc->GetPosition().x;
    tbVector3 leftmost, rightmost;
    const bool players = PlayerUtil::GetPlayerActiveCount() > 0;
    PlayerUtil::GetLeftmostActivePlayerPosition(&leftmost);
    PlayerUtil::GetRightmostActivePlayerPosition(&rightmost);
    switch (m_state.GetState()) {
        case kState_Wait: UpdateWait(dt, x, players, leftmost); break;
        case kState_Talk:
            if (IsDialogueFinished() && !(m_npcComponent && m_npcComponent->m_talking))
                m_state.SetState(kState_WalkOff);
            break;
        case kState_WalkOff: UpdateWalkOff(x); break;
        case kState_WalkIn: UpdateWalkIn(); break;
        case kState_Return:
            if (players && rightmost.x >= m_exit.x - kWinnerNearExit) m_state.SetState(kState_Leave);
            if (x > m_spawnPos.x) {
                WaitByIndex(m_spawnPos.x);
            } else {
                m_state.SetState(kState_Wait);
            }
            break;
        case kState_Leave:
            if (x >= m_exit.x) {
                m_state.SetState(kState_Away);
            } else if (players && leftmost.x > m_exit.x - kWinnerFarFromExit) {
                WaitByIndex(m_exit.x);
            } else {
                m_state.SetState(kState_Return);
            }
            break;
        case kState_Away:
            if (players && leftmost.x <= m_exit.x - kWinnerFarFromExit) m_state.SetState(kState_Return);
            break;
        default: break;
    }
    (void)t;
}

void CardWinnerBehavior::UpdateWait(f32 dt, f32 x, bool players, const tbVector3& leftmost) {
    if (m_kind == kKind_Wolf) SetAnimDepth(kWinnerDepth + (m_wolfIndex == 1 ? -kWinnerWolfStep : kWinnerWolfStep));
    if (m_faceRightPending && IsDialogueFinished()) {
        m_faceRightPending = false;
        m_npc->FaceRight();
    }
    if (m_cardPromptPending && IsDialogueFinished()) {
        m_cardPromptPending = false;
        if (gkEnv* level = Level()) level->UpdateCardCountPrompt();
    }
    if (m_followZova) {
        if (tbActor* king = FirstPlayer()) m_npc->FaceTowardX(king->GetPosition().x);
        if (players && leftmost.x >= m_exit.x - kWinnerNearExit) {
            m_state.SetState(kState_Leave);
            return;
        }
    }
    if (m_kind == kKind_Crew && m_env && m_npcComponent) {
        const tbActor* rooster = m_env->FindActorBySpawnName("rooster");
        const tbActor* bard = m_env->FindActorBySpawnName("bard");
        if (rooster && bard)
            m_npcComponent->m_approachOffsetX = (rooster->GetPosition().x + bard->GetPosition().x) * 0.5f - x;
    }
    if (m_kind == kKind_Zavodo) {
        SetTalkable(false);
        if (WalkerReady()) {
            m_ropeTimer += dt;
            if (m_ropeTimer > kBalloonWait) {
                if (RopeRuzezeBehavior* knight = GetRopeKnight()) knight->AddToBalloon();
            }
        }
    } else if (WalkerReady()) {
        m_walker->m_startWhenReady = true;
        m_state.SetState(kState_Hold);
    }
}

// After his words the knight walks off right past the room and is gone, calling the crew in on his
// way.
void CardWinnerBehavior::UpdateWalkOff(f32 x) {
    WalkToward(x + 1000.0f);
    const tbGameCamera* camera = Camera();
    if (camera && x >= camera->GetBoundsOverride().GetMax().x + kWinnerOffRight) {
        if (m_anim) m_anim->SetVisible(false);
        m_npc->SetFlag(tbActor::kFlag_DestroyPending);
    }
    if (m_state.PassedTime(kCrewCallTime)) {
        const bool crewBit = (CardWinReturnFlag::GetWord() & CardWinReturnFlag::kBit_CrewIntro) != 0;
        bool call = crewBit;
        if ((g_saveSlot.uDialogueFlags & kDialogue_CrewRopeIntro) == 0) {
            g_saveSlot.uDialogueFlags |= kDialogue_CrewRopeIntro;
            call = true;
        }
        if (call) CallCrew();
    }
    if (m_crewIntroPending && m_state.PassedTime(kWinnerIntroDialogueTime)) {
        if ((CardWinReturnFlag::GetWord() & CardWinReturnFlag::kBit_CrewIntro) == 0) {
            StartLine(kCrewIntroLine);
            ReleaseAfterDialogue(true);
        } else {
            GiveControl();
        }
    }
}

// The crew hurries in to its places behind the knight, starting its rope intro once on the way.
void CardWinnerBehavior::UpdateWalkIn() {
    m_hurry = true;
    const bool rooster = m_npc->IsSpawnName("rooster");
    if (rooster) m_hurryRate = 1.5f;
    WalkToward(m_spawnPos.x);
    m_hurry = false;
    if (WalkerReady()) {
        Play("idle");
        m_walker->m_startWhenReady = true;
        m_state.SetState(kState_Hold);
        return;
    }
    if ((g_saveSlot.uDialogueFlags & kDialogue_CrewRopeIntro) == 0 && m_state.PassedTime(kCrewCallTime)) {
        ReleaseAfterDialogue(true);
        StartLine(kCrewIntroLine);
        g_saveSlot.uDialogueFlags |= kDialogue_CrewRopeIntro;
        CardWinReturnFlag::Set(CardWinReturnFlag::kBit_CrewIntro, true);
    }
    if (m_npc->GetPosition().x <= m_spawnPos.x) {
        Play("idle");
        m_walkAnim = "walk";
        m_state.SetState(kState_Wait);
        if (rooster && !m_crewIntro) {
            m_npc->FaceRight();
        } else {
            m_npc->FaceLeft();
            if (rooster) m_faceRightPending = true;
        }
    }
}
