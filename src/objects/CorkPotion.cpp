#include "objects/CorkPotion.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineFormat.h"
#include "core/tbAssert.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "objects/AnimSequenceTrigger.h"
#include "objects/CorkPotionStriker.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/DepenetrationListener.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbLevel.h"

namespace {

constexpr f32 kUnsetCarry = 1.0f;
constexpr f32 kCorkDepth = 3.5f, kBubblingDepth = 3.2f, kPipeDepth = 3.4f, kBubbleDepth = 3.0f;
constexpr f32 kPipeScale = 1.005f;
constexpr f32 kPieceHalf = 1.6f;
constexpr f32 kShakeSize = 0.2f, kShakeFloor = 0.2f;
constexpr uint32 kCorkPotionTweenCurve = 40;
constexpr uint32 kBodyCategory = kPhysCategory_Platform, kPieceCategory = kPhysCategory_Level | kPhysCategory_Platform;
constexpr uint32 kCorkPotionPriority = 5;
const tbVector3 kCorkPotionCorner(-0.8f, -0.8f, 0.0f);
enum CorkPotionSound : int32 {
    kCorkPotionSound_Bubble = 258,
    kCorkPotionSound_Rumble = 178,
    kCorkPotionSound_Pop = 679,
    kCorkPotionSound_Shot = 243
};

/// The elbows: the pipe's turn, the bubbles and their turn for each pair of ways, and the carry
/// a transition elbow leaves (top elbows leave the pipe's turn).
struct ElbowRow {
    int32 in, out;
    f32 pipeAngle;
    bool top;
    f32 bubbleAngle;
    f32 carry;
};
constexpr ElbowRow kElbows[] = {
    {1, 3, -kHalfPi, true, -kHalfPi, -kHalfPi},
    {1, 0, 0.0f, false, kPi, kHalfPi},
    {3, 2, 0.0f, true, 0.0f, 0.0f},
    {3, 1, kHalfPi, false, -kHalfPi, kPi},
    {2, 3, kPi, false, 0.0f, -kHalfPi},
    {2, 0, kHalfPi, true, kHalfPi, kHalfPi},
    {0, 2, -kHalfPi, false, kHalfPi, 0.0f},
    {0, 1, kPi, true, kPi, kPi},
};

tbAnimComponent* WorldSprite(const char* sequence, const tbVector3& at, f32 angle, const tbTexture* palette) {
    auto* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(CorkPotion::kBundle, palette);
    anim->PlaySequence(sequence, -1, 1.0f, false);
    anim->SetPosition(at);
    anim->SetAngle(angle);
    return anim;
}

}  // namespace

int32 CorkPotion::DirectionFor(f32 angle) {
    if (angle == 0.0f) return kDir_Right;
    if (angle > -1.6f && angle < -1.4f) return kDir_Down;
    if (angle > 1.4f && angle < 1.6f) return kDir_Up;
    return kDir_Left;
}

tbVector3 CorkPotion::PushFor(int32 direction) {
    switch (direction) {
        case kDir_Down: return tbVector3(0.0f, -1.0f, 0.0f);
        case kDir_Right: return tbVector3(1.0f, 0.0f, 0.0f);
        case kDir_Up: return tbVector3(0.0f, 1.0f, 0.0f);
        default: return tbVector3(-1.0f, 0.0f, 0.0f);
    }
}

int32 CorkPotion::SegmentCode(const tbVector3& start, const tbVector3& end) {
    if (end.y > start.y) return kDir_Up;
    if (end.y < start.y) return kDir_Down;
    return end.x > start.x ? kDir_Right : kDir_Left;
}

int32 CorkPotion::PaletteFor(int32 index) { return (index == 1 || index == 2) ? kFirstPalette + index : kFirstPalette; }

