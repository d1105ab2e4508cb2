#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class btPlayer;
class tbActor;

/// The threat tracker of a computer brain: what every opponent has flying or lying about (the
/// objects of its `FighterData` arrays, each read through its own threat queries) and the
/// opponents' own moves that can reach the brain's fighter, each with the time at which it
/// would strike if nothing changes.
class BattleAIThreatObjects {
public:
    static constexpr int32 kMaxThreats = 32;
    /// How far ahead the tracker looks for an impact, and its step.
    static constexpr f32 kHorizon = 1.0f;
    static constexpr f32 kStep = 1.0f / 30.0f;
    /// The size of an object whose own queries give none.
    static constexpr f32 kObjectRadius = 0.6f;

    struct Threat {
        const tbActor* object = nullptr;
        /// The slot of the fighter it belongs to.
        int32 owner = -1;
        tbVector3 position;
        tbVector3 velocity;
        tbVector3 gravity;
        /// How long it stays dangerous from now.
        f32 time = 0.0f;
        /// Its half size.
        f32 radius = kObjectRadius;
        /// When it would meet the brain's fighter from now; below 0 when it would not.
        f32 impact = -1.0f;
        /// An opponent's own move rather than an object.
        bool move = false;
    };

    /// Reads every opponent of `self` anew.
    void Update(const btPlayer* self);
    void Clear() { m_count = 0; }
    int32 GetCount() const { return m_count; }
    const Threat& Get(int32 i) const { return m_threats[i]; }
    /// The threat that strikes soonest, or null when none would.
    const Threat* GetFirstImpact() const;

    /// Fills a record from an object's own threat queries (position, velocity, gravity, time
    /// and size); false for an object that is no threat now.
    static bool ReadObject(const tbActor* object, Threat* out);
    /// When the threat, moving as it does, first meets the box; below 0 when not within
    /// its time or the horizon.
    static f32 PredictImpact(const Threat& threat, const tbVector3& centre, const tbVector3& half);

private:
    void Add(const Threat& threat);

    Threat m_threats[kMaxThreats];
    int32 m_count = 0;
};
