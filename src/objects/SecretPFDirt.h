#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// A secret dirt wall of the playfield layer. Its tiles, burst and attack are not built:
/// it keeps its flag word and the break an exploding barrel asks of it, and its type key tells
/// a barrel it struck that a dirt wall did.
class SecretPFDirt : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 162;
    static constexpr int32 kBlockTypeKey = 219;
    /// Walls with this flag bit break open when a barrel blows up on their screen.
    static constexpr uint32 kFlag_BarrelBreaks = 0x10;

    SecretPFDirt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 typeId);

    void SetFlagWord(uint32 flags) { m_flagWord = flags; }
    uint32 GetFlagWord() const { return m_flagWord; }
    /// Gone for the rest of the visit.
    void BreakOpen();
    bool IsBroken() const { return m_broken; }
    /// A kill breaks the wall open, as a scene's fresh attack does.
    void OnKilled(const AttackData& attack) override;

private:
    uint32 m_flagWord = 0;
    bool m_broken = false;
};
