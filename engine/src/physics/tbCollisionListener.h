#pragma once

struct tbCollisionContact;

/// What an entity implements to hear about the contacts of its physics component.
class tbCollisionListener {
public:
    virtual ~tbCollisionListener() = default;
    virtual void OnCollision(const tbCollisionContact& contact) = 0;
    virtual void OnCollisionEnd(const tbCollisionContact&) {}
    /// Asked by a moving character about a hit on a soft category: true lets it pass through.
    virtual bool CanCollide(const tbCollisionContact&) { return true; }
};
