#include "enemies/Worm.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "anim/tbSplineFormat.h"
#include "combat/AttackData.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "enemies/WormFireball.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/EntitySplineComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {

constexpr f32 kWormPi = 3.1415927f, kWormHalfPi = 1.5707964f;
/// Path points sit on a tile's corner; the pieces on the tile's centre.
constexpr tbVector3 kWormPathOffset{-0.8f, 0.8f, 0.0f};
constexpr tbVector3 kWormHalf{0.8f, 0.8f, 1.0f};
constexpr tbVector3 kWormTemplateOffset{0.0f, 0.0f, 3.1f};
constexpr f32 kWormPieceDepth = 3.2f, kWormHeadDepth = -0.1f, kWormTailDepth = -0.05f, kWormScale = 1.005f;
constexpr f32 kWormSegmentSlack = 0.1f, kWormSnap = 0.01f, kWormDirectionTolerance = 0.1f;
constexpr uint32 kWormCategory = 4, kWormBattleCategory = 0x8004, kWormDefenseMask = 2;
constexpr f32 kWormJitter = 20.0f, kWormJitterScale = 0.2f, kWormSettleJitter = 0.1f, kWormHoldWarn = 0.2f;
constexpr uint32 kWormCurveRetract = 2, kWormCurveRetractAgain = 1;
constexpr int32 kWormKingHero = 3;
constexpr uint32 kWormSpinAnswer = 33;
constexpr int32 kWormAttackStomp = 4, kWormAttackDown = 40;
constexpr int32 kWormPropagateMax = 24;
constexpr f32 kWormStandNormal = -0.5f, kWormRiderLift = 0.007f;
constexpr f32 kWormVersusWait = 1.0f, kWormVersusAntic = 0.6f;
constexpr f32 kWormFrameSteps = 10.0f;
constexpr uint32 kWormCharacterPriority = 4;
/// The middle pieces carry what stands on them without friction: the worm moves riders itself.
constexpr uint32 kWormCarrierFlags = 4;
/// The tail's corner test: its box grown in height, against a thin box round the piece before.
constexpr f32 kWormTailProbeGrow = 0.1f;
constexpr tbVector3 kWormSeamHalf{0.1f, 0.8f, 0.8f};

enum WormSound : int32 {
    kWormSound_Cauldron = 146,  // "EFFECT_CAULDRON_SHAKE"
    kWormSound_Warn = 276,      // "EFFECT_MOLEMINION_DIE"
    kWormSound_Slam = 346,      // "EFFECT_VEZADIZIVAV_SLAM"
    kWormSound_Land = 391,      // "EFFECT_SNOWFALL_LAND"
    kWormSound_Hit = 675,       // "ZOVA_SFX_PUPOS_HIT"
};

/// The corner pieces: the turn, its sequence and rotation.
struct WormCornerRow {
    int32 from, to;
    const char* sequence;
    f32 rotation;
};
constexpr WormCornerRow kWormCorners[] = {
    {WormPiece::kRight, WormPiece::kUp, "elbow", -kWormHalfPi},
    {WormPiece::kUp, WormPiece::kLeft, "elbow", 0.0f},
    {WormPiece::kLeft, WormPiece::kDown, "elbow", kWormHalfPi},
    {WormPiece::kDown, WormPiece::kRight, "elbow", kWormPi},
    {WormPiece::kRight, WormPiece::kDown, "elbowTrans", kWormPi},
    {WormPiece::kDown, WormPiece::kLeft, "elbowTrans", kWormHalfPi},
    {WormPiece::kLeft, WormPiece::kUp, "elbowTrans", 0.0f},
    {WormPiece::kUp, WormPiece::kRight, "elbowTrans", -kWormHalfPi},
};

int32 WormDirectionFromRotation(f32 rotation) {
    if (rotation > 1.4f && rotation < 1.6f) return WormPiece::kDown;
    if (rotation > -1.6f && rotation < -1.4f) return WormPiece::kUp;
    return rotation == 0.0f ? WormPiece::kLeft : WormPiece::kRight;
}

}  // namespace

Worm::Travel Worm::TravelTiming(f32 pathLength, int32 pieces, f32 time, f32 wait, f32 speed) {
    Travel t;
    const f32 body = f32(std::max(pieces - 1, 0)) * kPieceSize;
    if (time > 0.0f) {
        t.time = time;
        t.speed = pathLength / time;
        if (wait >= 0.0f) {
            t.wait = wait;
        } else {
            t.wait = t.speed > 0.0f ? body / t.speed : 0.0f;
            t.addedWait = 2.0f * t.wait;
        }
    } else {
        t.speed = speed > 0.0f ? speed : kSpeed;
        t.wait = wait >= 0.0f ? wait : body / t.speed;
        t.time = 2.0f * t.wait + pathLength / t.speed;
    }
    const f32 moving = t.addedWait + t.time - 2.0f * t.wait;
    t.effectiveSpeed = moving > 0.0f ? pathLength / moving : 0.0f;
    return t;
}

