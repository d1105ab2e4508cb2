#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"

class FairyFollower;

/// The fairy godmother of the fairy glade ("fairyGlade"). The king catches one of the fairies that
/// fly about and presents it to her; she names it his chosen companion, the fairies line up, two
/// flower podiums rise out of the ground with a magic show, and the glade hands over to the next
/// game state. The glade always starts without a chosen fairy.
class FairyGladeBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(FairyGladeBehavior)

public:
    enum State : int32 { kState_Waiting = 0, kState_Chosen = 1 };
    static constexpr int32 kMaxFairies = 48;
    static constexpr int32 kGameState_AfterGlade = 80;
    static constexpr f32 kExitSeconds = 8.0f;
    static constexpr f32 kPodiumSeconds = 4.0f;
    static constexpr f32 kPodiumRise = 9.6f;
    static constexpr const char* kPodiumLayers[2] = {"FlowerPodiumPF", "FlowerPodiumPFBG"};
    /// Her spawn point's value once the first talk is over.
    static constexpr f32 kIntroHeard = 1.0f;

    explicit FairyGladeBehavior(const Context& context);
    ~FairyGladeBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

    /// The key by her spawn point's value and the slot's chosen fairy.
    void ChooseKey();
    const char* GetKey() const;
    bool IsShowStarted() const { return m_showStarted; }
    /// The slot each fairy was given in the line-up (-1 for a busy one), in the order found.
    int32 GetLineUpCount() const { return m_lineUpCount; }
    int32 GetLineUpSlot(int32 i) const { return (i >= 0 && i < m_lineUpCount) ? m_lineUpSlots[i] : -1; }
    /// How many fairies she called to her during the first talk.
    int32 GetGatheredCount() const { return m_gatheredCount; }
    /// The current offset of podium `i`'s layer.
    const tbVector3& GetPodiumOffset(int32 i) const { return m_podiums[i & 1].offset; }

private:
    struct Podium {
        int32 layer = -1;
        tbVector3 start;
        tbVector3 end;
        tbVector3 offset;
        tbTween tween;
        bool active = false;
    };
    f32 Value() const;
    void SetValue(f32 value);
    void StartShow();
    void UpdatePodiums(f32 dt);
    int32 CollectFairies(FairyFollower** out) const;

    f32 m_hoorayTimer = 0.3f;
    bool m_talked = false;
    char m_keyBuffer[512] = {};
    const char* m_key = nullptr;
    bool m_showStarted = false;
    bool m_attentionCalled = false;
    bool m_attentionRaised = false;
    f32 m_chimeTimer = 0.0f;
    Podium m_podiums[2];
    int32 m_lineUpSlots[kMaxFairies] = {};
    int32 m_lineUpCount = 0;
    int32 m_gatheredCount = 0;
};
