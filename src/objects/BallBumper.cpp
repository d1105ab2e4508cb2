#include "objects/BallBumper.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbString.h"
#include "effects/BGFlash.h"
#include "effects/NumberEffect.h"
#include "framework/SessionManager.h"
#include "math/tbMathUtil.h"
#include "objects/BallToy.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kBallBumperPixelsToHalfUnits = 0.05f;
constexpr f32 kBodyHeightPad = 0.2f;
constexpr f32 kBodyWidthPad = 0.4f;
constexpr uint32 kBallBumperPriority = 5;
constexpr f32 kBallBumperSpriteDepth = 3.0f;
constexpr f32 kSuperShake = 4.0f, kSuperShakeTime = 0.4f;
constexpr f32 kSuperFlashTime = 0.5f;
constexpr int32 kMediumSoundBelow = 5;
constexpr f32 kNumberAhead = -0.4f, kNumberUp = 0.4f;
constexpr f32 kSamePlace = 1e-4f;

bool SamePlace(const tbVector3& a, const tbVector3& b) {
    return std::fabs(a.x - b.x) < kSamePlace && std::fabs(a.y - b.y) < kSamePlace;
}

}  // namespace

int32 BallBumper::ReadValue(const tbSpawnPoint* point) {
    const char* text = point ? point->GetProperty("Value") : nullptr;
    if (!text) return 0;
    errno = 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value < 0) return 0;
    // Level data beyond the 16 bits of the points would wrap to a small number.
    if (value > kMaxValue || errno == ERANGE) return kMaxValue;
    return int32(value);
}

const char* BallBumper::GetRestSequence(int32 value) {
    if (value == 1) return "lowBumper";
    return value < kSuperValue ? "mediumBumper" : "superBumper";
}

const char* BallBumper::GetImpactSequence(int32 value) {
    if (value == 1) return "lowBumperImpact";
    return value < kSuperValue ? "mediumBumperImpact" : "superBumperImpact";
}

int32 BallBumper::GetStrikeSound(int32 value) {
    if (value == 1) return kSound_Low;
    return value < kMediumSoundBelow ? kSound_Medium : kSound_Super;
}

BallBumper::BallBumper(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    const f32 halfX = std::fabs(size.x) * kBallBumperPixelsToHalfUnits;
    const f32 halfY = std::fabs(size.y) * kBallBumperPixelsToHalfUnits;
    m_area = tbShape(position, halfX, halfY, 0.0f);
    const bool square = halfX == halfY;
    const tbVector3 bodyHalf(square ? halfX + kBodyWidthPad : halfX, square ? halfY : halfY + kBodyHeightPad, 1.0f);
    m_pBody = LevelObjectUtil::AttachCharacter(this, position, bodyHalf, kBallBumperPriority);
    if (m_pBody) {
        m_pBody->SetContactListener(this);
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(kCategory, 0);
        m_pBody->m_acceleration = tbVector3();
    }

    m_value = uint16(ReadValue(spawnPoint));
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kBallBumperSpriteDepth));
    m_pAnim->GetRenderObject().m_stencilMasked = 1;
    m_pAnim->PlaySequence(GetRestSequence(m_value), -1, 1.0f, true);

    m_homePosition = m_outPosition = position;
    const char* extend = spawnPoint ? spawnPoint->GetProperty("Extend") : nullptr;
    if (!extend) {
    } else if (tbString::EqualsNoCase(extend, "left")) {
        m_outPosition.x -= kExtendSide;
    } else if (tbString::EqualsNoCase(extend, "right")) {
        m_outPosition.x += kExtendSide;
        FlipFacing();
    } else if (tbString::EqualsNoCase(extend, "down")) {
        m_outPosition.y -= kExtendDown;
    } else if (tbString::EqualsNoCase(extend, "up")) {
        m_outPosition.y += kExtendUp;
    }
    m_hasPath = spawnPoint && spawnPoint->HasProperty("PATH");

    PlaceAt(m_homePosition);
    m_pathY = m_homePosition.y;
    if (m_hasPath) ResetPath();
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_flash = new BGFlash();
    AddComponent(m_flash, true);
}

void BallBumper::PlaceAt(const tbVector3& point) { SetPosition(tbVector3(point.x, point.y, GetPosition().z)); }

void BallBumper::SnapOut() {
    m_tween.m_progress = 1.0f;
    m_tween.m_value = 1.0f;
    PlaceAt(m_outPosition);
}

void BallBumper::ResetToHome() {
    m_tween.m_progress = 1.0f;
    m_tween.m_value = 0.0f;
    PlaceAt(m_homePosition);
    m_pathY = m_homePosition.y;
    if (m_hasPath) ResetPath();
}

void BallBumper::ResetPath() {
    if (m_pPath) {
        RemoveComponent(m_pPath);
        delete m_pPath;
    }
    EntitySplineParams params;
    params.m_loopMode = kPathLoopMode;
    m_pPath = new (std::nothrow) EntitySplineComponent(this, params);
    if (!m_pPath) return;
    m_pPath->SetFrozen(true);
    AddComponent(m_pPath, true);
}

