#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

/// The objects a fighter's battle items make (companions, the laser cube, the propeller pack,
/// the orb, the card, the anvil): each sits where it was made for the fighter it serves and
/// leaves when it is sent its end state. No rule says what any of them does beyond that, so none
/// acts or does damage of its own; each says once in the log what it leaves out.
class BattleItemObject : public tbActor {
public:
    /// No end state: only the owner's reset removes the object.
    static constexpr int32 kNoEndState = -1;

    BattleItemObject(tbEnv* env, tbActor* owner, const tbVector3& position, int32 endState);

    /// A state the fighter sends; the object's end state makes it leave.
    void SendState(int32 state);
    int32 GetSentState() const { return m_sentState; }
    int32 GetEndState() const { return m_endState; }
    tbActor* GetOwner() const { return m_owner.Get(); }

protected:
    /// The once-only line naming what the object leaves out.
    static void LogLeastForm(bool& told, const char* name, const char* missing);

private:
    tbActorRef m_owner;
    int32 m_endState;
    int32 m_sentState = -1;
};
