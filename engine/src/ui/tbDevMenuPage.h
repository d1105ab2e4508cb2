#pragma once

#include "core/tbTypes.h"
#include "ui/tbDevMenuLine.h"

/// A folder of the developer menu's tree. With no focused child the cursor is on the page's
/// own line (for the root: nowhere).
class tbDevMenuPage : public tbDevMenuLine {
public:
    static constexpr uint32 kColourRoot = 0xFF00DB00u;
    static constexpr uint32 kColourTop = 0xFFC4A080u;
    static constexpr uint32 kColourDeep = 0xFFA68C64u;
    static constexpr f32 kIndent = 1.0f;
    static constexpr f32 kLineStep = 1.2f;

    /// A root page starts open; any other page starts closed.
    tbDevMenuPage(tbDevMenu* menu, tbDevMenuPage* parent, const char* name, bool root);
    /// Deletes every child line.
    ~tbDevMenuPage() override;

    /// Updates the page's text and every child's.
    void Update(float dt) override;
    /// On its own id the cursor moves to the page's line; on a child's it opens and focuses that child.
    bool MatchesId(int32 id) override;
    bool MatchesName(const char* name) override;
    /// The focused child's focus when open; the page itself when closed or unfocused (the root: null).
    tbDevMenuLine* FindFocus(tbVector3* position, bool active) override;
    /// The page's line at position, its children indented below it when open (hidden when closed);
    /// answers the last line placed.
    tbVector3 Place(const tbVector3& position, bool active, bool highlight) override;
    /// Up and down move the cursor (wrapping at the root), left and back close the page, select and
    /// right open it or pass to the focused child; an open child page is asked first.
    bool Input(int32 code) override;
    bool IsOpen() const override { return m_open; }
    bool HasChildren() const override { return m_childCount > 0; }
    void Collapse() override;

    /// Takes ownership; the first child becomes the focus of an open page.
    void AppendChild(tbDevMenuLine* child);
    /// Opens or closes the page without moving the cursor.
    void SetOpen(bool open) { m_open = open; }
    bool IsRoot() const { return m_root; }
    /// The child the cursor is on or inside; null when it is on the page's own line.
    tbDevMenuLine* GetFocus() const { return m_focus; }
    tbDevMenuLine* GetFirstChild() const { return m_firstChild; }
    tbDevMenuLine* GetLastChild() const { return m_lastChild; }
    int32 GetChildCount() const { return m_childCount; }

private:
    /// From below an open page's cursor lands on its last line; otherwise on its own line.
    void Enter(bool fromEnd) override;
    bool Focus(tbDevMenuLine* line, bool fromEnd);

    tbDevMenuLine* m_firstChild = nullptr;
    tbDevMenuLine* m_lastChild = nullptr;
    int32 m_childCount = 0;
    tbDevMenuLine* m_focus = nullptr;
    bool m_open = false;
    bool m_root;
};