CorkPotion::PiecePlan CorkPotion::PlanPiece(int32 in, int32 out, bool first, f32 corkAngle, f32* carry) {
    if (first) {
        *carry = corkAngle;
        return {"pipeCap", "pipeCapBubbles", corkAngle, corkAngle, 0, 0};
    }
    if (in == out) {
        const bool vertical = in == kDir_Down || in == kDir_Up;
        PiecePlan plan = vertical ? PiecePlan{"pipeVert", "pipeVertBubbles", 0.0f, 0.0f, 0, uint8(in == kDir_Down)}
                                  : PiecePlan{"pipeHoriz", "pipeHorizBubbles", 0.0f, 0.0f, uint8(in == kDir_Right), 0};
        if (*carry != kUnsetCarry) {
            plan.bubbles = "pipeHorizBubbles";
            plan.bubbleAngle = *carry;
            plan.flipX = plan.flipY = 0;
        }
        return plan;
    }
    for (const ElbowRow& row : kElbows) {
        if (row.in != in || row.out != out) continue;
        *carry = row.top ? row.pipeAngle : row.carry;
        return {"pipeElbowTop",
                row.top ? "pipeElbowTopBubbles" : "pipeElbowTransitionBubbles",
                row.pipeAngle,
                row.bubbleAngle,
                0,
                0};
    }
    // Opposite ways (a spline that doubles back) have no elbow: drawn as a straight piece.
    PiecePlan plan = PlanPiece(in, in, false, corkAngle, carry);
    return plan;
}

const tbSplineFormat* CorkPotion::FindPath(const tbEnv* env, const tbSpawnPoint* spawnPoint) {
    const char* path = spawnPoint ? spawnPoint->GetProperty("PATH") : nullptr;
    const tbLevel* level = env ? env->GetLevel() : nullptr;
    return (path && level) ? level->FindSpline(path) : nullptr;
}

CorkPotion::CorkPotion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 angle)
    : CorkPotion(env, spawnPoint, position, angle, FindPath(env, spawnPoint)) {}

CorkPotion::CorkPotion(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 angle,
                       const tbSplineFormat* spline)
    : tbActor(env, spawnPoint), m_state(this), m_angle(angle), m_spline(spline) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    SetPosition(position);
    if (!spawnPoint) {
        tbLog("CorkPotion: no spawn point; the cork is removed\n");
        m_valid = 0;
        return;
    }
    ReadProperties(*spawnPoint);
    if (!m_spline && m_coreName.empty()) {
        m_valid = 0;
        return;
    }

    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(m_palette, true) : nullptr;
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_cork = new tbAnimComponent(&passWorld);
    m_cork->SetAnimResource(kBundle, palette);
    m_cork->PlaySequence("corkBlock", -1, 1.0f, false);
    m_cork->SetAngle(angle);
    m_cork->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_cork->SetOffset(tbVector3(0.0f, 0.0f, kCorkDepth));
    AddComponent(m_cork, true);

    const f32 c = std::cos(angle), s = std::sin(angle);
    const tbVector3 corner = position + tbVector3(kCorkPotionCorner.x * c - kCorkPotionCorner.y * s,
                                                  kCorkPotionCorner.x * s + kCorkPotionCorner.y * c, 0.0f);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        tbVector3 half;
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this,
            tbAnimShapeBodyDef(corner, m_cork, "world_collision").Priority(kCorkPotionPriority).HalfExtentsOut(&half));
        if (m_body) {
            m_body->SetCollisionFilter(kBodyCategory, 0);
            m_body->SetContactListener(this);
            m_body->SetUserIndex(reinterpret_cast<intptr_t>(this));
            AddComponent(m_body, true);
        }
    }
    SetPosition(corner);

    m_bubbling = WorldSprite("bubbling", tbVector3(corner.x, corner.y, kBubblingDepth), angle, palette);
    m_bubbling->SetVisible(false);
    AddComponent(m_bubbling, true);

    m_direction = DirectionFor(angle);
    m_push = PushFor(m_direction);
    if (m_coreName.empty() && m_spline) BuildPipes(*m_spline);

    m_homeOffset = m_cork->GetOffset();
    m_home = GetPosition();
    m_homeBubbling = m_bubbling->GetPosition();
    m_depen = new DepenetrationListener();
    m_depen->SetPhysics(m_body);
    AddComponent(m_depen, true);
    m_depen->SetEnabled(false);
    m_depen->m_crushCounts = 0;
    m_depen->m_grow.x -= 0.01f;
    m_depen->m_grow.y -= 0.01f;
    if (spawnPoint->HasProperty("PUSH_RIGHT")) m_depen->m_neverRight = 1;
    if (spawnPoint->HasProperty("PUSH_LEFT")) m_depen->m_alwaysRight = 1;
    if (spawnPoint->HasProperty("PUSH_DOWN")) m_depen->m_vertical = m_depen->m_alwaysDown = 1;
    if (spawnPoint->HasProperty("PUSH_UP")) m_depen->m_vertical = m_depen->m_neverDown = 1;
    m_state.SetState(kState_Idle);
}