int32 Worm::ScrollFrame(f32 distance, int32 firstFrame) {
    const f32 fraction = distance - std::round(distance / kPieceSize) * kPieceSize;
    int32 frame = (int32(std::lround(fraction * kWormFrameSteps)) + firstFrame) % kScrollFrames;
    if (frame < 0) frame += kScrollFrames;
    return frame;
}

const char* Worm::CornerLook(int32 direction, int32 next, f32* rotation) {
    for (const WormCornerRow& row : kWormCorners) {
        if (row.from == direction && row.to == next) {
            if (rotation) *rotation = row.rotation;
            return row.sequence;
        }
    }
    return nullptr;
}

Worm::Worm(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 rotation)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat.SetOwnerEntity(this);
    m_jitterSource.m_shakeX = 1;
    m_jitterSource.m_shakeY = 1;
    m_jitterSource.SetMagnitude(kWormJitter);
    m_jitterSource.SetDuration(-1.0f);
    m_built = Build(spawnPoint, rotation);
    if (!m_built) {
        // Broken level data: the worm takes no part rather than stopping the game.
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_combat.Init(env, m_template, 1.0f, 0, 0);
    AddComponent(&m_combat, false);
    const gkEnv* screen = dynamic_cast<gkEnv*>(env);
    if (screen && screen->IsModeBattle()) {
        const gkEnvBattle* battle = screen->GetBattleManager();
        if (!battle || !battle->KeepsLevelEnemies()) {
            spawnPoint->SetPersistMode(1);
            SetFlag(kFlag_DestroyPending);
        } else {
            m_versusWait = true;
        }
    }
    m_state.SetState(kWormState_Rest, true);
}

Worm::~Worm() {
    if (m_built) RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

bool Worm::Build(tbSpawnPoint* point, f32 rotation) {
    if (!point) {
        tbLog("Worm: made without a spawn point; it is removed\n");
        return false;
    }
    const char* path = point->GetProperty("PATH");
    const tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    m_spline = (path && level) ? level->FindSpline(path) : nullptr;
    if (!m_spline || m_spline->GetBezierCount() == 0) {
        tbLog("Worm: no path \"%s\" in the level; it is removed\n", path ? path : "");
        return false;
    }
    ReadKeys(point);
    m_template = PickupUtil::AddSprite(this, kBundle, kWormTemplateOffset);
    m_template->PlaySequence("headIdle", -1, 1.0f, true);
    m_template->SetAngle(rotation);
    m_template->SetVisible(false);
    m_template->SetSpeed(0.0f);
    m_palette = m_fireCount > 0 ? kPaletteFire : (m_travelling ? kPaletteTravel : 0);
    if (m_palette && PaletteManager::Exists()) {
        m_template->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_palette, true));
    }
    if (m_travelling) {
        LayTravelling();
    } else {
        LayTrack(rotation);
    }
    m_frame = m_firstFrame % kScrollFrames;
    return m_pieceCount > 0;
}

void Worm::ReadKeys(tbSpawnPoint* point) {
    if (point->HasProperty("DARK")) {
        m_fireCount = point->GetPropertyInt("DARK", 0);
        if (m_fireCount == 0) m_fireCount = kDefaultFireCount;
    }
    m_travelling = point->HasProperty("LENGTH");
    m_length = std::clamp(point->GetPropertyInt("LENGTH", 0), 0, kMaxPieceCount);
    if (m_travelling) m_antic = kAnticTravel;
    m_firstFrame = point->GetPropertyInt("FRAME", 0);
    m_id = point->GetPropertyInt("ID", -1);
    if (point->HasProperty("START_OFFSET")) m_startOffset = m_endOffset = point->GetPropertyInt("START_OFFSET", 0);
    m_endOffset = point->GetPropertyInt("END_OFFSET", m_endOffset);
    m_antic = point->GetPropertyFloat("ANTIC", m_antic);
    m_hold = point->GetPropertyFloat("HOLD", m_hold);
    m_returnVel = point->GetPropertyFloat("RETURN_VEL", m_returnVel);
    m_tail = point->HasProperty("TAIL");
    m_partnerName = point->GetProperty("PAIR");
    m_retractTime = point->GetPropertyFloat("RETRACT_TIME", m_retractTime);
    m_waitForPlayer = point->HasProperty("WAIT_FOR_PLAYER");
    m_spin = point->HasProperty("SPIN");
    const f32 distance = point->GetPropertyFloat("DISTANCE", 0.0f);
    if (distance > 0.0f) m_distance = distance * kPieceSize;
    if (!m_travelling) return;

    const f32 time = point->HasProperty("TIME") ? point->GetPropertyFloat("TIME", 0.0f) : -1.0f;
    const f32 wait = point->HasProperty("WAITTIME") ? point->GetPropertyFloat("WAITTIME", 0.0f) : -1.0f;
    m_travel = TravelTiming(m_spline->GetLength(), m_length, time, wait, point->GetPropertyFloat("SPEED", kSpeed));
    m_fireLifetime = (m_fireCount > 0 && m_travel.effectiveSpeed > 0.0f)
                         ? f32(m_fireCount) * kPieceSize / m_travel.effectiveSpeed
                         : 0.0f;
    EntitySplineParams params;
    params.m_loopMode = 1;
    params.m_time = m_travel.time;
    params.m_waitTime = m_travel.wait;
    params.m_extraTime = m_travel.addedWait;
    params.m_offset = kWormPathOffset;
    params.m_spline = m_spline;
    m_mover = new (std::nothrow) EntitySplineComponent(this, params);
    tbSplineComponent* mover = m_mover ? m_mover->GetMover() : nullptr;
    if (mover && point->HasProperty("TIME") && time <= 0.0f) {
        // The path reads "TIME" too: a run of no time would jump between the ends each frame,
        // so the worm's own run stands instead.
        tbSplineComponent::Params run = mover->GetParams();
        run.m_travelTime = m_travel.addedWait + m_travel.time;
        run.m_endWait = m_travel.wait;
        mover->SetParams(run);
    }
    if (m_mover) {
        AddComponent(m_mover, true);
        if (m_waitForPlayer) m_mover->SetFrozen(true);
    }
}

