#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "text/tbTextComponent.h"

class tbDevMenu;
class tbDevMenuPage;

/// Tree input codes of the developer menu.
enum tbDevMenuInput : int32 {
    kDevMenuInput_Right = 1,
    kDevMenuInput_Up = 2,
    kDevMenuInput_Left = 3,
    kDevMenuInput_Down = 4,
    kDevMenuInput_Select = 5,
    kDevMenuInput_Back = 6,
    kDevMenuInput_Pin = 7,
};

/// One line of the developer menu's tree: a page or a state entry, with its text and its
/// place among its siblings.
class tbDevMenuLine : public tbComponent {
public:
    static constexpr const char* kFont = "fonts/04b_03_10.fnt";
    static constexpr uint32 kColourHighlight = 0xFF00FFFFu;

    /// Takes the next line id and makes the line's untranslated text in the HUD pass.
    tbDevMenuLine(tbDevMenu* menu, tbDevMenuPage* parent, const char* name);
    ~tbDevMenuLine() override;

    /// Updates the line's text.
    void Update(float dt) override;
    /// True when this line or one below it has the id; pages on the way open and focus it.
    virtual bool MatchesId(int32 id) = 0;
    /// True when a state entry in this subtree has that display name; pages on the way open and focus it.
    virtual bool MatchesName(const char* name) = 0;
    /// The line under the cursor in this subtree and its position (laid out as Place would).
    virtual tbDevMenuLine* FindFocus(tbVector3* position, bool active) = 0;
    /// Positions and colours this line and its subtree; answers the position of the next line.
    virtual tbVector3 Place(const tbVector3& position, bool active, bool highlight) = 0;
    /// True when consumed; false passes it on to the parent.
    virtual bool Input(int32 code) = 0;
    /// True for a page showing its children.
    virtual bool IsOpen() const { return false; }
    virtual bool HasChildren() const { return false; }
    /// Closes this line and every page below it, dropping their focus.
    virtual void Collapse() {}
    /// The cursor arrives on this line from above or, with fromEnd, from below.
    virtual void Enter(bool fromEnd) { (void)fromEnd; }

    int32 GetId() const { return m_id; }
    const char* GetName() const { return m_text.GetText(); }
    /// The page the line is on (null for the root), and its neighbours there (null at either end).
    tbDevMenuPage* GetParent() const { return m_parent; }
    tbDevMenuLine* GetPrevious() const { return m_previous; }
    tbDevMenuLine* GetNext() const { return m_next; }
    const tbVector3& GetPosition() const { return m_position; }
    uint32 GetColour() const { return m_text.GetColor(); }
    /// False while a closed page above hides the line.
    bool IsActive() const { return m_active; }
    tbTextComponent& GetText() { return m_text; }

protected:
    friend class tbDevMenuPage;
    void Show(const tbVector3& position, bool active, uint32 colour);

    tbTextComponent m_text;
    tbVector3 m_position;
    int32 m_id;
    tbDevMenu* m_menu;
    tbDevMenuPage* m_parent;
    tbDevMenuLine* m_previous = nullptr;
    tbDevMenuLine* m_next = nullptr;
    bool m_active = true;
};