CorkPotion::~CorkPotion() {
    for (int32 i = 0; i < m_pieceCount; ++i) delete m_bodies[i];
    RemoveComponent(&m_state);
}

void CorkPotion::Update(float dt) {
    if (!m_valid) {
        if (!IsDestroyPending()) Destroy();
        return;
    }
    // A fired core keeps the cork working; a shot under way runs its course before the next.
    if (!m_coreName.empty() && m_state.GetState() == kState_Idle && IsCoreTriggered()) StartBuildUp();
    tbActor::Update(dt);
}

bool CorkPotion::IsCoreTriggered() {
    if (m_coreName.empty()) return false;
    if (!m_core.Get() && GetEnv()) {
        // The core may come into the level later than the cork: it is looked for until found.
        m_core.Set(GetEnv()->FindActorBySpawnName(m_coreName.c_str()));
        if (!m_core.Get() && !m_coreMissingTold) {
            m_coreMissingTold = 1;
            tbLog("CorkPotion: no level object is named \"%s\"; only its pipe's contacts set the cork off\n",
                  m_coreName.c_str());
        }
    }
    const auto* trigger = dynamic_cast<const AnimSequenceTrigger*>(m_core.Get());
    return trigger && trigger->HasFired();
}

void CorkPotion::ReadProperties(const tbSpawnPoint& p) {
    const char* path = p.GetProperty("PATH");
    m_antic = p.GetPropertyFloat("ANTIC", m_antic);
    m_palette = PaletteFor(p.GetPropertyInt("INDEX", 0));
    if (p.HasProperty("VISIBLE")) m_pipesShown = 0;
    m_shotTime = p.GetPropertyFloat("SHOT_TIME", m_shotTime);
    m_holdTime = p.GetPropertyFloat("HOLD_TIME", m_holdTime);
    m_returnTime = p.GetPropertyFloat("RETURN_TIME", m_returnTime);
    if (const char* core = p.GetProperty("CORE")) m_coreName = core;
    const f32 tiles = p.GetPropertyFloat("DISTANCE", 0.0f);
    if (tiles > 0.0f) m_distance = tiles * kTile;
    // A speed of 0 or less would make the time infinite or negative: the time stays.
    const f32 shotSpeed = p.GetPropertyFloat("SHOT_SPEED", 0.0f);
    if (shotSpeed > 0.0f) m_shotTime = m_distance / shotSpeed;
    const f32 returnSpeed = p.GetPropertyFloat("RETURN_SPEED", 0.0f);
    if (returnSpeed > 0.0f) m_returnTime = m_distance / returnSpeed;
    if (p.HasProperty("SHOT_SPEED") && shotSpeed <= 0.0f)
        tbLog("CorkPotion: SHOT_SPEED %g ignored\n", double(shotSpeed));
    if (p.HasProperty("RETURN_SPEED") && returnSpeed <= 0.0f) {
        tbLog("CorkPotion: RETURN_SPEED %g ignored\n", double(returnSpeed));
    }
    if (!m_spline && m_coreName.empty()) {
        tbLog("CorkPotion: \"PATH\" %s names no spline of the level; the cork is removed\n", path ? path : "(none)");
    }
}

void CorkPotion::BuildPipes(const tbSplineFormat& spline) {
    const uint32 n = spline.GetBezierCount();
    f32 carry = kUnsetCarry;
    for (uint32 i = 0; i < n && m_pieceCount < kMaxPieces; ++i) {
        const tbVector3 end = spline.GetBezierEnd(i);
        const int32 in = SegmentCode(spline.GetBezierStart(i), end);
        const int32 out = i + 1 < n ? SegmentCode(spline.GetBezierStart(i + 1), spline.GetBezierEnd(i + 1)) : in;
        AddPiece(end, PlanPiece(in, out, i == 0, m_angle, &carry));
    }
    if (n > uint32(kMaxPieces)) tbLog("CorkPotion: a pipe of %u segments keeps its first %d\n", n, kMaxPieces);
}