void Worm::LayTrack(f32 rotation) {
    const tbVector3 start = m_spline->GetBezierStart(0) + kWormPathOffset;
    SetPosition(start);
    const int32 headDirection = WormDirectionFromRotation(rotation);
    if (!AddPiece(start, headDirection, headDirection, true, false)) return;
    const uint32 segments = m_spline->GetBezierCount();
    for (uint32 s = 0; s < segments; ++s) {
        const tbVector3 from = m_spline->GetBezierStart(s) + kWormPathOffset;
        const tbVector3 to = m_spline->GetBezierEnd(s) + kWormPathOffset;
        const int32 direction = WormPiece::DirectionBetween(from, to, 0.0f);
        int32 next = direction;
        if (s + 1 < segments) {
            next = WormPiece::DirectionBetween(m_spline->GetBezierStart(s + 1) + kWormPathOffset,
                                               m_spline->GetBezierEnd(s + 1) + kWormPathOffset, 0.0f);
        }
        const f32 length = (to - from).Length();
        const tbVector3 along = WormPiece::DirectionVector(direction);
        for (f32 advanced = kPieceSize;; advanced += kPieceSize) {
            const bool last = length <= advanced + kWormSegmentSlack;
            // The last piece of a segment lies exactly on its end, where the next one turns.
            const tbVector3 at = last ? to : from + along * advanced;
            if (!AddPiece(at, direction, last ? next : direction, false, false)) return;
            if (last) break;
        }
    }
}

void Worm::LayTravelling() {
    const tbVector3 at = GetPosition();
    const f32 v = m_spline->FindNearestValue(at - kWormPathOffset);
    const uint32 segment = m_spline->FindBezierAtValue(v);
    const int32 direction = WormPiece::Reverse(WormPiece::DirectionBetween(
        m_spline->GetBezierStart(segment), m_spline->GetBezierEnd(segment), kWormDirectionTolerance));
    for (int32 i = 0; i < m_length; ++i) {
        if (!AddPiece(at, direction, direction, i == 0, i == m_length - 1 && i > 0)) return;
    }
}

