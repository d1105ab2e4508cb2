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

    tbDevMenuPage(tbDevMenu* menu, tbDevMenuPage* parent, const char* name, bool root);
    ~tbDevMenuPage() override;

    void Update(float dt) override;
    bool MatchesId(int32 id) override;
    bool MatchesName(const char* name) override;
    tbDevMenuLine* FindFocus(tbVector3* position, bool active) override;
    tbVector3 Place(const tbVector3& position, bool active, bool highlight) override;
    bool Input(int32 code) override;
    bool IsOpen() const override { return m_open; }
    bool HasChildren() const override { return m_childCount > 0; }
    void Collapse() override;

    /// Takes ownership; the first child becomes the focus of an open page.
    void AppendChild(tbDevMenuLine* child);
    void SetOpen(bool open) { m_open = open; }
    bool IsRoot() const { return m_root; }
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
