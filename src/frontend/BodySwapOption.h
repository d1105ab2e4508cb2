#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class BodySwapEnv;
class BodySwapRow;
class TiledRectAnim;
class tbAnimComponent;
class tbStringTable;
class tbTextComponent;

/// One choice on a row of the body-swap screen: a body or pronoun symbol, or the text of one of
/// the rows that act on every character. Its symbol shows whether it is the current setting.
class BodySwapOption : public tbActor {
public:
    enum Type : int32 {
        kType_MaleBody = 0,
        kType_FemaleBody = 1,
        kType_MalePronouns = 2,
        kType_FemalePronouns = 3,
        kType_NeutralPronouns = 4,
        kType_Random = 5,
        kType_Default = 6,
        kType_Opposite = 7,
    };
    static constexpr const char* kSymbolBundle = "menus/genderSymbols.anb";
    static constexpr uint32 kHighlightTint = 0xFFFCC038u;

    BodySwapOption(BodySwapEnv* owner, BodySwapRow* row, const tbStringTable& strings, int32 type);
    ~BodySwapOption() override = default;

    void Update(float dt) override;

    int32 GetType() const { return m_type; }
    /// The frame of an entry row's or the "all" row's symbol: 1 while it is the setting.
    bool IsCurrentSetting() const;
    void SetHighlighted(bool shown);
    bool IsHighlighted() const;
    tbAnimComponent* GetSymbol() const { return m_pSymbol; }
    tbTextComponent* GetText() const { return m_pText; }
    /// The column the option stands in and its x from the row.
    static int32 ColumnOf(int32 type) { return type <= kType_NeutralPronouns ? type : 0; }
    static f32 OffsetXOf(int32 type, bool english);

private:
    int32 m_type;
    BodySwapRow* m_pRow;
    TiledRectAnim* m_pFrame = nullptr;
    TiledRectAnim* m_pHighlight = nullptr;
    tbTextComponent* m_pText = nullptr;
    tbAnimComponent* m_pSymbol = nullptr;
};
