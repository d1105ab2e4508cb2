#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbActor;
class tbAnimComponent;

/// The dialogue component that lets the players talk to an actor: the owner and anim it is
/// bound to, the dialogue key it opens and whether talking is on. The triggers that open the
/// dialogue when a player comes near and presses talk are not built yet: the component keeps
/// what its owner writes.
class NPCComponent final : public tbComponent {
    TB_COMPONENT_TYPE(NPCComponent)

public:
    static constexpr int32 kKeySize = 64;

    NPCComponent() = default;

    void Update(float) override {}

    /// Binds the component to its owner and the anim the dialogue faces.
    void Init(tbActor* owner, tbAnimComponent* anim);
    /// A key longer than the buffer is cut; null clears it.
    void SetDialogueKey(const char* key);
    void SetTalkEnabled(bool on) { m_canTalk = on; }

    tbActor* GetOwner() const { return m_owner; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    const char* GetDialogueKey() const { return m_key; }
    bool CanTalk() const { return m_canTalk; }

private:
    tbActor* m_owner = nullptr;
    tbAnimComponent* m_anim = nullptr;
    char m_key[kKeySize] = {};
    bool m_canTalk = false;
};
