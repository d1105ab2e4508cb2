#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class Player;

/// The objects a fighter's battle items make (companions, the laser cube, the propeller pack,
/// the orb, the card, the anvil): each acts for the fighter it was made for, strikes that
/// fighter's opponents with its owner's hits, and leaves when it is sent its end state or its
/// time is up.
class BattleItemObject : public tbActor {
public:
    /// No end state: only the owner's reset or the object's own time removes it.
    static constexpr int32 kNoEndState = -1;
    /// A fighter it struck cannot be struck by it again this soon.
    static constexpr f32 kStrikeRepeat = 0.75f;

    BattleItemObject(tbEnv* env, tbActor* owner, const tbVector3& position, int32 endState);

    /// A state the fighter sends; the object's end state makes it leave.
    void SendState(int32 state);
    int32 GetSentState() const { return m_sentState; }
    int32 GetEndState() const { return m_endState; }
    tbActor* GetOwner() const { return m_owner.Get(); }
    /// The seconds it has been in play.
    f32 GetAge() const { return m_age; }

    void Update(float dt) override;

    /// One of the owner's hits on every opponent within `radius` of `centre` that it did not
    /// strike a moment ago, pushed away from the centre (its y `lift`); how many it struck.
    int32 StrikeOpponents(const tbVector3& centre, f32 radius, f32 damage, f32 force, f32 lift);
    /// The nearest opponent of the owner on the screen (null when there is none).
    Player* FindNearestOpponent(const tbVector3& from) const;
    /// Whether a fighter is one of the owner's opponents: another active, living fighter of
    /// another team.
    bool IsOpponent(const Player* fighter) const;

protected:
    /// The step of the object's own behaviour, after its age moved on.
    virtual void UpdateItem(f32 dt) { (void)dt; }
    /// Ends it as its end state does (or removes it without one).
    void Finish();

private:
    tbActorRef m_owner;
    int32 m_endState;
    int32 m_sentState = -1;
    f32 m_age = 0.0f;
    f32 m_struckTime[8] = {};
};
