#include "player/GrindRail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/RailListener.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {
/// The gameplay screen when it is `env`.
gkEnv* GrindRailScreenOf(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}
/// Rails number themselves from one running counter.
int32 s_nextRailNumber = 0;
constexpr f32 kGrindRailPieceDrop = 1.6f;
constexpr f32 kShortLeaveOut = 0.25f;
constexpr f32 kShortUpTo = 0.55f;
constexpr f32 kPlaySpeedScale = 0.1f;
constexpr f32 kEndInset = 0.001f;
/// A course piece is shown once its end is this far inside the view's right edge.
constexpr f32 kCourseShownMargin = 2.4f;
/// A rider without a body is taken to drop this far in a step.
constexpr f32 kDefaultDrop = 0.2f;

const char* const kRightForms[4] = {"right", "rightUp", "rightDown", "rightShort"};
const char* const kLeftForms[4] = {"left", "leftUp", "leftDown", "leftShort"};

tbBezier Line(const tbVector3& a, const tbVector3& b) {
    tbBezier s{};
    const tbVector3 d = b - a;
    s.m_p0 = a;
    s.m_p1 = a + d * (1.0f / 3.0f);
    s.m_p2 = a + d * (2.0f / 3.0f);
    s.m_p3 = b;
    s.m_length = std::sqrt(d.x * d.x + d.y * d.y);
    return s;
}
}  // namespace

const char* GrindRail::PieceSequence(PieceKind kind, bool reversed) {
    return (reversed ? kLeftForms : kRightForms)[kind];
}

void GrindRail::LayPieces(const tbBezier& segment, f32 depth, std::vector<Piece>* out) {
    const f32 length = segment.m_p3.x - segment.m_p0.x;
    const f32 rise = segment.m_p3.y - segment.m_p0.y;
    const f32 count = std::fabs(length) / kPieceLength;
    const PieceKind kind = rise > 0.0f ? kPiece_Up : rise < 0.0f ? kPiece_Down : kPiece_Flat;
    const f32 step = length < 0.0f ? -kPieceLength : kPieceLength;
    int32 pieces = 0;
    if (kind == kPiece_Flat) {
        pieces = int32(count);
        const f32 rest = count - f32(pieces);
        for (int32 n = 0; n < pieces && int32(out->size()) < kMaxPieces; ++n) {
            out->push_back(
                {kPiece_Flat, tbVector3(segment.m_p0.x + step * f32(n), segment.m_p0.y - kGrindRailPieceDrop, depth)});
        }
        if (rest > kShortLeaveOut && int32(out->size()) < kMaxPieces) {
            const PieceKind last = rest <= kShortUpTo ? kPiece_Short : kPiece_Flat;
            out->push_back(
                {last, tbVector3(segment.m_p0.x + step * f32(pieces), segment.m_p0.y - kGrindRailPieceDrop, depth)});
        }
        return;
    }
    pieces = int32(std::lround(count));
    const f32 climb = kind == kPiece_Up ? kPieceRise : -kPieceRise;
    for (int32 n = 0; n < pieces && int32(out->size()) < kMaxPieces; ++n) {
        out->push_back({kind, tbVector3(segment.m_p0.x + step * f32(n),
                                        segment.m_p0.y - kGrindRailPieceDrop + climb * f32(n), depth)});
    }
}

void GrindRail::Register() {
    m_index = s_nextRailNumber++;
    if (gkEnv* screen = GrindRailScreenOf(GetEnv()))
        screen->GetRegistry(gkEnv::kRegistry_GrindRails).PushBack(&m_registryNode);
}

GrindRail::GrindRail(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def)
    : tbActor(env, spawnPoint), m_kind(def.kind), m_registryNode(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    SetPosition(position);
    ReadKeys(spawnPoint);
    char key[16] = "PATH";
    if (def.pathIndex > 0) std::snprintf(key, sizeof(key), "PATH_%d", int(def.pathIndex));
    const char* path = spawnPoint ? spawnPoint->GetProperty(key) : nullptr;
    tbLevel* level = env ? env->GetLevel() : nullptr;
    m_spline = (path && level) ? level->FindSpline(path) : nullptr;
    if (!m_spline) {
        tbLog("GrindRail: %s \"%s\" names no spline of the level; the rail is removed\n", key, path ? path : "");
        SetFlag(kFlag_DestroyPending);
        return;
    }
    for (uint32 i = 0; i < m_spline->GetBezierCount(); ++i) m_segments.push_back(m_spline->GetBezier(i));
    LayAllPieces(spawnPoint && spawnPoint->HasProperty("VISIBLE"));
    ApplyDirectionArt();
    SetTint(spawnPoint && spawnPoint->HasProperty("DARK"));
    Register();
    // A spawn point with further paths lays one more rail per path, until the first missing key.
    if (def.pathIndex == 0 && env) {
        for (int32 i = 1; i <= kMaxExtraPaths; ++i) {
            char extra[16];
            std::snprintf(extra, sizeof(extra), "PATH_%d", int(i));
            if (!spawnPoint->HasProperty(extra)) break;
            GrindRail::Def pieceDef;
            pieceDef.extents = def.extents;
            pieceDef.value = def.value;
            pieceDef.kind = def.kind;
            pieceDef.pathIndex = i;
            env->AddActor(new GrindRail(env, spawnPoint, position, pieceDef));
        }
    }
}

