#include "guests/BrakkleBikeObject.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleBike.h"
#include "guests/BrakkleBikeFloor.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/PlayerBike.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBrakkleObjectLowered = 0.1f;
constexpr f32 kBrakkleObjectShadowDepth = 4.9f;
constexpr f32 kBrakkleObjectPostDepth = 0.9f;
constexpr f32 kBrakkleObjectGoalDepth = 4.9f;
constexpr f32 kBrakkleObjectGoalPostDepth = 4.8f;
constexpr f32 kBrakkleObjectViewReach = 0.6f;
constexpr uint32 kBrakkleObjectLinear = 40;
constexpr f32 kBrakkleBouncerLift = 1.5f;
constexpr f32 kBrakkleBouncerBob = 0.35f;
constexpr f32 kBrakkleBouncerBobRate = 8.0f;
constexpr f32 kBrakkleBouncerSpin = 0.8f;
constexpr f32 kBrakkleBouncerTravel = 38.4f;
constexpr f32 kBrakkleBouncerRowBase = 4.8f;
constexpr f32 kBrakkleBouncerRowGap = 3.2f;

/// The camera's x, half view width and view bottom; false without a camera.
bool BrakkleObjectView(tbEnv* env, f32* x, f32* halfWidth, f32* bottom) {
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    *x = camera->GetPosition().x;
    *halfWidth = view.GetHalfExtentsRef().x;
    *bottom = camera->GetPosition().y - view.GetHalfExtentsRef().y;
    return true;
}

bool BrakkleObjectLeftOfCamera(tbEnv* env, f32 x) {
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    return camera && x < camera->GetPosition().x;
}

struct BrakkleObjectLook {
    const char* bundle;
    const char* sequence;
    f32 bandHalfHeight;
};

constexpr BrakkleObjectLook kBrakkleObjectLooks[BrakkleBikeObject::kKindCount] = {
    {BrakkleBikeObject::kBundle, "dominoFloating", 1.6f},  {BrakkleBikeObject::kBundle, "dominoShort", 0.773333f},
    {BrakkleBikeObject::kBundle, "dominoTall", 0.773333f}, {BrakkleBikeObject::kBundle, "dominoWide", 1.6f},
    {BrakkleBikeObject::kBundle, "goalPost", 1.6f},        {BrakkleBikeObject::kBundle, "ramp", 0.72f},
    {BrakkleBikeObject::kBundle, "rampFloating", 0.72f},   {BrakkleBikeObject::kRatBundle, "holdingDomino", 0.533333f},
    {BrakkleBikeObject::kBouncerBundle, "idle", 0.3f},
};

}  // namespace

AttackDef BrakkleBikeObject::MakeAttack() {
    AttackDef def;
    def.m_damage = 1000.0f;
    def.m_force = 50.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_subKind = 0;
    def.m_type = 1;
    def.m_invulnerableTime = 0.0f;
    def.m_damageTimeout = 0.1f;
    def.m_flags = 0x2;
    return def;
}

f32 BrakkleBikeObject::BandHalfHeightFor(int32 kind) {
    return kind >= 0 && kind < kKindCount ? kBrakkleObjectLooks[kind].bandHalfHeight : 0.533333f;
}

BrakkleBikeObject::BrakkleBikeObject(tbEnv* env, const tbVector3& position, int32 kind, f32 paramA, f32 paramB)
    : tbActor(env, nullptr), m_combat(this), m_state(this) {
    Setup(env, position, kind, paramA, paramB);
}

BrakkleBikeObject::BrakkleBikeObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                     const tbVector3& extents)
    : tbActor(env, spawnPoint), m_combat(this), m_state(this) {
    int32 kind = spawnPoint ? spawnPoint->GetPropertyInt("KIND", kKind_FloatingDomino) : kKind_FloatingDomino;
    const f32 wait = spawnPoint ? spawnPoint->GetPropertyFloat("WAIT", 0.0f) : 0.0f;
    const f32 length = spawnPoint ? spawnPoint->GetPropertyFloat("LENGTH", 0.0f) : 0.0f;
    Setup(env, position, kind, wait, length);
    if (extents.y > 0.0f) m_bandHalfHeight = extents.y;
}

