#pragma once

/// One page of the touch tab menu. The tab menu shows the page of the current tab and hides
/// the others; a hidden page keeps its contents and ignores touches.
class TabPage {
public:
    virtual ~TabPage() = default;
    /// Asked before the page is hidden for another tab; false keeps the tab.
    virtual bool CanLeave() { return true; }
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// The language has changed: rewrite the texts; a page that is not current stays hidden.
    virtual void RefreshLanguage(bool isCurrent) = 0;
};
