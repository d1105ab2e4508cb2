#include "tbAnbBundleWriter.h"

#include <lodepng.h>

#include <cstring>
#include <sstream>
#include <unordered_map>

#include "anim/tbAnbFormat.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "data/tbWfLZ.h"
#include "tbSceneWriter.h"

namespace {

constexpr uint32 kBlockHeader = tbAnbFormat::kBlockHeader;

uint32 NameHash(const std::string& name) { return tbHash::HashString(name.c_str()); }

std::vector<uint8> KeyBlock(const std::vector<uint32>& keys) {
    std::vector<uint8> block(kBlockHeader + 4 * keys.size(), 0);
    for (size_t i = 0; i < keys.size(); ++i) tbBytes::WriteU32(&block[kBlockHeader + 4 * i], keys[i]);
    return block;
}

/// Compressed pictures by their pixels. The sample writers build the same pictures over and
/// over (every frame of a plain-coloured sequence, and the tests write their fixture bundles
/// case after case), and compressing is most of what building a bundle costs. The encoder is
/// a pure function of its input, so a hit gives the very bytes a fresh compression would.
class PictureCache {
public:
    /// The stream of `pixels`, compressed now or earlier in this thread.
    const std::vector<uint8>& Compressed(const std::vector<uint32>& pixels) {
        const size_t bytes = pixels.size() * 4;
        const uint32 hash = tbHash::hashlittle(pixels.data(), bytes, uint32(bytes));
        auto range = m_entries.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            const Entry& e = it->second;
            if (e.pixels.size() == pixels.size() && std::memcmp(e.pixels.data(), pixels.data(), bytes) == 0) {
                return e.stream;
            }
        }
        Entry fresh;
        fresh.stream = Compress(pixels);
        // Past the budget a picture is compressed every time: a whole data collection keeps
        // only what its first bundles repeat.
        if (m_kept + bytes + fresh.stream.size() > kBudget) {
            m_uncached = std::move(fresh.stream);
            return m_uncached;
        }
        m_kept += bytes + fresh.stream.size();
        fresh.pixels = pixels;
        return m_entries.emplace(hash, std::move(fresh))->second.stream;
    }

private:
    static constexpr size_t kBudget = size_t(64) << 20;
    struct Entry {
        std::vector<uint32> pixels;
        std::vector<uint8> stream;
    };

    std::vector<uint8> Compress(const std::vector<uint32>& pixels) {
        const uint32 raw = uint32(pixels.size() * 4);
        const size_t worst = tbWfLZ::GetMaxCompressedSize(raw);
        if (m_scratch.size() < worst) m_scratch.resize(worst);
        if (m_work.empty()) m_work.resize(tbWfLZ::kWorkAreaSize);
        const uint32 packed = tbWfLZ::Compress(pixels.data(), raw, m_scratch.data(), m_work.data());
        return std::vector<uint8>(m_scratch.begin(), m_scratch.begin() + packed);
    }

    std::unordered_multimap<uint32, Entry> m_entries;
    size_t m_kept = 0;
    std::vector<uint8> m_uncached;
    // The encoder's work area and its worst-case output, kept: allocating and zero-filling both
    // for every picture cost more than compressing it (under the address sanitizer each is an mmap).
    std::vector<uint8> m_work;
    std::vector<uint8> m_scratch;
};

