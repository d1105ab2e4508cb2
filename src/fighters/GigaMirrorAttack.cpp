#include "fighters/GigaMirrorAttack.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "fighters/GigaMirrorBoss.h"
#include "fighters/GigaMirrorProj.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "math/tbRandom.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

enum GigaAttackSound : int32 {
    kGigaAttackSound_Spiral = 189,
    kGigaAttackSound_Shot = 213,
    kGigaAttackSound_SpiralStart = 214,
    kGigaAttackSound_Flash = 815,
    kGigaAttackSound_Volley = 176,
    kGigaAttackSound_MaceA = 139,
    kGigaAttackSound_MaceB = 164,
};

struct GigaAttackStartRow {
    int32 kind;
    f32 timeLeft;
    f32 firstShot;
};
constexpr GigaAttackStartRow kGigaAttackStarts[] = {
    {GigaMirrorAttack::kKind_SpiralDown, 6.5f, 0.0f}, {GigaMirrorAttack::kKind_SpiralUp, 6.5f, 0.0f},
    {GigaMirrorAttack::kKind_Fan, 7.0f, 1.0f},        {GigaMirrorAttack::kKind_FlashVolley, 8.5f, 1.0f},
    {GigaMirrorAttack::kKind_Lanterns, 8.5f, 1.0f},   {GigaMirrorAttack::kKind_SmallVolley, 8.5f, 1.0f},
    {GigaMirrorAttack::kKind_Backward, 8.5f, 1.0f},   {GigaMirrorAttack::kKind_Mace, 8.5f, 1.0f},
};

constexpr f32 kSpiralStartAngle = 4.3196898f;
constexpr f32 kSpiralWarmup = 0.7f;
constexpr f32 kSpiralTurnStep = 0.06f, kSpiralTurn = 0.044f, kSpiralShotTurn = 0.04f;
constexpr f32 kSpiralShotTime = 0.06f, kSpiralPause = 0.6f, kSpiralSpeed = 25.0f;
constexpr int32 kSpiralBurst = 15;
constexpr f32 kShotDepth = -4.0f;
constexpr f32 kShakeMagnitude = 2.0f, kShakeTime = 0.15f;
const int32 kLargeEyesInOrder[3] = {5, 7, 6};

tbVector3 GigaAttackDirection(const tbVector3& from, const tbVector3& to) {
    const tbVector3 d = to - from;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 0.0f ? tbVector3(d.x / length, d.y / length, 0.0f) : tbVector3(0.0f, -1.0f, 0.0f);
}

tbVector3 GigaAttackAlong(f32 angle, f32 speed) {
    return tbVector3(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
}

}  // namespace

GigaMirrorAttack::GigaMirrorAttack(GigaMirrorBoss* owner, f32 delay, int32 attackKind)
    : startDelay(delay), kind(attackKind), boss(owner), node(this) {}

void GigaMirrorAttack::Start() {
    for (const GigaAttackStartRow& row : kGigaAttackStarts) {
        if (row.kind != kind) continue;
        timeLeft = row.timeLeft;
        fireTimer = row.firstShot;
    }
    shotCount = 0;
    switch (kind) {
        case kKind_SpiralDown:
        case kKind_SpiralUp:
            warmup = kSpiralWarmup;
            turnTimer = 0.0f;
            angle = kind == kKind_SpiralDown ? -kSpiralStartAngle : kSpiralStartAngle;
            boss->PlayPupil("monsterIdlePupilWarning");
            soundOn = true;
            break;
        case kKind_Fan:
        case kKind_FlashVolley:
            for (int32 eye = GigaMirrorBoss::kFirstLargeEye; eye < GigaMirrorBoss::kEyeCount; ++eye)
                FlashLarge(eye, true);
            if (boss->IsMonsterForm()) boss->PlayPupil("monsterIdlePupilWarning");
            break;
        case kKind_SmallVolley:
        case kKind_Mace:
            for (int32 eye = 0; eye < GigaMirrorBoss::kFirstLargeEye; ++eye) FlashSmall(eye, true);
            break;
        default: break;
    }
    boss->SetTargetLockTime(timeLeft);
}

void GigaMirrorAttack::DrawMaceSpeeds(f32* first, f32* second) {
    auto draw = [](int32* n) {
        *n = int32(tbRandom::Next() % 8u);
        const f32 speed = *n == 0 ? 1.0f : 2.0f * f32(*n);
        return (tbRandom::Next() % 2u) ? -speed : speed;
    };
    int32 a = 0, b = 0;
    const f32 one = draw(&a);
    f32 two = draw(&b);
    while (b == a) two = draw(&b);
    if (first) *first = one;
    if (second) *second = two;
}

void GigaMirrorAttack::Shake() const {
    tbEnv* env = boss->GetEnv();
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(kShakeMagnitude, kShakeTime);
}

