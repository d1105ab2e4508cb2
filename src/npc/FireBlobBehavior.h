#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

class tbPhysicsComponentBox2D;

/// A fire blob of the card houses ("cardFireBlob") whose flame goes out for good the first time
/// its body touches a liquid.
class FireBlobBehavior : public NPCBehavior {
    TB_COMPONENT_TYPE(FireBlobBehavior)

public:
    static constexpr uint32 kBodyCategory = 1024;
    /// The contact category of the liquids that douse it.
    static constexpr uint32 kLiquidContact = 0x200;
    static constexpr int32 kDousedPalette = 29;
    static constexpr const char* kDousedKey = "NPC_mospom_01";

    explicit FireBlobBehavior(const Context& context);
    ~FireBlobBehavior() override;

    void Update(float dt) override;

    bool IsDoused() const { return m_doused != 0; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }

private:
    tbPhysicsComponentBox2D* m_body = nullptr;
    uint8 m_doused = 0;
};