/// A named node list (type 9) with its key block; the data goes in now, before the pictures.
int AddNamedList(tbSceneWriter& writer, const std::vector<tbAnbBundleWriter::Node>& nodes) {
    const int list = writer.AddNode(9, 8);
    std::vector<uint32> keys;
    for (const tbAnbBundleWriter::Node& n : nodes) {
        keys.push_back(NameHash(n.name));
        int node = -1;
        switch (n.kind) {
            case tbAnbBundleWriter::Node::kBool:
                node = writer.AddNode(4, 8);
                writer.SetU32(node, 16, n.flag ? 1u : 0u);
                break;
            case tbAnbBundleWriter::Node::kPoint:
                node = writer.AddNode(5, 16);
                writer.SetF32(node, 16, n.x);
                writer.SetF32(node, 20, n.y);
                break;
            case tbAnbBundleWriter::Node::kPointValue:
                node = writer.AddNode(6, 16);
                writer.SetF32(node, 16, n.x);
                writer.SetF32(node, 20, n.y);
                writer.SetF32(node, 28, n.value);
                break;
            case tbAnbBundleWriter::Node::kRect:
                node = writer.AddNode(7, 32);
                writer.SetF32(node, 16, n.x);
                writer.SetF32(node, 20, n.y);
                writer.SetF32(node, 28, n.extentX);
                writer.SetF32(node, 32, n.extentY);
                writer.SetF32(node, 36, n.angle);
                break;
            case tbAnbBundleWriter::Node::kString: {
                // The text's length without its ending 0 byte, and the bytes with it.
                node = writer.AddNode(8, 16);
                writer.SetU32(node, 16, uint32(n.text.size()));
                std::vector<uint8> bytes(n.text.begin(), n.text.end());
                bytes.push_back(0);
                writer.PointToData(node, 24, writer.AddData(bytes));
                break;
            }
        }
        writer.AddChild(list, node);
    }
    writer.PointToData(list, 16, writer.AddData(KeyBlock(keys)));
    return list;
}

}  // namespace

tbAnbBundleWriter::Node tbAnbBundleWriter::Node::Bool(const std::string& name, bool value) {
    Node n;
    n.name = name;
    n.kind = kBool;
    n.flag = value;
    return n;
}

tbAnbBundleWriter::Node tbAnbBundleWriter::Node::Point(const std::string& name, f32 x, f32 y) {
    Node n;
    n.name = name;
    n.kind = kPoint;
    n.x = x;
    n.y = y;
    return n;
}

tbAnbBundleWriter::Node tbAnbBundleWriter::Node::PointValue(const std::string& name, f32 x, f32 y, f32 value) {
    Node n = Point(name, x, y);
    n.kind = kPointValue;
    n.value = value;
    return n;
}

tbAnbBundleWriter::Node tbAnbBundleWriter::Node::String(const std::string& name, const std::string& text) {
    Node n;
    n.name = name;
    n.kind = kString;
    n.text = text;
    return n;
}

tbAnbBundleWriter::Node tbAnbBundleWriter::Node::Rect(const std::string& name, f32 x, f32 y, f32 extentX, f32 extentY,
                                                      f32 angle) {
    Node n = Point(name, x, y);
    n.kind = kRect;
    n.extentX = extentX;
    n.extentY = extentY;
    n.angle = angle;
    return n;
}

int32 tbAnbBundleWriter::AddFrame(const Picture& picture, f32 left, f32 top) {
    const Quad whole = {left, top, 0, 0, (uint16)picture.width, (uint16)picture.height};
    return AddFrame(picture, {whole}, left, left + picture.width, top, top + picture.height);
}

int32 tbAnbBundleWriter::AddFrame(const Picture& picture, const std::vector<Quad>& quads, f32 left, f32 right, f32 top,
                                  f32 bottom) {
    m_frames.push_back({picture, quads, left, right, top, bottom, {}});
    return int32(m_frames.size() - 1);
}

void tbAnbBundleWriter::AddFrameNode(int32 frame, const Node& node) { m_frames[size_t(frame)].nodes.push_back(node); }

bool tbAnbBundleWriter::HasSequence(const std::string& name) const {
    for (const Sequence& sequence : m_sequences) {
        if (sequence.name == name) return true;
    }
    return false;
}

int32 tbAnbBundleWriter::AddSequence(const std::string& name) {
    m_sequences.push_back({name, {}, {}});
    return int32(m_sequences.size() - 1);
}

int32 tbAnbBundleWriter::AddSequenceFrame(int32 sequence, int32 frame, f32 duration) {
    std::vector<Entry>& entries = m_sequences[size_t(sequence)].entries;
    entries.push_back({frame, duration, {}});
    return int32(entries.size() - 1);
}

void tbAnbBundleWriter::AddEntryNode(int32 sequence, int32 entry, const Node& node) {
    m_sequences[size_t(sequence)].entries[size_t(entry)].nodes.push_back(node);
}

void tbAnbBundleWriter::AddSequenceNode(int32 sequence, const Node& node) {
    m_sequences[size_t(sequence)].nodes.push_back(node);
}

void tbAnbBundleWriter::AddBundleNode(const Node& node) { m_bundleNodes.push_back(node); }