void CorkPotion::AddPiece(const tbVector3& at, const PiecePlan& plan) {
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(m_palette, true) : nullptr;
    tbAnimComponent* pipe = WorldSprite(plan.pipe, tbVector3(at.x, at.y, kPipeDepth), plan.pipeAngle, palette);
    pipe->SetScale(tbVector3(kPipeScale, kPipeScale, 1.0f));
    tbAnimComponent* bubbles =
        WorldSprite(plan.bubbles, tbVector3(at.x, at.y, kBubbleDepth), plan.bubbleAngle, palette);
    bubbles->SetScale(tbVector3(plan.flipX ? -1.0f : 1.0f, plan.flipY ? -1.0f : 1.0f, 1.0f));
    AddComponent(pipe, true);
    AddComponent(bubbles, true);
    tbPhysicsComponentBox2D* body = nullptr;
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv())) {
        body = tbPhysicsUtils::CreateBoxBody(
            world, nullptr,
            tbBoxBodyDef(at, tbVector3(kPieceHalf, kPieceHalf, 0.0f)).Filter(kPieceCategory, 0).Static());
        if (body) {
            body->SetContactListener(this);
            body->SetUserIndex(reinterpret_cast<intptr_t>(this));
        }
    }
    m_pipes[m_pieceCount] = pipe;
    m_bubbles[m_pieceCount] = bubbles;
    m_bodies[m_pieceCount] = body;
    ++m_pieceCount;
}

void CorkPotion::SetBubbleSpeed(f32 speed) {
    for (int32 i = 0; i < m_pieceCount; ++i) m_bubbles[i]->SetSpeed(speed);
}

f32 CorkPotion::NextRandom() {
    m_seed = m_seed * 1664525u + 1013904223u;
    return f32(m_seed >> 8) / f32(1u << 24) * 2.0f - 1.0f;
}

void CorkPotion::ApplyShake(const tbVector3& shake) {
    const tbVector3 delta = shake - m_shake;
    for (int32 i = 0; i < m_pieceCount; ++i) {
        m_pipes[i]->SetPosition(m_pipes[i]->GetPosition() + delta);
        m_bubbles[i]->SetPosition(m_bubbles[i]->GetPosition() + delta);
    }
    m_cork->SetOffset(m_homeOffset + shake);
    m_bubbling->SetPosition(m_homeBubbling + shake);
    m_shake = shake;
}

void CorkPotion::MoveCork(const tbVector3& to) {
    if (m_body) {
        m_body->SetPosition(to);
    }
    SetPosition(to);
}

void CorkPotion::PutHome() { MoveCork(m_home); }

void CorkPotion::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle:
            m_cork->PlaySequence("corkBlock", -1, 1.0f, false);
            SetBubbleSpeed(1.0f);
            m_bubbling->SetVisible(false);
            m_movePhase = kMove_Done;
            break;
        case kState_BuildUp:
            SetBubbleSpeed(1.3f);
            if (!m_coreName.empty() || GetPosition() != m_home) PutHome();
            m_cork->PlaySequence("corkBlock", -1, 0.0f, true);
            m_cork->SetFrame(0);
            m_movePhase = kMove_Done;
            ApplyShake(tbVector3());
            m_bubbling->SetVisible(true);
            m_bubbling->PlaySequence("bubbling", -1, 1.0f, false);
            LevelObjectUtil::PlaySound(m_sound, kCorkPotionSound_Bubble);
            LevelObjectUtil::PlaySound(m_sound, kCorkPotionSound_Rumble);
            break;
        case kState_Ready:
            ApplyShake(tbVector3());
            SetBubbleSpeed(-0.25f);
            m_bubbling->SetVisible(true);
            m_bubbling->PlaySequence("bubbling", -1, 1.0f, false);
            m_state.SetState(kState_Shot);
            break;
        case kState_Shot:
            m_cork->PlaySequence("corkPop", 1, 1.0f, true);
            m_move.m_begin = 0.0f;
            m_move.m_change = 1.0f;
            m_move.Start(kCorkPotionTweenCurve, m_shotTime);
            m_movePhase = kMove_Out;
            m_from = m_home;
            m_to = m_home + m_push * m_distance;
            m_holdTimer = m_holdTime;
            m_bubbling->SetVisible(true);
            m_bubbling->PlaySequence("bubblingBurst", 1, 1.0f, true);
            LevelObjectUtil::PlaySound(m_sound, kCorkPotionSound_Pop);
            LevelObjectUtil::PlaySound(m_sound, kCorkPotionSound_Shot);
            break;
        default: break;
    }
    HideWhenPipesHidden();
}

