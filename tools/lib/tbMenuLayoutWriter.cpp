#include "tbMenuLayoutWriter.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "ui/tbMenuFormat.h"

namespace {

constexpr uint32 kMenuHeaderSize = tbMenuFormat::kSignedHeaderSize;
constexpr uint32 kPageSize = 48;
constexpr uint32 kItemSize = 280;

void Put32(std::vector<uint8>& out, size_t at, uint32 v) {
    for (int32 i = 0; i < 4; ++i) out[at + i] = uint8(v >> (8 * i));
}
void Put64(std::vector<uint8>& out, size_t at, uint64 v) {
    for (int32 i = 0; i < 8; ++i) out[at + i] = uint8(v >> (8 * i));
}
void PutF(std::vector<uint8>& out, size_t at, f32 v) {
    uint32 bits;
    std::memcpy(&bits, &v, 4);
    Put32(out, at, bits);
}
void PutText(std::vector<uint8>& out, size_t at, const std::string& s) { std::memcpy(&out[at], s.data(), s.size()); }

bool Fits(const std::string& s, size_t field, const char* what, std::string* error) {
    if (s.size() < field) return true;
    *error = std::string(what) + " \"" + s + "\" is longer than " + std::to_string(field - 1) + " bytes";
    return false;
}

/// key=value pairs; a value may be double-quoted to hold blanks.
bool SplitPairs(const std::string& rest, std::vector<std::pair<std::string, std::string>>* pairs, std::string* error) {
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        if (i >= rest.size()) break;
        const size_t eq = rest.find('=', i);
        if (eq == std::string::npos) {
            *error = "expected key=value in \"" + rest.substr(i) + "\"";
            return false;
        }
        std::string key = rest.substr(i, eq - i);
        std::string value;
        i = eq + 1;
        if (i < rest.size() && rest[i] == '"') {
            const size_t close = rest.find('"', i + 1);
            if (close == std::string::npos) {
                *error = "unterminated quote after " + key;
                return false;
            }
            value = rest.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t end = rest.find_first_of(" \t", i);
            value = rest.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? rest.size() : end;
        }
        pairs->emplace_back(key, value);
    }
    return true;
}

bool SetField(tbMenuLayoutWriter::Item* item, const std::string& key, const std::string& value, std::string* error) {
    char* end = nullptr;
    auto u = [&](uint32* out) { *out = uint32(std::strtoul(value.c_str(), &end, 0)); };
    auto i = [&](int32* out) { *out = int32(std::strtol(value.c_str(), &end, 0)); };
    auto f = [&](f32* out) { *out = std::strtof(value.c_str(), &end); };
    if (key == "name")
        item->name = value;
    else if (key == "text")
        item->text = value;
    else if (key == "anim")
        item->animPath = value;
    else if (key == "animName")
        item->animName = value;
    else if (key == "color")
        item->colorName = value;
    else if (key == "up")
        u(&item->up);
    else if (key == "down")
        u(&item->down);
    else if (key == "left")
        u(&item->left);
    else if (key == "right")
        u(&item->right);
    else if (key == "id")
        u(&item->id);
    else if (key == "x")
        f(&item->x);
    else if (key == "y")
        f(&item->y);
    else if (key == "z")
        f(&item->z);
    else if (key == "width")
        f(&item->width);
    else if (key == "height")
        f(&item->height);
    else if (key == "depth")
        f(&item->depth);
    else if (key == "frame")
        i(&item->frameStyle);
    else if (key == "flags")
        u(&item->flags);
    else if (key == "skip")
        u(&item->skip);
    else if (key == "platform")
        u(&item->platform);
    else if (key == "tileData")
        i(&item->frameTileData);
    else if (key == "variant")
        u(&item->variant);
    else if (key == "languageMask")
        u(&item->languageMask);
    else {
        *error = "unknown key \"" + key + "\"";
        return false;
    }
    if (end && (end == value.c_str() || *end)) {
        *error = "bad number \"" + value + "\" for " + key;
        return false;
    }
    return true;
}

}  // namespace