std::vector<tbAnbBundleWriter::Frame> tbAnbBundleWriter::PackFrames(const std::vector<Frame>& frames) {
    // Shelves left to right, a clear pixel between pictures so filtering never reaches a neighbour.
    constexpr int32 kGap = 1;
    int32 width = 256;
    for (const Frame& f : frames) width = f.picture.width + kGap > width ? f.picture.width + kGap : width;
    std::vector<int32> px(frames.size()), py(frames.size());
    int32 x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Picture& p = frames[i].picture;
        if (x + p.width > width) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        px[i] = x;
        py[i] = y;
        x += p.width + kGap;
        shelf = p.height > shelf ? p.height : shelf;
    }
    Picture atlas = SolidPicture(width, y + shelf > 0 ? y + shelf : 1, 0u);
    std::vector<Frame> packed = frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        Paste(frames[i].picture, px[i], py[i], &atlas);
        for (Quad& q : packed[i].quads) {
            q.tx = uint16(q.tx + px[i]);
            q.ty = uint16(q.ty + py[i]);
        }
        // Later frames draw from frame 0's texture; their own picture is never decoded.
        packed[i].picture = SolidPicture(1, 1, 0u);
    }
    if (!packed.empty()) packed[0].picture = atlas;
    return packed;
}

namespace {

using A = tbAnbFormat;

/// The body sizes of the bundle's node types, past the common node header.
constexpr uint32 kBundleBody = 24, kSequenceBody = 8, kEntryBody = 8, kFrameBody = 16, kImageBody = 24,
                 kQuadListBody = 16;

std::vector<uint8> QuadBlock(const std::vector<tbAnbBundleWriter::Quad>& quads) {
    std::vector<uint8> block(kBlockHeader + A::kQuadSize * quads.size(), 0);
    for (size_t q = 0; q < quads.size(); ++q) {
        uint8* at = &block[kBlockHeader + A::kQuadSize * q];
        uint32 bits;
        memcpy(&bits, &quads[q].x, 4);
        tbBytes::WriteU32(at + A::kQuadXField, bits);
        memcpy(&bits, &quads[q].y, 4);
        tbBytes::WriteU32(at + A::kQuadYField, bits);
        tbBytes::WriteU16(at + A::kQuadTexXField, quads[q].tx);
        tbBytes::WriteU16(at + A::kQuadTexYField, quads[q].ty);
        tbBytes::WriteU16(at + A::kQuadWidthField, quads[q].w);
        tbBytes::WriteU16(at + A::kQuadHeightField, quads[q].h);
    }
    return block;
}

}  // namespace

void tbAnbBundleWriter::WriteSequences(tbSceneWriter& writer, int bundle) const {
    std::vector<uint32> sequenceKeys;
    for (const Sequence& s : m_sequences) {
        sequenceKeys.push_back(NameHash(s.name));
        const int sequence = writer.AddNode(A::kSequenceNodeType, kSequenceBody);
        writer.SetU32(sequence, A::kSequenceHashField, NameHash(s.name));
        writer.SetU32(sequence, A::kSequenceFrameCountField, uint32(s.entries.size()));
        writer.AddChild(bundle, sequence);
        for (const Entry& e : s.entries) {
            const int entry = writer.AddNode(A::kEntryNodeType, kEntryBody);
            writer.SetU32(entry, A::kEntryFrameField, uint32(e.frame));
            writer.SetF32(entry, A::kEntryDurationField, e.duration);
            if (!e.nodes.empty()) writer.AddChild(entry, AddNamedList(writer, e.nodes));
            writer.AddChild(sequence, entry);
        }
        if (!s.nodes.empty()) writer.AddChild(sequence, AddNamedList(writer, s.nodes));
    }
    writer.PointToData(bundle, A::kSequenceKeysField, writer.AddData(KeyBlock(sequenceKeys)));
}