void GigaMirrorAttack::RenewAim() {
    if (gkEnvPlayer* target = boss->RandomHumanTarget(true)) {
        if (tbActor* actor = target->GetActor()) {
            aimPoint = actor->GetPosition();
            return;
        }
    }
    tbEnv* env = boss->GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    aimPoint = camera ? camera->GetPosition() : boss->GetPosition();
}

GigaMirrorProj* GigaMirrorAttack::Fire(const tbVector3& at, const tbVector3& velocity, int32 projKind, bool attached,
                                       bool homing, f32 spawnDelay) {
    tbEnv* env = boss->GetEnv();
    if (!env) return nullptr;
    auto* shot =
        new (std::nothrow) GigaMirrorProj(env, at + tbVector3(0.0f, 0.0f, kShotDepth), velocity, boss, projKind);
    if (!shot) return nullptr;
    if (spawnDelay > 0.0f) shot->SetSpawnDelay(spawnDelay);
    // Its hits count as the captive fighter's.
    if (auto* captive = dynamic_cast<Player*>(boss->GetCaptiveFighter())) shot->ActFor(captive);
    if (homing) {
        gkEnvPlayer* target = boss->GetTarget(false);
        shot->SetTarget(target ? target->GetActor() : nullptr);
    }
    if (attached) {
        boss->AddChild(shot);
    } else {
        env->AddActor(shot);
    }
    boss->CountShot();
    return shot;
}

void GigaMirrorAttack::FlashLarge(int32 eye, bool on) { boss->PlayEye(eye, on ? "eyeLargeFlash" : "eyeLargeIdle"); }

void GigaMirrorAttack::FlashSmall(int32 eye, bool on) { boss->PlayEye(eye, on ? "eyeSmallFlash" : "eyeSmallIdle"); }

void GigaMirrorAttack::Update(f32 dt) {
    switch (kind) {
        case kKind_SpiralDown:
        case kKind_SpiralUp: UpdateSpiral(dt); return;
        default: break;
    }
    if (fireTimer > 0.0f) {
        fireTimer -= dt;
        // The per-frame eye choices run whether or not a shot is due.
        if (kind == kKind_FlashVolley && shotCount % 4 == 0) UpdateFlashVolley();
        if (kind == kKind_Lanterns || kind == kKind_Backward) {
            const int32 lit = kind == kKind_Lanterns ? (shotCount % 2 ? 6 : 5) : kLargeEyesInOrder[shotCount % 3];
            for (int32 eye : kLargeEyesInOrder) {
                if (kind == kKind_Lanterns && eye == 7) continue;
                FlashLarge(eye, eye == lit);
            }
        }
        return;
    }
    switch (kind) {
        case kKind_Fan: UpdateFan(); break;
        case kKind_FlashVolley: UpdateFlashVolley(); break;
        case kKind_Lanterns: UpdateLanterns(); break;
        case kKind_SmallVolley: UpdateSmallVolley(); break;
        case kKind_Backward: UpdateBackward(); break;
        case kKind_Mace: UpdateMace(); break;
        default: break;
    }
}

void GigaMirrorAttack::UpdateSpiral(f32 dt) {
    if (warmup > 0.0f) {
        warmup -= dt;
        return;
    }
    const f32 sign = kind == kKind_SpiralUp ? 1.0f : -1.0f;
    if (turnTimer > 0.0f) {
        turnTimer -= dt;
        if (turnTimer <= 0.0f) {
            turnTimer = kSpiralTurnStep;
            angle += sign * kSpiralTurn;
        }
    }
    if (fireTimer > 0.5f && timeLeft > 0.5f) boss->PlayPupil("monsterIdlePupilWarning");
    fireTimer -= dt;
    if (fireTimer > 0.0f) return;
    Shake();
    fireTimer = kSpiralShotTime;
    if (!soundOn) {
        soundOn = true;
        boss->PlayEvent(kGigaAttackSound_SpiralStart);
    }
    angle += sign * kSpiralShotTurn;
    turnTimer = 0.0f;
    boss->PlayPupil("monsterIdlePupil");
    Fire(boss->GetPupilPoint(), GigaAttackAlong(angle, -kSpiralSpeed), GigaMirrorProj::kKind_Small, false, false);
    if (shotCount > kSpiralBurst) {
        fireTimer = kSpiralPause;
        shotCount = 0;
        turnTimer = kSpiralTurnStep;
        soundOn = false;
        boss->PlayEvent(kGigaAttackSound_Shot);
    }
    ++shotCount;
}