BrakkleBikeObject::~BrakkleBikeObject() {
    RemoveComponent(&m_shadow);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void BrakkleBikeObject::Setup(tbEnv* env, const tbVector3& position, int32 kind, f32 paramA, f32 paramB) {
    if (kind < 0 || kind >= kKindCount) {
        tbLog("BrakkleBikeObject: kind %d is not a course object kind; kind 0 taken\n", kind);
        kind = kKind_FloatingDomino;
    }
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_kind = kind;
    m_waitCount = paramA;
    m_paramB = paramB;
    m_bandHalfHeight = kBrakkleObjectLooks[kind].bandHalfHeight;
    const bool lowered = kind == kKind_ShortDomino || kind == kKind_TallDomino || kind == kKind_WideDomino;
    SetPosition(lowered ? position - tbVector3(0.0f, kBrakkleObjectLowered, 0.0f) : position);
    m_spawnPosition = GetPosition();

    AddComponent(&m_state, false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_anim = LevelObjectUtil::AddSprite(this, kBrakkleObjectLooks[kind].bundle, tbVector3());
    m_anim->PlaySequence(kBrakkleObjectLooks[kind].sequence, -1, 0.0f);
    if (kind == kKind_FloatingDomino) {
        m_secondAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3());
        m_secondAnim->PlaySequence("dominoWideShadow", -1, 0.0f);
        m_secondAnim->GetRenderObject().m_drawDepth = kBrakkleObjectShadowDepth;
    } else if (kind == kKind_GoalPost) {
        m_secondAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3());
        m_secondAnim->PlaySequence("goalPost", -1, 0.0f);
        m_secondAnim->SetFrame(1);
        m_secondAnim->GetRenderObject().m_drawDepth = kBrakkleObjectPostDepth;
        m_thirdAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3());
        m_thirdAnim->PlaySequence("post", -1, 0.0f);
        m_thirdAnim->GetRenderObject().m_drawDepth = kBrakkleObjectPostDepth;
    }
    AddComponent(&m_shadow, false);
    m_shadow.Init(this, m_anim, 0.0f);
    m_shadow.SetVisible(false);

    AddComponent(&m_combat, false);
    m_combat.Init(env, m_anim, 1.0f, 4, 1);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = MakeAttack();
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);

    int32 state = m_waitCount <= 0.0f ? kState_Scrolling : kState_Waiting;
    if (kind == kKind_DominoRat) {
        state = kState_DominoRat;
    } else if (kind == kKind_Bouncer) {
        state = kState_Bouncer;
    } else if (m_paramB != 0.0f && !IsRamp()) {
        state = kState_Dropping;
    }
    m_state.SetState(state);
}

f32 BrakkleBikeObject::GetSpriteOffsetY() const { return m_anim ? m_anim->GetOffset().y : 0.0f; }

void BrakkleBikeObject::SetSpriteOffsetY(f32 y) {
    if (!m_anim) return;
    const tbVector3 o = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(o.x, y, o.z));
}

// --- Every frame -------------------------------------------------------------------------------

void BrakkleBikeObject::Update(float dt) {
    if (m_hit) m_combat.SetAttackMask(0);
    if (m_kind == kKind_GoalPost) {
        UpdateGoalPost();
    } else {
        UpdateDepth();
    }
    tbActor::Update(dt);
}

void BrakkleBikeObject::UpdateGoalPost() {
    if (m_anim) m_anim->GetRenderObject().m_drawDepth = kBrakkleObjectGoalDepth;
    if (m_thirdAnim) m_thirdAnim->GetRenderObject().m_drawDepth = kBrakkleObjectGoalPostDepth;
    bool burst = m_hit != 0;
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (!burst && m_combat.GetAttackMask() != 0 && screen) {
        // A rider who has crossed the post (or a hero off a bike) has passed it: it breaks
        // rather than deal its blow.
        for (int32 i = 0; i < screen->GetActiveCount() && !burst; ++i) {
            const PlayerBike* bike = dynamic_cast<const PlayerBike*>(screen->GetActivePlayer(i));
            const Player* player = dynamic_cast<const Player*>(screen->GetActivePlayer(i));
            if (!player || !player->IsActive()) continue;
            burst = !bike || bike->GetCourseCounter() > 0;
        }
    }
    if (!burst) return;
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
    m_hit = 0;
    m_combat.SetAttackMask(0);
    if (m_thirdAnim) m_thirdAnim->SetVisible(false);
}

