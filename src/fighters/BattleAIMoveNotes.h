#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class btPlayer;

/// What a brain has seen of the fighters' own moves (its opponents' and its own), kept per
/// fighter, form and state: how long the state lasts, which state follows, and when and where
/// it struck (its attack box, or an object of its own that it threw), as boxes ahead of the
/// fighter as it stood when the state began, each with its time into the state. A wind-up whose frames strike nowhere (a
/// lunge's charge, a jump before a slam) is thus known by what followed it the last time, and
/// a move's end by how long it lasted.
class BattleAIMoveNotes {
public:
    static constexpr int32 kMaxStrikes = 32;
    /// The notes are kept for each fighter (by its slot) in each of its forms (its frames).
    struct Key {
        const void* kind;
        int32 slot;
    };
    /// One strike of a state: seconds into it and its box (x ahead): about the fighter where
    /// it stood then (a box it strikes with), or about where it stood as the state began (an
    /// object it threw, which flies on its own). Seen again in another performance, a strike's
    /// box moves halfway to the new one: each time the move is the same or nearly.
    struct StrikeSample {
        f32 time = 0.0f;
        tbVector3 low, high;
        bool attached = true;
        /// The watch's clock when the performance it was last seen in began.
        f32 performance = -1.0f;
    };
    struct Note {
        const void* kind = nullptr;
        int32 slot = -1;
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
        /// The last strike of the fighter's own boxes (its thrown things fly on without it).
        f32 lastBodyStrike = -1.0f;
        /// How far the fighter moved over the state (x ahead), the last times.
        tbVector3 travel;
        /// The farthest it moved across over the state in any one time (a slide that once met a
        /// wall early still carries far the next time).
        f32 farthest = 0.0f;
    };
    /// A strike to come: seconds from now at the soonest (below 0 for none), and whether its
    /// time is sure (no state before it that lasts now short, now long).
    struct Strike {
        f32 time = -1.0f;
        bool sure = true;
    };

    static constexpr int32 kMaxWatched = 8;
    /// The states whose starts are counted (the fighters' own run below this).
    static constexpr int32 kCountedStates = 192;

    /// Watches one opponent (by its slot) for one update of `dt` seconds.
    void Watch(int32 slot, const btPlayer* fighter, f32 dt);
    /// Whether the fighter's attack is on with a box of it out now.
    static bool HasStrikeBox(const btPlayer* fighter);
    /// The note of the fighter's kind and state, or null.
    const Note* Find(const btPlayer* fighter, int32 state) const;
    /// The next strike into the box (`centre`, `half`) of the fighter watched in `slot`, from
    /// the notes of the state it is in and those that followed it before, within `horizon`
    /// seconds.
    Strike NextStrike(int32 slot, const btPlayer* fighter, const tbVector3& centre, const tbVector3& half,
                      f32 horizon) const;
    /// A box a strike is to reach: its centre and half size now, and how it moves on (`velocity`,
    /// sped by `acceleration`).
    struct TargetBox {
        tbVector3 centre, half, velocity, acceleration;
    };
    /// Where a move begins and which way the fighter faces (+1 right, -1 left).
    struct MoveStart {
        tbVector3 from;
        f32 facing = 1.0f;
    };
    /// The next strike into `target` of a move that the fighter would begin now in `state` at
    /// `start`, within `horizon` seconds; `known` tells whether the state was ever seen to end
    /// (else the answer says nothing).
    Strike StrikeOfMove(const btPlayer* fighter, int32 state, const MoveStart& start, const TargetBox& target,
                        f32 horizon, bool* known) const;
    /// What the quick moves of the fighter watched in `slot` reach: of the moves it begins from
    /// a free state often (one start in ten or more), the box round every strike that came
    /// within `within` s of the start and no farther ahead than `farthest` (x ahead of the
    /// fighter), and the soonest such strike. False before any was seen.
    struct Reach {
        tbVector3 low, high;
        f32 startup = 0.0f;
    };
    bool QuickReach(int32 slot, const btPlayer* fighter, f32 within, f32 farthest, Reach* out) const;
    /// How many moves of its own the fighter watched in `slot` has begun from a free state.
    int32 GetStartCount(int32 slot) const { return slot >= 0 && slot < kMaxWatched ? m_watched[slot].startCount : 0; }
    /// How long the fighter in `slot` has been free to act, and how long it usually stays so
    /// before it begins a move (below 0 before it has).
    f32 GetFreeTime(int32 slot) const { return slot >= 0 && slot < kMaxWatched ? m_watched[slot].freeFor : 0.0f; }
    f32 GetPatience(int32 slot) const { return slot >= 0 && slot < kMaxWatched ? m_watched[slot].patience : -1.0f; }
    /// How long the fighter in `slot` has been watched, in seconds.
    f32 GetWatchTime(int32 slot) const { return slot >= 0 && slot < kMaxWatched ? m_watched[slot].clock : 0.0f; }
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
        /// Cleared as the object is deleted: a thing made later in the memory of one gone has
        /// its address but is a new throw, however long the fighter went unwatched between.
        tbActorRef object;
        /// The object's own clock when last seen: one handed back younger is a new throw too.
        f32 clock = 0.0f;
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
        /// How often the fighter began each of its own moves from a free state, in all.
        uint16 starts[kCountedStates] = {};
        int32 startCount = 0;
        /// How long it has been free to act, and how long it usually waits so before a move
        /// (below 0 before the first).
        f32 freeFor = 0.0f;
        f32 patience = -1.0f;
    };
    Note* FindOrAdd(Key kind, int32 state);
    const Note* FindKind(Key kind, int32 state) const;
    /// A strike of the note's state: merged into one of its kind seen at about the same time.
    static void AddStrike(Note* note, const StrikeSample& strike);
    /// The strikes of the fighter's objects: each where it is, for the state it was thrown in.
    void WatchObjects(Watched* w, const btPlayer* fighter);
    /// The soonest strike into `target` along the chain of notes from `state`, `elapsed` into
    /// it, begun at `start`: each later state begins where the one before it took the fighter.
    /// How far ahead a chain is followed and which of its strikes count: those of the things the
    /// moves threw unless not `thrown`, the fighter's own blows in the state it is in unless
    /// `spent`.
    struct Look {
        f32 horizon = 0.0f;
        bool thrown = true;
        bool spent = false;
    };
    Strike FollowChain(Key kind, int32 state, f32 elapsed, MoveStart start, const TargetBox& target,
                       const Look& look) const;

    std::vector<Note> m_notes;
    Watched m_watched[kMaxWatched];
};
