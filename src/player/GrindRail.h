#pragma once

#include <vector>

#include "anim/tbSplineFormat.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class SwitchManager;
class gkEnv;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbShape;
class tbSpawnPoint;

/// A rail laid along a level spline that heroes and objects grind along at its speed. It lays
/// its own track pieces, runs one way or the other (a valve wheel or a numbered switch can turn
/// it), and other code can build short straight or sloped pieces of it that fly. Rails enter
/// their screen's rail list when made and leave it when they go. Entity type 272.
class GrindRail : public tbActor {
public:
    static constexpr int32 kTypeKey = 272;
    static constexpr int32 kValveTypeKey = 100;
    static constexpr const char* kBundle = "objects/grindRails.anb";
    static constexpr const char* kIceBundle = "objects/grindRailsIce.anb";
    static constexpr f32 kDefaultSpeed = 20.0f;
    static constexpr f32 kMaxSpeed = 50.0f;
    static constexpr f32 kDefaultAccelTime = 0.4f;
    static constexpr f32 kMaxAccelTime = 60.0f;
    static constexpr f32 kDefaultPriority = 3.1f;
    static constexpr f32 kLeftPriority = 3.05f;
    static constexpr f32 kPieceLength = 3.2f;
    static constexpr f32 kPieceRise = 1.6f;
    static constexpr int32 kMaxPieces = 128;
    static constexpr int32 kMaxExtraPaths = 7;
    /// The ramp used when the ramp time is 0: the full speed within a frame.
    static constexpr f32 kInstantRamp = 60.0f;
    /// The contact flag of a body that may land on a rail while moving up.
    static constexpr uint64 kCatchRisingFlag = 0x1000000ull;
    static constexpr uint32 kDarkTint = 0xff606080u;

    enum PieceKind : int32 { kPiece_Flat = 0, kPiece_Up = 1, kPiece_Down = 2, kPiece_Short = 3 };
    struct Piece {
        PieceKind kind;
        tbVector3 position;
    };

    struct Def {
        tbVector3 extents;
        int32 value = 0;
        int32 kind = 0;
        int32 pathIndex = 0;
    };
    /// From the level: "PATH" (or, with `pathIndex` 1..7, "PATH_%i") names the spline.
    GrindRail(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);
    /// Built by code at `position`: kind 1 a flat 1.6 piece, 2 a rise by (3.2, 1.6), 3 a fall
    /// by (3.2, -1.6), 4 and 5 no spline, any other a flat 3.2 piece.
    GrindRail(tbEnv* env, const tbVector3& position, int32 kind);
    /// A rail along a spline the caller keeps.
    GrindRail(gkEnv* env, const tbSplineFormat* spline, f32 speed, f32 rampTime, bool reversed);
    ~GrindRail() override;

    void Update(float dt) override;
    void OffsetStoredPositions(const tbVector3& offset) override;

    /// The pieces laid along one segment, `depth` their z.
    static void LayPieces(const tbBezier& segment, f32 depth, std::vector<Piece>* out);
    static const char* PieceSequence(PieceKind kind, bool reversed);

    /// Only on a static rail with segments: the box moved by the body's pending movement and
    /// by the offsets crosses a segment.
    bool IntersectsRail(const tbPhysicsComponentBox2D* body, const tbShape& box, f32 dx, f32 dy, f32 dz) const;
    /// Only on a static rail with segments: the box's bottom moves down this step (or, with
    /// `flagged` and the body's rising flag, any way) and the swept box crosses a segment; a
    /// rising rider takes a slope only moving toward its higher end.
    bool IsLandingOn(f32 step, const tbPhysicsComponentBox2D* body, const tbShape& box, f32 dx, f32 dy,
                     bool flagged) const;

    f32 GetSignedSpeed() const { return m_runsReversed ? -m_speed : m_speed; }
    /// Speed / ramp time, or speed x 60 when the ramp time is 0.
    f32 GetAcceleration() const;
    void SetTint(bool dark);
    void ApplyDirectionArt();
    tbVector3 GetEndPoint() const;

