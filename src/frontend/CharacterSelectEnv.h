#pragma once

#include "core/tbTypes.h"
#include "world/tbEnv.h"

class CharacterSelectPrompt;

/// The hero choice on a game state of its own (demo builds and the developer menu): once the
/// prompt is done it resets the current save slot for the chosen hero and starts that
/// campaign; in the king's demo it starts the chosen stage.
class CharacterSelectEnv : public tbEnv {
public:
    static constexpr int32 kSound_Music = 36;

    CharacterSelectEnv();
    ~CharacterSelectEnv() override;

    void Update(float dt) override;

    CharacterSelectPrompt* GetPrompt() const { return m_pPrompt; }
    bool HasLeft() const { return m_bLeft; }
    /// The state the choice leads to, and the fade-out kind into it.
    static int32 ChooseNextState(const CharacterSelectPrompt& prompt, int32* fadeOut);

private:
    CharacterSelectPrompt* m_pPrompt = nullptr;
    bool m_bLeft = false;
};
