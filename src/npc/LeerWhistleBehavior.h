#pragma once

#include "core/tbTypes.h"
#include "npc/MusicianBehavior.h"

class Player;

/// The whistler ("leerWhistle"): whistles back at the first hero when he whistles; one in nine
/// is a leerer, who whistles at a hero who turns his back and leers until the hero has faced
/// him a second or ten seconds have passed, and then never again.
class LeerWhistleBehavior : public MusicianBehavior {
public:
    static constexpr int32 kLeerChance = 9;
    static constexpr f32 kKeepTargetRange = 9.6f;
    static constexpr f32 kNearest = 1.6f, kFarthest = 17.6f;
    static constexpr f32 kLeerCheck = 0.2f;
    static constexpr f32 kFacedLeerEnd = 1.0f, kLongestLeer = 10.0f;
    static constexpr f32 kWhistleCooldown = 4.0f;
    static constexpr f32 kNoteGap = 1.0f / 6.0f;
    static constexpr int32 kWhistleSound = 456;

    explicit LeerWhistleBehavior(const Context& context);

    void Update(float dt) override;

    bool WillLeer() const { return m_willLeer != 0; }
    void SetWillLeer(bool on) { m_willLeer = on ? 1 : 0; }
    f32 GetLeerTime() const { return m_leerTime; }
    int32 GetTargetPlayer() const { return m_targetPlayer; }

private:
    Player* ChoosePlayer();

    f32 m_leerTime = 0.0f;
    f32 m_whistleCooldown = 0.0f;
    uint8 m_willLeer = 0;
    int32 m_targetPlayer = -1;
};