int tbAnbBundleWriter::WriteFrame(tbSceneWriter& writer, int bundle, const Frame& f) {
    const int frame = writer.AddNode(A::kFrameNodeType, kFrameBody);
    writer.SetF32(frame, A::kFrameLeftField, f.left);
    writer.SetF32(frame, A::kFrameRightField, f.right);
    writer.SetF32(frame, A::kFrameTopField, f.top);
    writer.SetF32(frame, A::kFrameBottomField, f.bottom);
    const int image = writer.AddNode(A::kImageNodeType, kImageBody);
    writer.SetU32(image, A::kImageWidthField, uint32(f.picture.width));
    writer.SetU32(image, A::kImageHeightField, uint32(f.picture.height));
    const int quadList = writer.AddNode(A::kQuadListNodeType, kQuadListBody);
    writer.SetU32(quadList, A::kQuadCountField, uint32(f.quads.size()));
    writer.PointToData(quadList, A::kQuadsField, writer.AddData(QuadBlock(f.quads)));
    writer.AddChild(frame, image);
    writer.AddChild(frame, quadList);
    if (!f.nodes.empty()) writer.AddChild(frame, AddNamedList(writer, f.nodes));
    writer.AddChild(bundle, frame);
    return image;
}

std::vector<uint8> tbAnbBundleWriter::Build() const {
    const std::vector<Frame> packedFrames = m_packedTexture ? PackFrames(m_frames) : std::vector<Frame>();
    const std::vector<Frame>& frames = m_packedTexture ? packedFrames : m_frames;
    tbSceneWriter writer;
    const int top = writer.AddNode(0, 0);
    const int bundle = writer.AddNode(A::kBundleNodeType, kBundleBody);
    writer.AddChild(top, bundle);
    writer.SetU32(bundle, A::kSequenceCountField, uint32(m_sequences.size()));
    writer.SetU32(bundle, A::kFrameCountField, uint32(frames.size()));
    writer.SetU32(bundle, A::kSingleTextureField, (m_singleTexture || m_packedTexture) ? 1u : 0u);
    writer.SetU32(bundle, A::kDefaultPaletteField, uint32(m_defaultPalette));
    WriteSequences(writer, bundle);

    std::vector<int> images;
    for (const Frame& f : frames) images.push_back(WriteFrame(writer, bundle, f));
    if (!m_bundleNodes.empty()) writer.AddChild(bundle, AddNamedList(writer, m_bundleNodes));

    // The pictures: everything before frame 0's is metadata.
    static thread_local PictureCache s_pictures;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::vector<uint8>& stream = s_pictures.Compressed(frames[i].picture.pixels);
        const uint32 packed = uint32(stream.size());
        std::vector<uint8> block(kBlockHeader + packed, 0);
        memcpy(&block[kBlockHeader], stream.data(), packed);
        tbBytes::WriteU32(&block[0], packed);
        writer.SetU32(images[i], A::kImagePackedSizeField, packed);
        writer.PointToData(images[i], A::kFrameDataField, writer.AddData(block));
    }
    return writer.Build();
}

tbAnbBundleWriter::Picture tbAnbBundleWriter::DiscPicture(int32 size, uint32 colour) {
    Picture p = SolidPicture(size, size, 0);
    const f32 r = size * 0.5f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const f32 dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return p;
}

tbAnbBundleWriter::Picture tbAnbBundleWriter::ShapePicture(int32 width, int32 height, uint32 colour,
                                                           const std::function<bool(int32, int32)>& inside) {
    Picture p = SolidPicture(width, height, 0);
    for (int32 y = 0; y < height; ++y) {
        for (int32 x = 0; x < width; ++x) {
            if (inside(x, y)) p.pixels[size_t(y * width + x)] = colour;
        }
    }
    return p;
}

void tbAnbBundleWriter::Paste(const Picture& piece, int32 left, int32 top, Picture* onto) {
    for (int32 y = 0; y < piece.height; ++y) {
        for (int32 x = 0; x < piece.width; ++x)
            onto->pixels[size_t(top + y) * size_t(onto->width) + size_t(left + x)] =
                piece.pixels[size_t(y * piece.width + x)];
    }
}

tbAnbBundleWriter::Picture tbAnbBundleWriter::SolidPicture(int32 width, int32 height, uint32 colour) {
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(width) * size_t(height), colour);
    return p;
}

bool tbAnbBundleWriter::LoadPng(const std::string& path, Picture* out, std::string* error) {
    std::vector<unsigned char> rgba;
    unsigned width = 0, height = 0;
    const unsigned result = lodepng::decode(rgba, width, height, path);
    if (result != 0) {
        *error = path + ": " + lodepng_error_text(result);
        return false;
    }
    out->width = int32(width);
    out->height = int32(height);
    out->pixels.resize(size_t(width) * height);
    memcpy(out->pixels.data(), rgba.data(), rgba.size());
    return true;
}

