#pragma once

/// What the gameplay screen asks of an NPC (entity type 90): the NPC base implements it.
class gkEnvNpc {
public:
    virtual ~gkEnvNpc() = default;
    /// True when the NPC answers to the name.
    virtual bool IsNamed(const char* name) const = 0;
};