bool Worm::AddPiece(const tbVector3& position, int32 direction, int32 next, bool head, bool tail) {
    if (m_pieceCount >= kMaxPieceCount) {
        tbLog("Worm: the path needs more than %d pieces; the rest are not laid\n", kMaxPieceCount);
        return false;
    }
    WormPiece& piece = m_pieces[m_pieceCount];
    piece = WormPiece();
    piece.index = piece.standOn = m_pieceCount;
    piece.direction = piece.laidDirection = direction;
    piece.nextDirection = piece.laidNextDirection = next;
    piece.straight = direction == next;
    piece.position = position;
    piece.headAngle = WormPiece::DirectionAngle(direction);

    tbAnimComponent* sprite = PickupUtil::AddSprite(this, kBundle, tbVector3());
    // The worm places every piece itself.
    sprite->SetFollowTarget(nullptr, 0);
    sprite->PlaySequence("body", -1, 1.0f, true);
    sprite->SetSpeed(0.0f);
    if (m_palette && PaletteManager::Exists()) {
        sprite->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_palette, true));
    }
    sprite->SetPosition(position);
    piece.sprite = sprite;
    if (m_spin) {
        piece.core = new CombatCore(this);
        piece.core->SetOwnerEntity(this);
        piece.core->Init(GetEnv(), sprite, 1.0f, kWormDefenseMask, 0);
        AddComponent(piece.core, true);
    }
    const gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    const uint32 category = (screen && screen->IsModeBattle()) ? kWormBattleCategory : kWormCategory;
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv())) {
        if (head || tail) {
            // The ends move every frame: as characters they push and carry what they meet.
            tbPhysicsCharacterBox2D* character = tbPhysicsUtils::CreateCharacterBody(
                world, nullptr, tbCharacterBodyDef(position, kWormHalf).Priority(kWormCharacterPriority));
            if (character) {
                character->m_acceleration = tbVector3();
                character->m_pusher = 1;
                character->SetCollisionFilter(category, 0);
                character->SetPosition(position);
                if (tail) character->SetShouldCollide(&Worm::CanPassBody);
            }
            piece.body = character;
        } else {
            piece.body = tbPhysicsUtils::CreateBoxBody(world, nullptr,
                                                       tbBoxBodyDef(position, kWormHalf).Filter(category, 0).Static());
            if (piece.body) piece.body->SetCollisionFlags(kWormCarrierFlags, kWormCarrierFlags);
        }
        if (piece.body) {
            piece.body->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
            piece.body->SetContactListener(this);
            AddComponent(piece.body, true);
        }
    }
    SetPieceLook(piece, head, tail);
    ++m_pieceCount;
    return true;
}

void Worm::SetPieceLook(WormPiece& piece, bool head, bool tail) {
    tbAnimComponent* sprite = piece.sprite;
    if (!sprite) return;
    const f32 depth = (head ? kWormHeadDepth : 0.0f) + (tail ? kWormTailDepth : 0.0f);
    tbVector3 p = sprite->GetPosition();
    p.z = kWormPieceDepth + depth;
    sprite->SetPosition(p);
    sprite->SetScale(tbVector3((head && m_tail ? -1.0f : 1.0f) * kWormScale, kWormScale, 1.0f));
    const auto play = [&](const char* sequence) {
        if (m_travelling) {
            sprite->SetSequenceByName(sequence);
        } else {
            sprite->PlaySequence(sequence, -1, 1.0f, true);
        }
    };
    if (head) {
        play(m_tail ? (m_travelling ? "buttForward" : "buttIdle") : (m_travelling ? "headForward" : "headIdle"));
        sprite->SetAngle(m_travelling ? WormPiece::DirectionAngle(piece.direction) : m_template->GetAngle());
        return;
    }
    if (tail) {
        play(m_travelling ? "buttForward" : "buttIdle");
        sprite->SetAngle(WormPiece::DirectionAngle(m_travelling ? piece.nextDirection : piece.direction));
        return;
    }
    if (piece.straight) {
        play("body");
        sprite->SetAngle(WormPiece::DirectionAngle(piece.direction));
        return;
    }
    f32 rotation = 0.0f;
    const char* corner = m_travelling ? CornerLook(piece.nextDirection, piece.direction, &rotation)
                                      : CornerLook(piece.direction, piece.nextDirection, &rotation);
    play(corner ? corner : "body");
    sprite->SetAngle(corner ? rotation : WormPiece::DirectionAngle(piece.direction));
}

void Worm::SetHeadSequence(const char* sequence) {
    if (m_pieceCount > 0 && m_pieces[0].sprite) m_pieces[0].sprite->PlaySequence(sequence, -1, 1.0f, false);
}

void Worm::PlayWormSound(int32 event) { PickupUtil::PlaySound(m_sound, event, -1.0f); }

void Worm::HidePiece(WormPiece& piece, bool hidden) {
    piece.hidden = hidden;
    if (piece.sprite) piece.sprite->SetVisible(!hidden);
    if (piece.body) piece.body->SetCollisionFilter(hidden ? 0 : kWormCategory, 0);
    if (piece.core) piece.core->SetDefenseMask(hidden ? 0 : kWormDefenseMask);
}

void Worm::FreezeDefence(bool frozen) {
    for (int32 i = 0; i < m_pieceCount; ++i) {
        if (DefenseShape* shape = m_pieces[i].core ? m_pieces[i].core->GetDefenseShape() : nullptr) {
            shape->SetFrozen(frozen);
        }
    }
}

int32 Worm::LastReachable() const { return std::max(m_pieceCount - m_endOffset - 1, 0); }

bool Worm::AtHoldEnd() const {
    const int32 on = m_pieces[0].standOn;
    return m_tail ? on == 0 : on >= LastReachable();
}

f32 Worm::StepLength(int32 piece) const {
    if (piece + 1 >= m_pieceCount) return kPieceSize;
    const f32 length = (m_pieces[piece + 1].position - m_pieces[piece].position).Length();
    return length > 0.0f ? length : kPieceSize;
}