GrindRail::GrindRail(tbEnv* env, const tbVector3& position, int32 kind)
    : tbActor(env, nullptr), m_kind(kind), m_registryNode(this) {
    if (kind == -1) TB_ASSERT_TEXT("NULL", "Need to define a type!");
    SetTypeKey(kTypeKey);
    SetPosition(position);
    BuildKindSegment(position, kind);
    LayAllPieces(false);
    ApplyDirectionArt();
    Register();
}

GrindRail::GrindRail(gkEnv* env, const tbSplineFormat* spline, f32 speed, f32 rampTime, bool reversed)
    : tbActor(env, nullptr), m_spline(spline), m_speed(speed), m_accelTime(rampTime),
      m_depth(reversed ? kLeftPriority : kDefaultPriority), m_reversed(reversed), m_runsReversed(reversed),
      m_registryNode(this) {
    SetTypeKey(kTypeKey);
    if (spline) {
        for (uint32 i = 0; i < spline->GetBezierCount(); ++i) m_segments.push_back(spline->GetBezier(i));
    }
    Register();
}

GrindRail::~GrindRail() {
    m_registryNode.Unlink();
    // A rail that goes takes its riders off, so none keeps riding a rail that is not there.
    m_riders.ForEach<RailListener>([](RailListener* rider) { rider->Detach(); });
}

void GrindRail::ReadKeys(tbSpawnPoint* point) {
    if (!point) return;
    m_speed = std::clamp(point->GetPropertyFloat("SPEED", m_speed), 0.0f, kMaxSpeed);
    m_accelTime = std::clamp(point->GetPropertyFloat("ACCELTIME", m_accelTime), 0.0f, kMaxAccelTime);
    const char* dir = point->GetProperty("DIR");
    m_reversed = dir && std::strcmp(dir, "left") == 0;
    m_runsReversed = m_reversed;
    m_depth = m_reversed ? kLeftPriority : kDefaultPriority;
    const f32 priority = point->GetPropertyFloat("PRIORITY", 0.0f);
    if (priority != 0.0f) m_depth = priority;
    const char* valve = point->GetProperty("VALVE");
    m_valveName = (valve && *valve) ? valve : nullptr;
    if (point->HasProperty("ID")) {
        const int32 id = point->GetPropertyInt("ID", -1);
        if (id < 0 || id >= SwitchManager::kChannelCount) {
            // The switch manager keeps ten channels; another number would read past them.
            tbLog("GrindRail: switch ID %d is outside the channels 0..%d; ignored\n", id,
                  SwitchManager::kChannelCount - 1);
        } else {
            m_switchId = id;
            gkEnv* screen = GrindRailScreenOf(GetEnv());
            m_pSwitchManager = screen ? screen->GetSwitchManager() : nullptr;
            TB_ASSERT(m_pSwitchManager, "GrindRail");
        }
    }
}

void GrindRail::BuildKindSegment(const tbVector3& position, int32 kind) {
    m_builtPiece = (kind != 4 && kind != 5) ? 1 : 0;
    if (!m_builtPiece) {
        m_end = kind == 4 ? tbVector3(kPieceLength, 0.0f, 0.0f) : tbVector3(kPieceRise, 0.0f, 0.0f);
        return;
    }
    tbVector3 end(kPieceLength, 0.0f, 0.0f);
    if (kind == 1) end = tbVector3(kPieceRise, 0.0f, 0.0f);
    if (kind == 2) end = tbVector3(kPieceLength, kPieceRise, 0.0f);
    if (kind == 3) end = tbVector3(kPieceLength, -kPieceRise, 0.0f);
    m_end = end;
    m_segments.push_back(Line(position, position + end));
}