void GigaMirrorAttack::UpdateFan() {
    if (shotCount % 3 == 0) RenewAim();
    const bool easy = boss->IsEasy();
    fireTimer = shotCount % 3 == 2 ? (easy ? 2.0f : 1.2f) : 0.225f;
    const tbVector3 centre = boss->GetEyePosition(7);
    f32 aim = std::atan2(aimPoint.y - centre.y, aimPoint.x - centre.x) + 0.675f;
    Shake();
    boss->PlayEvent(kGigaAttackSound_Shot);
    boss->PlayPupil(fireTimer > 1.0f ? "monsterIdlePupilWarning" : "monsterIdlePupil");
    for (int32 eye : kLargeEyesInOrder) {
        aim -= 0.45f;
        const tbVector3 from = eye == 7 ? boss->GetPupilPoint() : boss->GetEyePosition(eye);
        Fire(from, GigaAttackAlong(aim, 18.0f), GigaMirrorProj::kKind_GemFireball, false, false);
    }
    ++shotCount;
}

void GigaMirrorAttack::UpdateFlashVolley() {
    const tbVector3 centre = boss->GetEyePosition(7);
    if (shotCount % 4 == 0) {
        RenewAim();
        FlashLarge(7, true);
        FlashLarge(5, aimPoint.x >= centre.x);
        FlashLarge(6, aimPoint.x <= centre.x);
    }
    if (fireTimer > 0.0f) return;
    const bool easy = boss->IsEasy();
    fireTimer = shotCount % 4 == 3 ? (easy ? 2.0f : 1.0f) : 0.1f;
    boss->PlayEvent(kGigaAttackSound_Flash);
    Shake();
    const tbVector3 direction = GigaAttackDirection(centre, aimPoint);
    for (int32 eye : kLargeEyesInOrder) {
        if (!boss->IsEyePlaying(eye, "eyeLargeFlash")) continue;
        Fire(boss->GetEyePosition(eye), direction * 20.0f, GigaMirrorProj::kKind_GemFireball, false, false);
    }
    ++shotCount;
}

void GigaMirrorAttack::UpdateLanterns() {
    Shake();
    boss->PlayEvent(kGigaAttackSound_Shot);
    RenewAim();
    const int32 eye = shotCount % 2 ? 6 : 5;
    const tbVector3 from = boss->GetEyePosition(eye);
    Fire(from, GigaAttackDirection(from, aimPoint) * 5.0f, GigaMirrorProj::kKind_Lantern, true, true);
    ++shotCount;
    fireTimer = boss->HasTwoHumans() ? 1.0f : 2.0f;
    if (boss->IsEasy()) fireTimer *= 2.0f;
}

void GigaMirrorAttack::UpdateSmallVolley() {
    gkEnvPlayer* target = boss->GetTarget(false);
    aimPoint = target && target->GetActor() ? target->GetActor()->GetPosition() : aimPoint;
    fireTimer = boss->HasTwoHumans() ? 1.25f : 1.5f;
    if (boss->IsEasy()) fireTimer *= 2.0f;
    if (boss->IsMedium()) fireTimer *= 1.15f;
    Shake();
    boss->PlayEvent(kGigaAttackSound_Volley);
    const tbVector3 direction = GigaAttackDirection(boss->GetEyePosition(7), aimPoint);
    static constexpr f32 kDelays[GigaMirrorBoss::kFirstLargeEye] = {0.2f, 0.05f, 0.0f, 0.05f, 0.2f};
    for (int32 eye = 0; eye < GigaMirrorBoss::kFirstLargeEye; ++eye) {
        Fire(boss->GetEyePosition(eye), direction * 20.0f, GigaMirrorProj::kKind_SmallFireball, false, true,
             kDelays[eye]);
    }
    ++shotCount;
}

void GigaMirrorAttack::UpdateBackward() {
    Shake();
    boss->PlayEvent(kGigaAttackSound_Shot);
    RenewAim();
    const int32 eye = kLargeEyesInOrder[shotCount % 3];
    const tbVector3 from = boss->GetEyePosition(eye);
    Fire(from, GigaAttackDirection(from, aimPoint) * -13.0f, GigaMirrorProj::kKind_Large, true, true);
    ++shotCount;
    fireTimer = boss->HasTwoHumans() ? 1.25f : 1.5f;
    if (boss->IsEasy()) fireTimer *= 2.0f;
}

void GigaMirrorAttack::UpdateMace() {
    const tbVector3 from = boss->GetPosition() - tbVector3(0.0f, 0.8f, 0.0f);
    f32 first = 0.0f, second = 0.0f;
    DrawMaceSpeeds(&first, &second);
    Shake();
    Fire(from, tbVector3(first, 30.0f, 0.0f), GigaMirrorProj::kKind_Mace, true, false);
    boss->PlayEvent(kGigaAttackSound_MaceA);
    boss->PlayEvent(kGigaAttackSound_MaceB);
    Fire(from, tbVector3(second, 30.0f, 0.0f), GigaMirrorProj::kKind_Mace, true, false);
    fireTimer = boss->IsEasy() ? 1.6f : 0.7f;
    ++shotCount;
}