tbVector3 Worm::HeadPoint() const {
    const WormPiece& head = m_pieces[0];
    const int32 on = head.standOn;
    if (on + 1 >= m_pieceCount) return m_pieces[on].position;
    const f32 t = head.progress / StepLength(on);
    return m_pieces[on].position + (m_pieces[on + 1].position - m_pieces[on].position) * t;
}

bool Worm::MoveHead(f32 speed) {
    const f32 dt = m_state.GetDeltaTime();
    m_headMoved = false;
    if (speed == 0.0f || dt == 0.0f || m_pieceCount < 2) return false;
    WormPiece& head = m_pieces[0];
    const int32 last = LastReachable();
    const tbVector3 before = HeadPoint();
    head.progress += speed * dt;
    bool end = false;
    while (!end) {
        if (head.standOn >= last && head.progress >= 0.0f) {
            head.standOn = last;
            head.progress = 0.0f;
            end = speed > 0.0f;
            break;
        }
        const f32 length = StepLength(head.standOn);
        if (head.progress >= length) {
            head.progress -= length;
            ++head.standOn;
            m_pendingHide = head.standOn;
            if (head.sprite) head.sprite->SetAngle(m_pieces[head.standOn].headAngle);
        } else if (head.progress < 0.0f) {
            if (head.standOn <= 0) {
                head.standOn = 0;
                head.progress = 0.0f;
                end = true;
                break;
            }
            m_pendingShow = head.standOn;
            --head.standOn;
            head.progress += StepLength(head.standOn);
            if (head.sprite) head.sprite->SetAngle(m_pieces[head.standOn].headAngle);
        } else {
            break;
        }
    }
    const tbVector3 after = HeadPoint();
    const tbVector3 d = after - before;
    const int32 change =
        int32(std::lround(std::fabs(d.x * kWormFrameSteps))) + int32(std::lround(std::fabs(d.y * kWormFrameSteps)));
    if (change != 0) {
        m_frame = ((m_frame + (speed > 0.0f ? -change : change)) % kScrollFrames + kScrollFrames) % kScrollFrames;
        m_headMoved = true;
    }
    m_lastHeadStep = speed * dt;
    DriveBody(head, after, dt);
    head.step = d;
    RefreshSteps();
    return end;
}

void Worm::Trigger(bool withdrawing, bool propagate) {
    const gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    if ((screen && screen->IsModeBattle()) || !m_built) return;
    if (!m_travelling && AtHoldEnd()) {
        m_afterSettle = kWormState_Hold;
        m_state.SetState(kWormState_Settle, true);
    } else if (withdrawing) {
        m_state.SetState(kWormState_Retract, true);
    } else if (m_state.GetState() != kWormState_Antic) {
        m_state.SetState(kWormState_Antic, m_travelling);
    }
    m_jitter = true;
    if (!propagate || !GetEnv()) return;
    tbActor* found[kWormPropagateMax + 1] = {};
    const uint32 n = GetEnv()->FindActorsByType(kWormPropagateMax + 1, found, kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        auto* other = dynamic_cast<Worm*>(found[i]);
        if (!other || other == this || !other->m_built) continue;
        const bool samePath = m_travelling && other->m_travelling && other->m_spline == m_spline;
        const bool sameGroup = m_id != -1 && other->m_id == m_id;
        if (!samePath && !sameGroup) continue;
        other->m_jitter = false;
        other->m_state.SetState(kWormState_Antic, other->m_travelling);
    }
}

uint32 Worm::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    return (m_spin && (type == kWormAttackStomp || type == kWormAttackDown)) ? kWormSpinAnswer : 0;
}

void Worm::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void Worm::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (!m_spin || (type != kWormAttackStomp && type != kWormAttackDown)) return;
    const bool withdrawing = m_state.GetState() == kWormState_Retract;
    Trigger(withdrawing, true);
    if (m_partner) m_partner->Trigger(withdrawing, true);
}

void Worm::OnCollision(const tbCollisionContact& contact) {
    if (!contact.other || !m_built) return;
    auto* actor = dynamic_cast<tbActor*>(contact.other->GetOwner());
    auto* player = dynamic_cast<gkEnvPlayer*>(actor);
    const bool isPlayer = player != nullptr;
    if (isPlayer && player->GetCharacterType() == kWormKingHero && m_touchTrigger &&
        m_state.GetState() != kWormState_Antic) {
        const int32 side = contact.normal.x < 0.0f ? 1 : -1;
        if (player->TryStartSamuraiSlash(side)) {
            Trigger(false, true);
            if (m_partner) m_partner->Trigger(false, true);
        }
    }
    if (contact.normal.y >= kWormStandNormal) return;
    if (isPlayer && m_travelling) {
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->SetFollowTargets(true);
    }
    if (isPlayer && m_waitForPlayer && !m_released) {
        m_released = true;
        m_state.SetState(kWormState_Antic, true);
        PlayWormSound(kWormSound_Cauldron);
        PlayWormSound(kWormSound_Slam);
        if (m_mover) m_mover->SetFrozen(false);
    }
    for (int32 i = 1; i < m_pieceCount - 1; ++i) {
        if (m_pieces[i].body == contact.self) {
            CarryRider(contact, i);
            break;
        }
    }
}