namespace {

/// A node statement's kind and values after its name; false with `why` set when they do not read.
bool ReadNodeValues(std::istringstream& words, const std::string& kind, const std::string& name,
                    tbAnbBundleWriter::Node* node, std::string* why) {
    using Node = tbAnbBundleWriter::Node;
    f32 a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    if (kind == "point" && words >> a >> b) {
        *node = Node::Point(name, a, b);
    } else if (kind == "value" && words >> a >> b >> c) {
        *node = Node::PointValue(name, a, b, c);
    } else if (kind == "rect" && words >> a >> b >> c >> d) {
        f32 angle = 0.0f;
        std::string turn;
        if (words >> turn) {
            std::istringstream number(turn);
            char rest = 0;
            if (!(number >> angle) || number >> rest) {
                *why = "rect angle is not a number: " + turn;
                return false;
            }
        }
        *node = Node::Rect(name, a, b, c, d, angle);
    } else if (kind == "bool" && words >> a) {
        *node = Node::Bool(name, a != 0.0f);
    } else {
        *why = "unknown node kind or missing values: " + kind;
        return false;
    }
    return true;
}

}  // namespace

bool tbAnbBundleWriter::ReadNodeStatement(std::istringstream& words, const DescriptionPlace& at, std::string* why) {
    std::string on, kind, name;
    if (!(words >> on >> kind >> name)) {
        *why = "node needs <on> <kind> <name>";
        return false;
    }
    Node node;
    if (!ReadNodeValues(words, kind, name, &node, why)) return false;
    if (on == "bundle") {
        AddBundleNode(node);
    } else if (on == "sequence" && at.sequence >= 0) {
        AddSequenceNode(at.sequence, node);
    } else if (on == "entry" && at.entry >= 0) {
        AddEntryNode(at.sequence, at.entry, node);
    } else if (on == "frame" && at.frame >= 0) {
        AddFrameNode(at.frame, node);
    } else {
        *why = "node on " + on + " has nothing to attach to";
        return false;
    }
    return true;
}

bool tbAnbBundleWriter::ReadStatement(const std::string& verb, std::istringstream& words, const std::string& folder,
                                      DescriptionPlace* at, std::string* why) {
    auto fail = [why](const std::string& what) {
        *why = what;
        return false;
    };
    if (verb == "frame") {
        std::string png;
        f32 left = 0.0f, top = 0.0f;
        if (!(words >> png >> left >> top)) return fail("frame needs <png> <left> <top>");
        Picture picture;
        const std::string path = png[0] == '/' || folder.empty() ? png : folder + "/" + png;
        if (!LoadPng(path, &picture, why)) return false;
        at->frame = AddFrame(picture, left, top);
    } else if (verb == "single") {
        SetSingleTexture(true);
    } else if (verb == "palette") {
        int32 index = 0;
        if (!(words >> index)) return fail("palette needs an index");
        SetDefaultPalette(index);
    } else if (verb == "sequence") {
        std::string name;
        if (!(words >> name)) return fail("sequence needs a name");
        at->sequence = AddSequence(name);
        at->entry = -1;
    } else if (verb == "show") {
        int32 shown = 0;
        f32 seconds = 0.0f;
        if (at->sequence < 0) return fail("show before any sequence");
        if (!(words >> shown >> seconds)) return fail("show needs <frame> <seconds>");
        if (shown < 0 || shown >= int32(m_frames.size())) return fail("show names a frame not yet added");
        at->entry = AddSequenceFrame(at->sequence, shown, seconds);
    } else if (verb == "node") {
        return ReadNodeStatement(words, *at, why);
    } else {
        return fail("unknown statement " + verb);
    }
    return true;
}

bool tbAnbBundleWriter::ReadDescription(const std::string& text, const std::string& folder, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int32 lineNumber = 0;
    DescriptionPlace at;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        std::string why;
        if (!ReadStatement(verb, words, folder, &at, &why)) return fail(why);
        std::string extra;
        if (words >> extra) return fail("unexpected " + extra);
    }
    return true;
}
