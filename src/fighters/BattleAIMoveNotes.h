#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class btPlayer;

/// What a brain has seen of its opponents' own moves, kept per kind of fighter and state: how
/// long the state lasts, which state follows, and when and where it struck (its attack box, or
/// an object of its own that it threw), as boxes ahead of the fighter as it stood when the
/// state began, each with its time into the state. A wind-up whose frames strike nowhere (a
/// lunge's charge, a jump before a slam) is thus known by what followed it the last time, and
/// a move's end by how long it lasted.
class BattleAIMoveNotes {
public:
    static constexpr int32 kMaxStrikes = 16;
    /// One strike of a state: seconds into it and its box (x ahead of the fighter).
    struct StrikeSample {
        f32 time = 0.0f;
        tbVector3 low, high;
    };
    struct Note {
        const void* kind = nullptr;
        int32 state = -1;
        /// Seconds the state lasted (-1 before it was seen to end), and the shortest and longest
        /// it lasted (a charge held for as long as its button is lasts what it will).
        f32 duration = -1.0f;
        f32 shortest = -1.0f;
        f32 longest = -1.0f;
        /// The state that came before it and the one that followed, the last time.
        int32 from = -1;
        int32 next = -1;
        /// Its strikes, in the order they were first seen; the first and last strike's times
        /// (-1 for none seen): past the last the state is over bar its recovery.
        StrikeSample strikes[kMaxStrikes];
        int32 strikeCount = 0;
        f32 strikeAt = -1.0f;
        f32 lastStrike = -1.0f;
    };
    /// A strike to come: seconds from now at the soonest (below 0 for none), and whether its
    /// time is sure (no state before it that lasts now short, now long).
    struct Strike {
        f32 time = -1.0f;
        bool sure = true;
    };

    static constexpr int32 kMaxWatched = 8;

    /// Watches one opponent (by its slot) for one update of `dt` seconds.
    void Watch(int32 slot, const btPlayer* fighter, f32 dt);
    /// The note of the fighter's kind and state, or null.
    const Note* Find(const btPlayer* fighter, int32 state) const;
    /// The next strike into the box (`centre`, `half`) of the fighter watched in `slot`, from
    /// the notes of the state it is in and those that followed it before, within `horizon`
    /// seconds.
    Strike NextStrike(int32 slot, const btPlayer* fighter, const tbVector3& centre, const tbVector3& half,
                      f32 horizon) const;
    /// Seconds the fighter stays in states whose strikes are over (0 when it may strike soon
    /// or nothing is known).
    f32 RecoveryLeft(const btPlayer* fighter) const;
    void Clear();

private:
    static constexpr int32 kMaxObjects = 16;
    /// An object of a fighter's own, with the state it was thrown in (its strikes are that
    /// state's, as long as it flies: a thrown thing's path is learnt with the throw), where
    /// the fighter stood as the state began, and the watch's clock then.
    struct Thrown {
        const void* object = nullptr;
        int32 state = -1;
        tbVector3 entry;
        f32 facing = 1.0f;
        f32 began = 0.0f;
    };
    struct Watched {
        int32 state = -1;
        f32 time = 0.0f;
        f32 clock = 0.0f;
        tbVector3 entry;
        f32 facing = 1.0f;
        Thrown objects[kMaxObjects];
        int32 objectCount = 0;
    };
    Note* FindOrAdd(const void* kind, int32 state);
    const Note* FindKind(const void* kind, int32 state) const;
    /// A strike of the note's state `time` into it, with the box `low`-`high` (x ahead):
    /// merged into one seen at about the same time.
    static void AddStrike(Note* note, f32 time, const tbVector3& low, const tbVector3& high);
    /// The strikes of the fighter's objects: each where it is, for the state it was thrown in.
    void WatchObjects(Watched* w, const btPlayer* fighter);

    std::vector<Note> m_notes;
    Watched m_watched[kMaxWatched];
};