    // What the rail listener reads.
    f32 GetSpeed() const { return GetSignedSpeed(); }
    f32 GetAccel() const { return GetAcceleration(); }
    bool IsReversed() const { return m_runsReversed; }
    f32 GetPriority() const { return m_depth; }
    void SetPriority(f32 priority) { m_depth = priority; }
    int32 GetRailNumber() const { return m_index; }
    int32 GetKind() const { return m_kind; }
    const tbSplineFormat* GetSpline() const { return m_spline; }
    const std::vector<tbBezier>& GetSegments() const { return m_segments; }
    bool HasSegments() const { return !m_segments.empty(); }
    bool IsActive() const { return m_static != 0; }
    void SetActive(bool on) { m_static = on ? 1 : 0; }
    void SetFlying(const tbVector3& velocity, const tbVector3& acceleration);
    tbList& GetRiders() { return m_riders; }
    tbListNode& GetRegistryNode() { return m_registryNode; }
    int32 GetSwitchId() const { return m_switchId; }
    int32 GetPieceCount() const { return m_pieceCount; }
    tbAnimComponent* GetPieceAnim(int32 i) const { return (i >= 0 && i < m_pieceCount) ? m_pieces[i] : nullptr; }
    bool IsIce() const { return m_speed == 0.0f; }
    bool IsBuiltPiece() const { return m_builtPiece != 0; }
    /// The lane of a course that laid this piece (-1: none); riders pass only to pieces of
    /// their own lane.
    int32 GetLaneId() const { return m_laneId; }
    /// A piece of a rail course: once the course's fight has started it may be culled after
    /// the camera passes it, and the course hears when its end comes into view.
    void SetCourse(bool on) { m_course = on ? 1 : 0; }
    bool IsCourse() const { return m_course != 0; }
    bool WasShown() const { return m_shown != 0; }
    /// How course pieces reach the course that laid them (null hooks: no course lives).
    struct CourseHooks {
        bool (*fightStarted)();
        void (*pieceShown)(GrindRail* piece, bool hasPath);
    };
    static void SetCourseHooks(const CourseHooks* hooks) { s_courseHooks = hooks; }
    /// Whether a course that lays pieces lives (its view scrolls on under the riders).
    static bool IsCourseLive() { return s_courseHooks != nullptr; }
    void SetLaneId(int32 lane) { m_laneId = lane; }
    /// The fraction (0..1) of the path, taken as the chords of its segments, nearest `point` in
    /// x and y; 0 without segments.
    f32 GetPathValueAt(const tbVector3& point) const;
    /// The length of its path (the straight spans of its segments).
    f32 GetPathLength() const;
    /// The point of the path at fraction `value` (clamped to 0..1); the position without
    /// segments.
    tbVector3 GetPathPointAt(f32 value) const;

private:
    void Register();
    void ReadKeys(tbSpawnPoint* point);
    void LayAllPieces(bool hidden);
    void BuildKindSegment(const tbVector3& position, int32 kind);
    static tbVector3 StepOf(f32 dt, const tbPhysicsComponentBox2D* body);
    bool Crosses(const tbShape& box, const tbBezier& segment) const;
    void SetRunsReversed(bool reversed);

    const tbSplineFormat* m_spline = nullptr;
    std::vector<tbBezier> m_segments;
    f32 m_speed = kDefaultSpeed;
    f32 m_accelTime = kDefaultAccelTime;
    f32 m_depth = kDefaultPriority;
    bool m_reversed = false;
    int32 m_switchId = -1;
    SwitchManager* m_pSwitchManager = nullptr;
    const char* m_valveName = nullptr;
    tbActor* m_pValve = nullptr;
    bool m_runsReversed = false;
    int32 m_index = 0;
    int32 m_kind = -1;
    tbVector3 m_acceleration;
    tbVector3 m_velocity;
    tbVector3 m_end;
    uint8 m_builtPiece = 0;
    uint8 m_static = 1;
    int32 m_laneId = -1;
    uint8 m_course = 0;
    uint8 m_shown = 0;
    static const CourseHooks* s_courseHooks;
    void UpdateCourse();
    uint8 m_dark = 0;
    int32 m_pieceCount = 0;
    tbAnimComponent* m_pieces[kMaxPieces] = {};
    tbList m_riders;
    tbListNode m_registryNode;
};
