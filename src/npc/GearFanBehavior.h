#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

class tbActor;

/// A fan of the first hero's trundle cog ("TrundleCogEnthusiast"): he claps while it rolls and
/// hails it while it rests, and keeps hailing a moment after it is gone before he goes back to
/// his own dialogue.
class GearFanBehavior : public NPCBehavior {
public:
    static constexpr int32 kCogTypeKey = 185;
    static constexpr int32 kMaxCogs = 2;
    static constexpr f32 kClapAfterglow = 1.0f, kHeyAfterglow = 0.8f;
    static constexpr const char* kCogKey = "NPC_zova_gear_01";

    explicit GearFanBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

    f32 GetCheerTimer() const { return m_cheerTimer; }

private:
    void Cheer(const tbActor& cog, const char* sequence, f32 afterglow);

    f32 m_cheerTimer = 0.0f;
};