bool tbMenuLayoutWriter::AddPage(const Page& page, std::string* error) {
    if (!Fits(page.name, 32, "page name", error)) return false;
    for (const Item& item : page.items) {
        if (!Fits(item.name, 32, "item name", error) || !Fits(item.text, 64, "text", error) ||
            !Fits(item.animPath, 64, "anim path", error) || !Fits(item.animName, 32, "anim name", error) ||
            !Fits(item.colorName, 8, "colour name", error))
            return false;
    }
    m_pages.push_back(page);
    return true;
}

std::vector<uint8> tbMenuLayoutWriter::Build() const {
    // Header, page table, then each page record followed by its items.
    const size_t tableAt = kMenuHeaderSize;
    size_t size = tableAt + 8 * m_pages.size();
    std::vector<size_t> pageAt;
    for (const Page& page : m_pages) {
        pageAt.push_back(size);
        size += kPageSize + kItemSize * page.items.size();
    }
    std::vector<uint8> out(size, 0);
    Put32(out, 0, 0);
    Put32(out, 4, uint32(m_pages.size()));
    Put64(out, 8, tableAt);
    for (size_t p = 0; p < m_pages.size(); ++p) {
        const Page& page = m_pages[p];
        const size_t at = pageAt[p];
        Put64(out, tableAt + 8 * p, at);
        PutText(out, at, page.name);
        Put32(out, at + 32, uint32(page.items.size()));
        Put64(out, at + 40, kPageSize);
        for (size_t i = 0; i < page.items.size(); ++i) {
            const Item& item = page.items[i];
            const size_t r = at + kPageSize + kItemSize * i;
            PutText(out, r, item.name);
            PutText(out, r + 32, item.text);
            PutText(out, r + 96, item.animPath);
            PutText(out, r + 160, item.animName);
            PutText(out, r + 192, item.colorName);
            Put32(out, r + 200, item.up);
            Put32(out, r + 204, item.down);
            Put32(out, r + 208, item.left);
            Put32(out, r + 212, item.right);
            Put32(out, r + 216, item.id);
            PutF(out, r + 220, item.x);
            PutF(out, r + 224, item.y);
            PutF(out, r + 228, item.z);
            PutF(out, r + 240, item.width);
            PutF(out, r + 244, item.height);
            PutF(out, r + 248, item.depth);
            Put32(out, r + 252, uint32(item.frameStyle));
            Put32(out, r + 256, item.flags);
            Put32(out, r + 260, item.skip);
            Put32(out, r + 264, item.platform);
            Put32(out, r + 268, uint32(item.frameTileData));
            Put32(out, r + 272, item.variant);
            Put32(out, r + 276, item.languageMask);
        }
    }
    tbMenuFormat::kMark.Sign(out.data(), uint32(out.size()));
    return out;
}

bool tbMenuLayoutWriter::ParseText(const std::string& text, tbMenuLayoutWriter* out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int32 number = 0;
    std::vector<Page> pages;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos && line.find('"') > hash) line.resize(hash);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        line = line.substr(start);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.compare(0, 5, "page ") == 0) {
            pages.push_back(Page{line.substr(5), {}});
        } else if (line.compare(0, 5, "item ") == 0) {
            if (pages.empty()) {
                *error = where + "item before any page";
                return false;
            }
            std::vector<std::pair<std::string, std::string>> pairs;
            if (!SplitPairs(line.substr(5), &pairs, error)) {
                *error = where + *error;
                return false;
            }
            Item item;
            for (const auto& kv : pairs) {
                if (!SetField(&item, kv.first, kv.second, error)) {
                    *error = where + *error;
                    return false;
                }
            }
            pages.back().items.push_back(item);
        } else {
            *error = where + "expected \"page <name>\" or \"item key=value ...\"";
            return false;
        }
    }
    for (const Page& page : pages)
        if (!out->AddPage(page, error)) return false;
    return true;
}
