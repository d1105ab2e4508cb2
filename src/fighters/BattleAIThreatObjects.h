#pragma once

#include "core/tbTypes.h"
#include "fighters/BattleAIMoveNotes.h"
#include "fighters/BattleAIStrikeForecast.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class btPlayer;
class tbActor;

/// The threat tracker of a computer brain: what every opponent has flying or lying about (the
/// objects of its `FighterData` arrays) and the opponents' own moves that can reach the brain's
/// fighter, each with the time at which it would strike if nothing changes. An object is read
/// by a type check over the kinds the fighters throw or leave about (the lightning balls, the
/// boomerangs, the javelin and the tea cup, the tank's cog and the wrenches, the anchor, the
/// shield, the potion, the snowball, the energy ball, the plain projectiles and the bomb rat),
/// each through the accessors its class offers; any other object counts with its body's
/// velocity and a default time.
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
        /// Seconds it has been in sight.
        f32 age = 0.0f;
        /// What foretold it: its frames (1), the notes of its earlier performances
        /// (`kFromNotes`), its row's record (3), a guess at a move close in front (4).
        int32 source = 0;
        static constexpr int32 kFromNotes = 2;
        /// Its time is a guess at the soonest (a move that may be held longer): a parry waits
        /// for the strike itself.
        bool unsure = false;
        /// For a move, the opponent's state and its time in it (a new swing is a new threat).
        int32 state = -1;
        f32 since = 0.0f;
        /// A move whose frames strike now while its attack shows no box.
        bool boxDue = false;
        /// The same threat keeps its number from one reading to the next.
        uint32 id = 0;
        /// Cleared as the object is deleted: a thing made since in its memory has its address
        /// but is another threat.
        tbActorRef alive;
        /// Whether this reading goes on from `earlier`, a reading of the update before.
        bool Continues(const Threat& earlier) const {
            return object == earlier.object && earlier.alive.Get() == object && move == earlier.move &&
                   (!move || (state == earlier.state && since >= earlier.since));
        }
    };

    /// Reads every opponent of `self` anew, `dt` after the last reading.
    void Update(const btPlayer* self, f32 dt);
    void Clear() { m_count = m_previousCount = 0; }
    int32 GetCount() const { return m_count; }
    const Threat& Get(int32 i) const { return m_threats[i]; }
    /// The threat that strikes soonest, or null when none would.
    const Threat* GetFirstImpact() const;

    /// Fills a record (position, velocity, gravity, time and size) from the accessors of the
    /// object's kind; false for an object that is no threat now.
    static bool ReadObject(const tbActor* object, Threat* out);
    /// When the threat, moving as it does, first meets the box; below 0 when not within
    /// its time or the horizon.
    static f32 PredictImpact(const Threat& threat, const tbVector3& centre, const tbVector3& half);

    /// The forecast of the opponents' moves, read from their frames.
    BattleAIStrikeForecast& GetForecast() { return m_forecast; }
    /// What the brain has seen of the opponents' moves.
    const BattleAIMoveNotes& GetNotes() const { return m_notes; }

private:
    void Add(const Threat& threat);
    void ReadObjects(const btPlayer* other, int32 slot, const tbVector3& centre, const tbVector3& half);
    void ReadMove(const btPlayer* other, int32 slot, const tbVector3& centre, const tbVector3& half);

    const btPlayer* m_self = nullptr;
    f32 m_dt = 0.0f;
    Threat m_threats[kMaxThreats];
    int32 m_count = 0;
    Threat m_previous[kMaxThreats];
    int32 m_previousCount = 0;
    uint32 m_nextId = 1;
    BattleAIStrikeForecast m_forecast;
    BattleAIMoveNotes m_notes;
};