void Worm::CarryRider(const tbCollisionContact& contact, int32 index) {
    const WormPiece& piece = m_pieces[index];
    const f32 dt = m_dt;
    if (dt <= 0.0f || (piece.step.x == 0.0f && piece.step.y == 0.0f)) return;
    if (m_tail && !piece.straight) return;
    // A rider across two pieces touches both: it is carried once a frame.
    for (int32 i = 0; i < m_carriedCount; ++i) {
        if (m_carried[i] == contact.other) return;
    }
    if (m_carriedCount < kMaxRiders) m_carried[m_carriedCount++] = contact.other;
    // Across with the piece; up and down the ground rule of what stands on it does the rest.
    const f32 across = m_headMoved ? piece.step.x : 0.0f;
    if (auto* character = dynamic_cast<tbPhysicsCharacterBox2D*>(contact.other)) {
        character->GetCarryMotion().x += across;
    } else {
        contact.other->SetLinearVelocity(tbVector3(across / dt, kWormRiderLift / dt, 0.0f));
        contact.other->SetAwake(true);
    }
}

void Worm::LinkPartner() {
    if (!m_partnerName || m_partnerLinked || !GetEnv()) return;
    m_partnerLinked = true;
    m_partner = dynamic_cast<Worm*>(GetEnv()->FindActorBySpawnName(m_partnerName));
    if (!m_partner || !m_tail) return;
    // The tail end shows only its last pieces until its partner withdraws.
    for (int32 i = 1; i < m_pieceCount; ++i) HidePiece(m_pieces[i], true);
    for (int32 i = std::max(m_pieceCount - m_startOffset, 1); i < m_pieceCount; ++i) HidePiece(m_pieces[i], false);
    WormPiece& head = m_pieces[0];
    head.standOn = std::clamp(m_pieceCount - m_startOffset - 1, 0, m_pieceCount - 1);
    head.progress = 0.0f;
    if (head.body) head.body->SetPosition(HeadPoint());
}

void Worm::Update(float dt) {
    if (!m_built) {
        tbActor::Update(dt);
        return;
    }
    if (m_versusWait) {
        const gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
        const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
        if (battle && !battle->IsMatchRunning()) {
            m_versusTimer = 0.0f;
            dt = 0.0f;
        } else if (m_versusTimer < kWormVersusWait) {
            m_versusTimer += dt;
            dt = 0.0f;
            if (m_versusTimer >= kWormVersusWait) {
                m_versusWait = false;
                m_antic = kWormVersusAntic;
                m_state.SetState(kWormState_Antic);
            }
        }
    }
    m_dt = dt;
    m_carriedCount = 0;
    // A head that does not move this frame carries nothing.
    m_lastHeadStep = 0.0f;
    m_headMoved = false;
    RefreshSteps();
    if (m_firstUpdate) {
        m_firstUpdate = false;
        LinkPartner();
    }
    if (m_pendingHide >= 0 && m_pendingHide < m_pieceCount) HidePiece(m_pieces[m_pendingHide], true);
    if (m_pendingShow >= 0 && m_pendingShow < m_pieceCount) HidePiece(m_pieces[m_pendingShow], false);
    m_pendingHide = m_pendingShow = -1;
    tbActor::Update(dt);
    m_jitterSource.Update(dt);
    if (m_travelling) {
        const int32 state = m_state.GetState();
        if (state == kWormState_Rest || state == kWormState_Antic) UpdateTravel(dt);
    } else {
        PlaceSprites();
    }
}

void Worm::PlaceSprites() {
    for (int32 i = 0; i < m_pieceCount; ++i) {
        WormPiece& piece = m_pieces[i];
        if (!piece.sprite) continue;
        const tbVector3 base = i > 0 ? piece.position : (piece.body ? piece.body->GetPosition() : HeadPoint());
        tbVector3 p = base + m_headOffset;
        p.z = piece.sprite->GetPosition().z;
        piece.sprite->SetPosition(p);
        if (i > 0 && piece.straight) piece.sprite->SetFrame(m_frame);
    }
}

f32 Worm::TravelDistance(f32 head, int32 index, int32 count, f32 reverse, f32 length) {
    const bool end = index == 0 || index == count - 1;
    // The middle pieces stand on whole tiles and their scrolling body shows the crawl; the ends
    // carry the part of a tile the head is into.
    const f32 base = end ? head : std::round(head / kPieceSize) * kPieceSize;
    return std::clamp(base - reverse * kPieceSize * f32(index), 0.0f, length);
}