void BrakkleBikeObject::UpdateDepth() {
    if (!m_anim) return;
    if (m_passedUnder) {
        const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
        const gkEnvPlayer* first = screen && screen->GetActiveCount() > 0 ? screen->GetActivePlayer(0) : nullptr;
        const Player* player = dynamic_cast<const Player*>(first);
        if (player && player->GetAnim()) {
            m_anim->GetRenderObject().m_drawDepth = player->GetAnim()->GetRenderObject().m_drawDepth - 0.01f;
            return;
        }
    }
    const tbVector3 at = GetPosition();
    m_anim->GetRenderObject().m_drawDepth = BrakkleBike::GetDepthAt(GetEnv(), at.x, at.y, at.z);
}

// --- States ------------------------------------------------------------------------------------

void BrakkleBikeObject::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Waiting:
            m_blinkTimer = kBlinkTime;
            m_combat.SetAttackMask(0);
            m_shadow.SetVisible(false);
            break;
        case kState_Scrolling:
            m_combat.SetAttackMask(1);
            m_shadow.SetVisible(false);
            if (!m_hit) LevelObjectUtil::PlaySound(m_sound, kSound_Start);
            break;
        case kState_Dropping:
            m_dropSpeed = 0.0f;
            m_dropGravity = kDropGravity;
            SetSpriteOffsetY(m_paramB);
            m_shadow.SetVisible(true);
            m_combat.SetAttackMask(0);
            break;
        case kState_DominoRat: {
            if (m_anim) m_anim->PlaySequence("holdingDomino", -1, 1.0f, true);
            m_combat.SetAttackMask(0);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kBrakkleObjectLinear, m_waitCount);
            SetCullMode(kCull_Never);
            f32 x = m_spawnPosition.x, half = 0.0f, bottom = 0.0f;
            BrakkleObjectView(GetEnv(), &x, &half, &bottom);
            const f32 reach = 2.0f * half * kBrakkleObjectViewReach;
            m_lerpStart = tbVector3(x - reach, m_spawnPosition.y, m_spawnPosition.z);
            m_lerpEnd = tbVector3(x + reach, m_spawnPosition.y, m_spawnPosition.z);
            SetPosition(m_lerpStart);
            SetSpriteOffsetY(m_paramB);
            m_shadow.SetVisible(true);
            break;
        }
        case kState_Bouncer: {
            m_combat.SetAttackMask(1);
            m_combat.SetDefenseMask(2);
            m_shadow.SetVisible(true);
            SetSpriteOffsetY(kBrakkleBouncerLift);
            FaceLeft();
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            SetCullMode(kCull_Never);
            f32 x = m_spawnPosition.x, half = 0.0f, bottom = m_spawnPosition.y;
            BrakkleObjectView(GetEnv(), &x, &half, &bottom);
            const f32 reach = 2.0f * half * kBrakkleObjectViewReach;
            m_lerpStart = tbVector3(x + reach, GetPosition().y, GetPosition().z);
            m_lerpEnd = tbVector3(m_spawnPosition.x - kBrakkleBouncerTravel, GetPosition().y, GetPosition().z);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kBrakkleObjectLinear, m_waitCount);
            m_lowerRow = bottom + kBrakkleBouncerRowBase;
            m_upperRow = m_lowerRow + kBrakkleBouncerRowGap;
            const f32 middle = (m_lowerRow + m_upperRow) * 0.5f;
            // Toward the row it stands farther from.
            StartRowTween(GetPosition().y > middle ? m_lowerRow : m_upperRow);
            break;
        }
        default: break;
    }
}

void BrakkleBikeObject::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Waiting: UpdateWaiting(dt); break;
        case kState_Scrolling:
            if (m_anim) m_anim->SetVisible(true);
            ScrollWithCourse(dt);
            break;
        case kState_Dropping: {
            m_dropSpeed += m_dropGravity * dt * 0.5f;
            f32 offset = GetSpriteOffsetY() + m_dropSpeed * dt;
            m_dropSpeed += m_dropGravity * dt * 0.5f;
            if (offset < 0.0f) {
                offset = 0.0f;
                m_dropped = 1;
                m_state.SetState(kState_Scrolling);
            }
            SetSpriteOffsetY(offset);
            break;
        }
        case kState_DominoRat: UpdateRat(dt); break;
        case kState_Bouncer: UpdateBouncer(dt); break;
        default: break;
    }
}