void BallBumper::SlideOnPath(f32 dt) {
    const bool running = g_sessionManager.IsBumperGameRunning();
    const tbVector3 here = GetPosition();
    const bool paused = !m_pPath || m_pPath->IsFrozen();
    if (running && !paused) {
        m_pathY = m_outPosition.y;
        return;
    }
    if (!running && !paused) m_pPath->SetFrozen(true);
    const f32 targetY = running ? m_outPosition.y : m_homePosition.y;
    m_pathY = here.y;
    if (std::fabs(here.y - targetY) < kSamePlace && m_tween.IsDone()) {
        if (running) {
            if (m_pPath) m_pPath->SetFrozen(false);
            m_pathRidden = true;
        } else if (m_pathRidden) {
            PlaceAt(m_homePosition);
            ResetPath();
            m_pathRidden = false;
        }
        return;
    }
    if (m_tween.IsDone()) {
        m_tweenFrom = here;
        m_tweenTo = tbVector3(here.x, targetY, here.z);
        m_tween.m_begin = 0.0f;
        m_tween.m_change = 1.0f;
        m_tween.Start(running ? kTweenCurve_InSine : kTweenCurve_OutSine, kSlideTime);
    }
    m_tween.Update(dt);
    m_pathY = m_tweenFrom.y + (m_tweenTo.y - m_tweenFrom.y) * (m_tween.IsDone() ? 1.0f : m_tween.m_value);
    PlaceAt(tbVector3(here.x, m_pathY, here.z));
}

void BallBumper::Slide(f32 dt) {
    if (m_hasPath) {
        SlideOnPath(dt);
        return;
    }
    const bool running = g_sessionManager.IsBumperGameRunning();
    const tbVector3& target = running ? m_outPosition : m_homePosition;
    const tbVector3 here = GetPosition();
    // Every "Extend" moves the bumper, so the whole place is compared: a bumper that only
    // moves up or down has its x at its target all along.
    if (SamePlace(here, target) && m_tween.IsDone()) return;
    if (m_tween.IsDone()) {
        m_tweenFrom = running ? m_homePosition : m_outPosition;
        m_tweenTo = target;
        m_tween.m_begin = 0.0f;
        m_tween.m_change = 1.0f;
        m_tween.Start(running ? kTweenCurve_InSine : kTweenCurve_OutSine, kSlideTime);
    }
    m_tween.Update(dt);
    tbVector3 at;
    LerpVector(at, m_tweenFrom, m_tweenTo, m_tween.m_value);
    PlaceAt(m_tween.IsDone() ? m_tweenTo : at);
}

void BallBumper::Wobble(f32 dt) {
    if (m_wobbleTime < kWobbleTime) {
        const f32 q = std::fmin(4.0f * m_wobbleTime, 1.0f);
        const f32 swing = kWobbleAmplitude * std::sin(kTwoPi * q);
        const tbVector3& base = m_animBase;
        m_pAnim->SetOffset(
            tbVector3(base.x + swing * m_wobbleDir.x, base.y + swing * m_wobbleDir.y, m_pAnim->GetOffset().z));
        m_wobbleTime += dt;
    } else {
        m_pAnim->SetOffset(tbVector3(m_animBase.x, m_animBase.y, m_pAnim->GetOffset().z));
    }
}

void BallBumper::Update(float dt) {
    Slide(dt);
    if (m_pAnim->GetLoopsRemaining() == 0) m_pAnim->PlaySequence(GetRestSequence(m_value), -1, 1.0f, true);
    Wobble(dt);
    tbActor::Update(dt);
    m_flash->StopWhenDone();
    // The path carries x and z; the bumper's own slide keeps y.
    if (m_hasPath) {
        const tbVector3 p = GetPosition();
        SetPosition(tbVector3(p.x, m_pathY, p.z));
    }
}

void BallBumper::OnCollision(const tbCollisionContact& contact) {
    if (!g_sessionManager.IsBumperGameRunning() || !contact.other) return;
    auto* owner = reinterpret_cast<tbActor*>(contact.other->GetUserIndex());
    if (!owner || owner->GetTypeKey() != BallToy::kTypeKey) return;

    m_pAnim->PlaySequence(GetImpactSequence(m_value), 1, 1.0f, true);
    LevelObjectUtil::PlaySound(m_sound, GetStrikeSound(m_value));
    if (GetStrikeSound(m_value) == kSound_Super) {
        LevelObjectUtil::ShakeCamera(GetEnv(), kSuperShake, kSuperShakeTime);
        m_flash->Start(kSuperFlashTime);
    }
    const tbVector3 at = owner->GetPosition() + owner->MakeFacingVector(kNumberAhead, kNumberUp);
    GetEnv()->AddActor(new NumberEffect(GetEnv(), at, m_value, 0));
    g_sessionManager.AddBumperScore(m_value);

    if (m_hasPath) {
        m_wobbleDir = tbVector3(0.0f, 1.0f, 0.0f);
    } else {
        m_wobbleDir = tbVector3(GetPosition().x > owner->GetPosition().x ? 1.0f : -1.0f, 0.0f, 0.0f);
    }
    m_wobbleTime = 0.0f;
}