void Worm::UpdateTravel(f32 dt) {
    tbSplineComponent* mover = m_mover ? m_mover->GetMover() : nullptr;
    const f32 length = m_spline->GetLength();
    const bool waiting = !mover || mover->IsWaitingOrFinished() || m_mover->IsFrozen() || mover->IsPaused();
    const f32 before = m_headDistance;
    if (mover) {
        const f32 value = mover->GetLastValue();
        const bool still = value == m_lastMoverValue;
        if (!still || m_lastMoverValue < 0.0f) {
            m_headDistance = value * length;
            m_moverMoved = m_lastMoverValue >= 0.0f;
        } else if (m_moverMoved && !waiting && dt > 0.0f) {
            // A frame in which the path reports no progress after it had moved: the head keeps
            // its last speed rather than stutter.
            m_headDistance = std::clamp(m_headDistance + m_headSpeed * dt, 0.0f, length);
        }
        m_lastMoverValue = value;
    }
    if (waiting) m_moverMoved = false;
    m_headSpeed = dt > 0.0f ? (m_headDistance - before) / dt : 0.0f;
    m_frame = ScrollFrame(m_headDistance, m_firstFrame);
    const f32 reverse = (mover && mover->IsReversed()) ? -1.0f : 1.0f;
    const tbVector3 headWas = m_pieces[0].position;
    for (int32 i = 0; i < m_pieceCount; ++i) {
        WormPiece& piece = m_pieces[i];
        const f32 d = TravelDistance(m_headDistance, i, m_pieceCount, reverse, length);
        const f32 v = length > 0.0f ? d / length : 0.0f;
        const tbVector3 at = m_spline->GetPointAtValue(v) + kWormPathOffset;
        const uint32 segment = m_spline->FindBezierAtValue(v);
        int32 direction = WormPiece::DirectionBetween(m_spline->GetBezierStart(segment),
                                                      m_spline->GetBezierEnd(segment), kWormDirectionTolerance);
        if (reverse > 0.0f) direction = WormPiece::Reverse(direction);
        piece.nextDirection = i > 0 ? m_pieces[i - 1].direction : direction;
        piece.direction = direction;
        piece.straight = piece.direction == piece.nextDirection;
        piece.position = at;
        DriveBody(piece, at, dt);
        if (piece.sprite) {
            tbVector3 p = at;
            p.z = piece.sprite->GetPosition().z;
            piece.sprite->SetPosition(p);
            SetPieceLook(piece, i == 0, i == m_pieceCount - 1 && i > 0);
            if (i > 0 && i < m_pieceCount - 1) {
                // Only the straight body scrolls; a corner keeps its own frames.
                if (piece.straight) piece.sprite->SetFrame(m_frame);
            } else {
                piece.sprite->SetSpeed(1.0f);
            }
        }
        if (piece.hidden) HidePiece(piece, false);
    }
    m_pieces[0].step = m_pieces[0].position - headWas;
    // The pieces point back along the run: the surface moves against their direction.
    m_lastHeadStep = -m_pieces[0].step.Length();
    m_headMoved = m_lastHeadStep != 0.0f;
    RefreshSteps();
    UpdateFire(waiting);
}

void Worm::DriveBody(WormPiece& piece, const tbVector3& target, f32 dt) {
    if (!piece.body) return;
    if (!tbPhysicsCharacterBox2D::IsCharacter(piece.body)) {
        piece.body->SetPosition(target);
        return;
    }
    auto* character = static_cast<tbPhysicsCharacterBox2D*>(piece.body);
    const tbVector3 at = character->GetPosition();
    character->SetVelocity(dt > 0.0f ? tbVector3((target.x - at.x) / dt, (target.y - at.y) / dt, 0.0f) : tbVector3());
}

void Worm::RefreshSteps() {
    for (int32 i = 1; i < m_pieceCount - 1; ++i) {
        WormPiece& piece = m_pieces[i];
        piece.step = WormPiece::DirectionVector(piece.direction) * m_lastHeadStep;
    }
}

bool Worm::TailCornerOverlaps() const {
    if (!m_travelling || m_pieceCount < 2) return false;
    const WormPiece& tail = m_pieces[m_pieceCount - 1];
    const WormPiece& before = m_pieces[m_pieceCount - 2];
    if (!tail.body || tail.nextDirection == before.nextDirection) return false;
    const tbVector3 t = tail.body->GetPosition(), b = before.position;
    const tbVector3 half = tail.body->GetHalfExtents();
    const bool overlaps = std::fabs(t.x - b.x) < half.x + kWormSeamHalf.x &&
                          std::fabs(t.y - b.y) < half.y + kWormTailProbeGrow + kWormSeamHalf.y;
    return overlaps && !before.straight;
}