void GrindRail::LayAllPieces(bool hidden) {
    std::vector<Piece> pieces;
    for (const tbBezier& segment : m_segments) LayPieces(segment, m_depth, &pieces);
    const char* bundle = IsIce() ? kIceBundle : kBundle;
    // A bundle missing from the data would end the program in the loader: the rail still
    // carries its riders, drawn as nothing.
    if (!pieces.empty() && !tbFileReader::IsAvailable(bundle)) {
        static bool s_noBundle = false;
        tbLogOnce(s_noBundle, "GrindRail: no animation bundle \"%s\"; the rail is not drawn\n", bundle);
        return;
    }
    const tbVector3 origin = GetPosition();
    for (const Piece& piece : pieces) {
        if (m_pieceCount >= kMaxPieces) break;
        auto* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource(bundle);
        anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        tbVector3 offset = piece.position - origin;
        offset.z = piece.position.z;
        anim->SetOffset(offset);
        anim->PlaySequence(PieceSequence(piece.kind, false), -1, m_speed * kPlaySpeedScale, false);
        if (hidden) anim->SetVisible(false);
        AddComponent(anim, true);
        m_pieces[m_pieceCount++] = anim;
    }
}

f32 GrindRail::GetAcceleration() const { return m_accelTime == 0.0f ? m_speed * kInstantRamp : m_speed / m_accelTime; }

void GrindRail::SetTint(bool dark) {
    m_dark = dark ? 1 : 0;
    for (int32 i = 0; i < m_pieceCount; ++i) m_pieces[i]->GetRenderObject().m_tint = dark ? kDarkTint : 0xffffffffu;
}

void GrindRail::ApplyDirectionArt() {
    const char* const* from = m_runsReversed ? kRightForms : kLeftForms;
    const char* const* to = m_runsReversed ? kLeftForms : kRightForms;
    for (int32 i = 0; i < m_pieceCount; ++i) {
        tbAnimComponent* anim = m_pieces[i];
        for (int32 k = 0; k < 4; ++k) {
            if (!anim->IsPlaying(from[k])) continue;
            const f32 time = anim->GetSequenceTime();
            anim->PlaySequence(to[k], -1, m_speed * kPlaySpeedScale, false);
            anim->SetFrameElapsed(time);
            break;
        }
    }
}

void GrindRail::SetRunsReversed(bool reversed) {
    if (reversed == m_runsReversed) return;
    m_runsReversed = reversed;
    ApplyDirectionArt();
}

tbVector3 GrindRail::GetEndPoint() const { return GetPosition() + m_end - tbVector3(kEndInset, 0.0f, 0.0f); }

f32 GrindRail::GetPathLength() const {
    f32 total = 0.0f;
    for (const tbBezier& s : m_segments) {
        const tbVector3 d = s.m_p3 - s.m_p0;
        total += std::sqrt(d.x * d.x + d.y * d.y);
    }
    return total;
}

f32 GrindRail::GetPathValueAt(const tbVector3& point) const {
    const f32 total = GetPathLength();
    if (total <= 0.0f) return 0.0f;
    f32 best = 0.0f, bestDistance = -1.0f, walked = 0.0f;
    for (const tbBezier& s : m_segments) {
        const tbVector3 d = s.m_p3 - s.m_p0;
        const f32 lengthSq = d.x * d.x + d.y * d.y;
        const f32 length = std::sqrt(lengthSq);
        f32 t = lengthSq > 0.0f ? ((point.x - s.m_p0.x) * d.x + (point.y - s.m_p0.y) * d.y) / lengthSq : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const f32 ex = s.m_p0.x + d.x * t - point.x, ey = s.m_p0.y + d.y * t - point.y;
        const f32 distance = ex * ex + ey * ey;
        if (bestDistance < 0.0f || distance < bestDistance) {
            bestDistance = distance;
            best = (walked + length * t) / total;
        }
        walked += length;
    }
    return best;
}

tbVector3 GrindRail::GetPathPointAt(f32 value) const {
    const f32 total = GetPathLength();
    if (m_segments.empty()) return GetPosition();
    f32 left = std::clamp(value, 0.0f, 1.0f) * total;
    for (const tbBezier& s : m_segments) {
        const tbVector3 d = s.m_p3 - s.m_p0;
        const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
        if (left <= length && length > 0.0f) return s.m_p0 + d * (left / length);
        left -= length;
    }
    return m_segments.back().m_p3;
}

void GrindRail::SetFlying(const tbVector3& velocity, const tbVector3& acceleration) {
    m_static = 0;
    m_velocity = velocity;
    m_acceleration = acceleration;
}

const GrindRail::CourseHooks* GrindRail::s_courseHooks = nullptr;

