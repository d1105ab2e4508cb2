#pragma once

/// The fish king of the versus pond stage as the pond king's spit sees him: the live one, or
/// none, and whether a versus spit has landed on a fighter. The stage's king himself (entity
/// type 427) belongs to the versus pond stage; until it stands there is none.
class VevavuzuZovaBattle {
public:
    static VevavuzuZovaBattle* s_instance;

    void SetLanded(bool landed) { m_landed = landed; }
    bool HasLanded() const { return m_landed; }

private:
    bool m_landed = false;
};
