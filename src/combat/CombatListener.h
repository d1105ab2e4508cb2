#pragma once

#include "core/tbTypes.h"

class AttackData;
class CombatCore;
class tbActor;

/// What a combat core asks of its owner and tells it: whether and how an incoming attack lands,
/// the owner's reactions to hits, and the news of its own attacks. Everything that hits or can
/// be hit implements it as one of its bases; the defaults let a hit land as plain damage.
class CombatListener {
public:
    virtual ~CombatListener() = default;

    /// The hit flags an incoming attack gets (0 = no hit); asked for every test.
    virtual uint32 GetHitFlags(const AttackData& /*attack*/) { return 1; }
    /// Seconds added to the attack's own damage timeout when the hit is recorded.
    virtual f32 GetDamageTimeout(uint32 /*flags*/, const AttackData& /*attack*/) { return 0.0f; }
    /// The private copy of the incoming attack, before it is applied: the place to change damage.
    virtual void PrepareHit(AttackData& /*attack*/) {}
    virtual void OnDamaged(const AttackData& /*attack*/) {}
    /// A hit that reset the protection time.
    virtual void OnInvulnerabilityHit(const AttackData& /*attack*/) {}
    virtual void OnSpecialHit(const AttackData& /*attack*/) {}
    virtual void OnKilled(const AttackData& /*attack*/) {}
    /// The reaper's dash slash has chosen this owner as its target.
    virtual void OnDashTargeted(tbActor* /*dasher*/, int32 /*value*/) {}
    /// This owner's attack struck a target; the target is null when it went away during the hit.
    virtual void OnAttackLanded(CombatCore* /*target*/, uint32 /*flags*/) {}
    /// This owner's attack met another attack.
    virtual void OnAttackRegistered(CombatCore* /*other*/, uint32 /*flags*/) {}
    /// Asked by the clash sweep.
    virtual bool CanBeHit(const AttackData& /*attack*/) { return true; }
    virtual void OnInvulnerableStart() {}
    virtual void OnInvulnerableEnd() {}
    /// The versus battle has ended while this owner's attack belongs to a player.
    virtual void OnBattleOver() {}

    /// The `PrepareHit` of everything that reacts to hits but never loses health.
    static void NullifyHitDamage(AttackData& attack);
};