void GrindRail::UpdateCourse() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!m_course || !s_courseHooks || !camera) return;
    const tbVector3 cam = camera->GetPosition();
    if (s_courseHooks->fightStarted && s_courseHooks->fightStarted() && GetPosition().x < cam.x)
        SetCullMode(kCull_OutsideActive);
    if (m_shown) return;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 endX = GetPosition().x + m_end.x - kEndInset;
    if (endX < cam.x + view.GetHalfExtentsRef().x + kCourseShownMargin) {
        m_shown = 1;
        if (!m_segments.empty() && s_courseHooks->pieceShown) s_courseHooks->pieceShown(this, true);
    }
}

void GrindRail::Update(float dt) {
    UpdateCourse();
    if (m_valveName && !m_pValve) {
        tbActor* found = GetEnv() ? GetEnv()->FindActorBySpawnName(m_valveName) : nullptr;
        if (found && found->GetTypeKey() == kValveTypeKey) {
            m_pValve = found;
            m_pValve->SetCullMode(tbActor::kCull_OnAreaChange);
        }
    }
    if (!m_static) {
        m_velocity += m_acceleration * (dt * 0.5f);
        const tbVector3 move = m_velocity * dt;
        Translate(move);
        for (tbBezier& s : m_segments) {
            s.m_p0 += move, s.m_p1 += move, s.m_p2 += move, s.m_p3 += move;
        }
        for (int32 i = 0; i < m_pieceCount; ++i) m_pieces[i]->SetSpeed(0.0f);
        m_velocity += m_acceleration * (dt * 0.5f);
    }
    if (m_pValve) {
        // The rail runs its own direction while the valve rests and the other while it turns.
        const auto turn = gkLevelHooks::Get().getValveTurn;
        const f32 value = turn ? turn(m_pValve) : 0.0f;
        SetRunsReversed(value > 0.0f ? !m_reversed : m_reversed);
    }
    if (m_switchId >= 0 && m_pSwitchManager && m_pSwitchManager->IsOn(m_switchId)) {
        m_runsReversed = !m_runsReversed;
        ApplyDirectionArt();
    }
    tbActor::Update(dt);
}

void GrindRail::OffsetStoredPositions(const tbVector3& offset) {
    if (!m_builtPiece) return;
    for (tbBezier& s : m_segments) {
        s.m_p0 += offset, s.m_p1 += offset, s.m_p2 += offset, s.m_p3 += offset;
    }
}

tbVector3 GrindRail::StepOf(f32 dt, const tbPhysicsComponentBox2D* body) {
    if (!body) return tbVector3();
    if (tbPhysicsCharacterBox2D::IsCharacter(body)) {
        return static_cast<const tbPhysicsCharacterBox2D*>(body)->GetStepDisplacement();
    }
    return body->GetLinearVelocity() * dt;
}

bool GrindRail::Crosses(const tbShape& box, const tbBezier& segment) const {
    tbVector3 p0 = segment.m_p0, p3 = segment.m_p3;
    // Rails lie in the rider's plane: depth never keeps a rider off.
    p0.z = p3.z = box.GetCenterRef().z;
    return box.IntersectsSegment(p0, p3);
}

bool GrindRail::IntersectsRail(const tbPhysicsComponentBox2D* body, const tbShape& box, f32 dx, f32 dy, f32 dz) const {
    if (m_segments.empty() || !m_static) return false;
    tbShape moved = box;
    moved.SetCenter(box.GetCenterRef() + StepOf(0.0f, body) + tbVector3(dx, dy, dz));
    for (const tbBezier& s : m_segments) {
        if (Crosses(moved, s)) return true;
    }
    return false;
}

bool GrindRail::IsLandingOn(f32 step, const tbPhysicsComponentBox2D* body, const tbShape& box, f32 dx, f32 dy,
                            bool flagged) const {
    if (m_segments.empty() || !m_static) return false;
    tbVector3 move = body ? StepOf(step, body) : tbVector3(0.0f, -kDefaultDrop, 0.0f);
    move += tbVector3(dx, dy, 0.0f);
    const bool anyWay = flagged && body && (body->GetCollisionFlags() & kCatchRisingFlag) != 0;
    if (!anyWay && !(move.y < 0.0f)) return false;
    tbShape swept = box;
    tbShape moved = box;
    moved.SetCenter(box.GetCenterRef() + move);
    swept.Merge(moved);
    const bool notDown = !(move.y < 0.0f);
    for (const tbBezier& s : m_segments) {
        if (!Crosses(swept, s)) continue;
        const f32 rise = s.m_p3.y - s.m_p0.y;
        if (anyWay && notDown && rise != 0.0f) {
            // A rider moving up takes a slope only standing still or heading for its higher end.
            const f32 towardHigh = (s.m_p3.x - s.m_p0.x) * rise;
            if (!(move.x == 0.0f || move.x * towardHigh > 0.0f)) continue;
        }
        return true;
    }
    return false;
}