bool Worm::CanPassBody(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3& normal) {
    (void)other;
    if (!self || normal.y <= 0.0f) return true;
    const Worm* worm = dynamic_cast<const Worm*>(reinterpret_cast<tbActor*>(self->GetUserIndex()));
    if (!worm || worm->m_pieceCount < 2 || worm->m_pieces[worm->m_pieceCount - 1].body != self) return true;
    return !worm->TailCornerOverlaps();
}

void Worm::UpdateFire(bool waiting) {
    if (m_fireCount <= 0 || m_fireLifetime <= 0.0f || !GetEnv()) return;
    const WormPiece& piece = m_pieces[0];
    const tbVector3 head = piece.body ? piece.body->GetPosition() : piece.position;
    const bool moved = head.x != m_lastFire.x || head.y != m_lastFire.y;
    if (m_hasLastFire && moved) {
        auto* fire = new (std::nothrow) WormFireball(GetEnv(), m_lastFire, m_fireCount, m_fireLifetime);
        if (fire) AddChild(fire);
    }
    // A head standing still, at an end or before setting off, leaves no flame with its next step.
    m_hasLastFire = !waiting && moved;
    m_lastFire = head;
}

void Worm::OnEnterState() {
    m_headOffset = tbVector3();
    m_headSpeed = 0.0f;
    const int32 state = m_state.GetState();
    if (m_travelling) {
        SetHeadSequence(m_tail ? "buttForward" : "headForward");
        if (state == kWormState_Antic && m_mover) m_mover->SetFrozen(true);
        return;
    }
    SetHeadSequence(m_tail ? "buttIdle" : "headIdle");
    switch (state) {
        case kWormState_Rest: SetHeadSequence(m_tail ? "buttIdle" : "headIdle"); break;
        case kWormState_Antic:
            m_jitterSource.SetMagnitude(kWormJitter);
            SetHeadSequence(m_jitter ? "headBack" : "headForward");
            break;
        case kWormState_Retract:
            m_retract.m_begin = 0.0f;
            m_retract.m_change = m_distance;
            m_retract.Start(m_previousState == kWormState_Retract ? kWormCurveRetractAgain : kWormCurveRetract,
                            m_retractTime);
            PlayWormSound(kWormSound_Hit);
            SetHeadSequence("headBack");
            break;
        case kWormState_Hold:
        case kWormState_Return:
            m_jitterSource.SetMagnitude(kWormJitter);
            if (state == kWormState_Return) SetHeadSequence("headForward");
            break;
        default: break;
    }
}

void Worm::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 jitter = m_jitterSource.GetOffset();
    const int32 state = m_state.GetState();
    if (m_travelling) {
        if (state == kWormState_Antic && t >= m_antic) {
            if (m_mover && (!m_waitForPlayer || m_released)) m_mover->SetFrozen(false);
            m_state.SetState(kWormState_Rest);
        }
        return;
    }
    switch (state) {
        case kWormState_Antic:
            if (m_jitter) {
                const f32 scale = t < kWormJitterScale ? kWormJitterScale : t / m_antic * kWormJitterScale;
                m_headOffset = tbVector3(jitter.x * scale, jitter.y * scale, 0.0f);
            }
            FreezeDefence(true);
            if (t >= m_antic) m_state.SetState(kWormState_Retract);
            break;
        case kWormState_Retract: {
            const f32 before = m_retract.m_value;
            m_retract.Update(dt);
            const f32 change = m_retract.m_value - before;
            const bool end = dt > 0.0f && MoveHead(HeadSpeedSign() * change / dt);
            if (end) {
                m_afterSettle = kWormState_Hold;
                PlayWormSound(kWormSound_Land);
                m_state.SetState(kWormState_Settle);
            } else if (m_retract.IsDone()) {
                m_state.SetState(kWormState_Hold);
            }
            break;
        }
        case kWormState_Hold:
            if (m_state.PassedTime(m_hold - kWormHoldWarn)) PlayWormSound(kWormSound_Warn);
            if (t >= m_hold - kWormHoldWarn) {
                m_headOffset = tbVector3(jitter.x * kWormJitterScale, jitter.y * kWormJitterScale, 0.0f);
                SetHeadSequence("headForward");
                FreezeDefence(false);
            }
            if (t >= m_hold) m_state.SetState(kWormState_Return);
            break;
        case kWormState_Return:
            if (MoveHead(-HeadSpeedSign() * m_returnVel)) {
                m_afterSettle = kWormState_Rest;
                PlayWormSound(kWormSound_Land);
                m_state.SetState(kWormState_Settle);
            }
            break;
        case kWormState_Settle:
            m_headOffset = tbVector3(jitter.x * kWormSettleJitter, jitter.y * kWormSettleJitter, 0.0f);
            FreezeDefence(false);
            if (t >= kSettleTime) m_state.SetState(m_afterSettle);
            break;
        default: break;
    }
}

void Worm::OnExitState() { m_previousState = m_state.GetState(); }
