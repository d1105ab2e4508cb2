#pragma once

#include "core/tbTypes.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbEnv.h"

class CardDeckManager;
class CardGameManager;
class CardMatchRunner;
class tbComponent;
struct CardMatchParams;

/// The screen of the card game's own states: the numbered matches, the card challenges, the
/// deck editor screens and the developer's match runner. It builds the state's content, owns
/// it as a component and deletes it when the state ends.
class CardGameEnv : public tbEnv, public tbStateListener {
public:
    /// The first numbered match state; state 384 + n plays battle n.
    static constexpr int32 kFirstNumberedMatch = 385;
    static constexpr int32 kLastNumberedMatch = 448;
    static constexpr int32 kModeNumberedMatch = -1;

    explicit CardGameEnv(int32 stateId);
    ~CardGameEnv() override;

    void Update(float dt) override;

    /// The next match in place of a finished one or of the developer runner: the old component
    /// is kept until the next update, since the caller is running inside it.
    void ReplaceManager(tbComponent* old, const CardMatchParams& params);

    /// The params a state's match is played with: the battle of a numbered state or challenge.
    static CardMatchParams ParamsForState(int32 stateId);
    /// The screen for a card game state, or null for any other state.
    static tbEnv* CreateForState(int32 stateId);

    int32 GetMode() const { return m_mode; }
    CardGameManager* GetManager() const { return m_manager; }
    CardDeckManager* GetDeckEditor() const { return m_deckEditor; }
    CardMatchRunner* GetRunner() const { return m_runner; }
    tbComponent* GetPendingDelete() const { return m_pendingDelete; }

private:
    tbStateComponent m_state;
    int32 m_mode = 1;
    tbComponent* m_pendingDelete = nullptr;
    CardMatchRunner* m_runner = nullptr;
    CardGameManager* m_manager = nullptr;
    CardDeckManager* m_deckEditor = nullptr;
};
