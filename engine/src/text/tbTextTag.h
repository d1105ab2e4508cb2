#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class tbRenderObjectFont;
class tbRenderPass;

/// One entry of a tag's attribute table; tables end with an index of -1.
struct tbTextTagAttribute {
    const char* name;
    int32 index;
};

/// An inline text tag such as <f c=FF8800>...</f>: parsed by the text formatter, applied by
/// the font render object while it builds the glyphs. The base does nothing.
class tbTextTag {
public:
    enum Type : uint32 {
        kType_Generic = 0,
        kType_Color = 1,
        kType_Shake = 2,
        kType_Wave = 3,  ///< also the alternating bounce
        kType_Break = 6,
        kType_Game = 7,  ///< the game's own tags start here
    };
    static constexpr int32 kMaxAttributeName = 32;

    /// A tag of type with no attributes, not yet in any list.
    explicit tbTextTag(uint32 type = kType_Generic);
    virtual ~tbTextTag();
    tbTextTag(const tbTextTag&) = delete;
    tbTextTag& operator=(const tbTextTag&) = delete;

    /// value is not terminated: valueLength bytes.
    virtual void SetAttribute(int32 index, const char* value, int32 valueLength);
    /// Its attributes have all been set (called right after Begin).
    virtual void OnParsed();
    /// The layout that parsed the tag starts; context is the text being laid out (may be null).
    virtual void Begin(tbRenderObjectFont* context);
    /// The step of the coming glyph build.
    virtual void SetTime(f32 dt);
    /// The glyph build reached the opening tag: set the effect on renderObject for the glyphs after it.
    virtual void Apply(tbRenderObjectFont* renderObject, int32 characterIndex, int32 line);
    /// The glyph build reached the closing tag: undo what Apply set.
    virtual void Restore(tbRenderObjectFont* renderObject, int32 characterIndex);
    /// The text that holds the tag was hidden. A tag that draws something of its own beside the
    /// text's glyphs hides it here; the text's next build shows it again.
    virtual void OnTextHidden();
    /// Room the tag takes in a line (icons); engine tags take none.
    virtual f32 GetAdvance() const;

    /// The attribute the written name selects: the first entry that begins with it.
    int32 FindAttribute(const char* name, int32 nameLength) const;

    uint32 m_type;
    const char* m_openPosition = nullptr;   ///< its "<" in the text
    const char* m_closePosition = nullptr;  ///< its closing tag's "<"; null while open
    int32 m_closeLength = 0;                ///< characters of the closing tag
    int32 m_registryIndex = -1;
    int32 m_openLength = 0;  ///< characters of the opening tag
    f32 m_timeStep = 0.0f;
    tbListNode m_openNode;
    tbListNode m_closedNode;
    const tbTextTagAttribute* m_attributes = nullptr;
};

/// Makes the tags of one registry entry.
class tbTextTagFactory {
public:
    virtual ~tbTextTagFactory() = default;
    /// The two trailing arguments are always 0.
    virtual tbTextTag* Create(tbRenderPass* owner, int32 unused0, int32 unused1) = 0;
};

/// The factory of a tag class that needs nothing but its default constructor.
template <typename Tag>
class tbTextTagFactoryOf : public tbTextTagFactory {
public:
    tbTextTag* Create(tbRenderPass*, int32, int32) override { return new Tag(); }
};

/// A registry entry: tags are written with the entry's name (or a prefix of it).
struct tbTextTagRegistryEntry {
    tbTextTagFactory* factory;
    const char* name;
};