void CorkPotion::UpdateState() {
    if (!m_valid) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_BuildUp: {
            if (m_depen->IsEnabled()) m_depen->SetEnabled(false);
            if (m_state.PassedTime(m_antic / 3.0f)) {
                m_cork->SetFrame(1);
                SetBubbleSpeed(1.6f);
            }
            if (m_state.PassedTime(2.0f * m_antic / 3.0f)) {
                m_cork->SetFrame(2);
                SetBubbleSpeed(2.0f);
            }
            f32 size = t < kShakeFloor ? kShakeSize : (m_antic > 0.0f ? t / m_antic * kShakeSize : kShakeSize);
            if (!m_coreName.empty()) size = 0.0f;
            ApplyShake(tbVector3(NextRandom() * size, NextRandom() * size, 0.0f));
            if (t >= m_antic) {
                if (!m_coreName.empty()) PutHome();
                m_state.SetState(kState_Ready);
            }
            break;
        }
        case kState_Shot: UpdateShot(dt); break;
        default: break;
    }
    HideWhenPipesHidden();
}

void CorkPotion::UpdateShot(f32 dt) {
    if (m_bubbling->IsVisible() && LevelObjectUtil::IsSequenceDone(m_bubbling, "bubblingBurst"))
        m_bubbling->SetVisible(false);
    if (m_movePhase == kMove_Done) return;
    m_move.Update(dt);
    MoveCork(m_from + (m_to - m_from) * m_move.m_value);
    if (!m_move.IsDone()) return;
    if (m_movePhase == kMove_Out) {
        m_holdTimer -= dt;
        if (m_holdTimer > 0.0f) return;
        m_move.Start(kCorkPotionTweenCurve, m_returnTime);
        const tbVector3 from = m_from;
        m_from = m_to;
        m_to = from;
        m_movePhase = kMove_Back;
    } else {
        // Without a body (a screen without physics) there is no box to keep characters out of.
        if (m_body) m_depen->SetEnabled(true);
        m_movePhase = kMove_Done;
        m_state.SetState(kState_Idle);
    }
}

void CorkPotion::HideWhenPipesHidden() {
    if (m_pipesShown) return;
    for (int32 i = 0; i < m_pieceCount; ++i) {
        m_pipes[i]->SetVisible(false);
        m_bubbles[i]->SetVisible(false);
    }
    m_bubbling->SetVisible(false);
}

void CorkPotion::OnCollision(const tbCollisionContact& contact) {
    const int32 state = m_state.GetState();
    if (!m_valid || state == kState_Ready || state == kState_Shot || !contact.other) return;
    bool onPipe = false;
    for (int32 i = 0; i < m_pieceCount; ++i) onPipe = onPipe || contact.self == m_bodies[i];
    if (!onPipe) return;
    auto* owner = reinterpret_cast<tbActor*>(contact.other->GetUserIndex());
    if (!owner) return;
    if (owner->GetTypeKey() == kPlayerTypeKey && LevelObjectUtil::GetHeroType() == uint32(kKingHero)) {
        const auto* striker = dynamic_cast<const CorkPotionStriker*>(owner);
        if (striker && striker->AcceptsCorkContact(contact.normal)) m_state.SetState(kState_BuildUp);
    } else if (owner->GetTypeKey() == kCrowPotionTypeKey) {
        m_state.SetState(kState_BuildUp);
    }
}
