#pragma once

struct tbCollisionContact;

/// What an entity implements to hear about the contacts of its physics component.
class tbCollisionListener {
public:
    virtual ~tbCollisionListener() = default;
    /// A contact of the component was reported (a solved contact, a sensor's, or a character's sweep hit).
    virtual void OnCollision(const tbCollisionContact& contact) = 0;
    /// A rigid-body contact of the component ended.
    virtual void OnCollisionEnd(const tbCollisionContact&) {}
    /// Asked by a moving character about a hit on a soft category: true lets it pass through.
    virtual bool CanCollide(const tbCollisionContact&) { return true; }
};
