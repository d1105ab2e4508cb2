#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The explorer who waits at the start for a hero who died ("vevavuzuExplorer"): back from the
/// death tally, he tells the hero that the spot is safe, and can be knocked about at once.
class VevavuzuExplorerBehavior : public NPCBehavior {
public:
    static constexpr int32 kDeathTallyState = 291;
    static constexpr const char* kSafeDialogue = "NPC_vevavuzuExplorerSafe_01";

    explicit VevavuzuExplorerBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

    bool WasSafeShown() const { return m_safeShown != 0; }

private:
    uint8 m_safeShown = 0;
};