void BrakkleBikeObject::UpdateWaiting(f32 dt) {
    m_blinkTimer -= dt;
    if (m_blinkTimer <= 0.0f) {
        if (m_anim) m_anim->ToggleVisible();
        m_blinkTimer = kBlinkTime;
    }
    BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    if (course && course->WasPieceSpawned()) {
        m_waitCount -= 1.0f;
        // Only a count that lands on 0 hands the gap over, so it is handed once.
        if (m_waitCount == 0.0f && IsRamp()) course->SetGapCount(m_paramB);
    }
    if (m_waitCount > 0.0f) return;
    if (!IsRamp()) {
        m_state.SetState(kState_Scrolling);
        return;
    }
    if (!m_takeOffPiece.Get() && course) m_takeOffPiece.Set(course->GetLastTakeOffPiece());
    const tbActor* piece = m_takeOffPiece.Get();
    if (piece && piece->GetPosition().x <= GetPosition().x) m_state.SetState(kState_Scrolling);
}

void BrakkleBikeObject::ScrollWithCourse(f32 dt) {
    const BrakkleBikeManager* course = BrakkleBikeManager::GetInstance();
    if (!course) return;
    SetPosition(GetPosition() + tbVector3(course->GetScrollSpeed() * dt, 0.0f, 0.0f));
    if (BrakkleObjectLeftOfCamera(GetEnv(), GetPosition().x)) SetCullMode(kCull_OutsideActive);
}

void BrakkleBikeObject::UpdateRat(f32 dt) {
    m_tween.Update(dt);
    const f32 before = GetPosition().x;
    SetPosition(m_lerpStart + (m_lerpEnd - m_lerpStart) * m_tween.m_value);
    if (!m_dropped && before < m_spawnPosition.x && GetPosition().x >= m_spawnPosition.x) {
        m_dropped = 1;
        LevelObjectUtil::PlaySound(m_sound, kSound_DominoDrop);
        auto* domino = new (std::nothrow)
            BrakkleBikeObject(GetEnv(), m_spawnPosition, kKind_ShortDomino, 0.0f, m_paramB - kRatDominoDrop);
        if (domino && GetEnv()) GetEnv()->AddActor(domino);
        if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f);
    }
    if (m_tween.IsDone()) SetFlag(kFlag_DestroyPending);
}

void BrakkleBikeObject::StartRowTween(f32 toward) {
    m_rowStartY = GetPosition().y;
    m_rowEndY = toward;
    m_rowTween.m_begin = 0.0f;
    m_rowTween.m_change = 1.0f;
    m_rowTween.Start(kBrakkleObjectLinear, m_paramB);
}

void BrakkleBikeObject::UpdateBouncer(f32 dt) {
    if (m_anim) {
        m_anim->SetAngle(m_anim->GetAngle() - kBrakkleBouncerSpin * dt);
        SetSpriteOffsetY(kBrakkleBouncerLift +
                         kBrakkleBouncerBob * std::sin(kBrakkleBouncerBobRate * m_state.GetTimeInState()));
    }
    m_tween.Update(dt);
    m_rowTween.Update(dt);
    const f32 x = m_lerpStart.x + (m_lerpEnd.x - m_lerpStart.x) * m_tween.m_value;
    const f32 y = m_rowStartY + (m_rowEndY - m_rowStartY) * m_rowTween.m_value;
    SetPosition(tbVector3(x, y, GetPosition().z));
    if (m_rowTween.IsDone()) {
        const f32 middle = (m_lowerRow + m_upperRow) * 0.5f;
        StartRowTween(y <= middle ? m_upperRow : m_lowerRow);
    }
    if (m_tween.IsDone()) SetFlag(kFlag_DestroyPending);
}

// --- Hits --------------------------------------------------------------------------------------

void BrakkleBikeObject::Pop() {
    LevelObjectUtil::PlaySound(m_sound, kSound_Pop);
    LevelObjectUtil::PlaySound(m_sound, kSound_PopHit);
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3()));
    SetFlag(kFlag_DestroyPending);
}

uint32 BrakkleBikeObject::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() != kState_Bouncer) return 1;
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    const tbActor* first = screen ? dynamic_cast<const tbActor*>(screen->GetPlayer(0)) : nullptr;
    if (first && attack.GetAttacker() == first) {
        const PlayerBike* bike = dynamic_cast<const PlayerBike*>(first);
        const f32 jump = bike ? bike->GetHeight() : 0.0f;
        const f32 half = bike ? bike->GetLaneHalfHeight() : 0.0f;
        const f32 riderCentre = first->GetPosition().y + jump;
        const f32 ownCentre = GetPosition().y + m_bandCentre;
        if (std::fabs(riderCentre - ownCentre) > half + m_bandHalfHeight) return 0;
    }
    Pop();
    return 1;
}

void BrakkleBikeObject::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target, (void)flags;
    if (m_state.GetState() == kState_Bouncer) Pop();
}
