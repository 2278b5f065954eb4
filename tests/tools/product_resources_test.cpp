// The product's own resource files, as the build compiled them: French twins complete,
// texts within the limits of their readers, translations that take the same arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "kernel/kresourcedir.h"
#include "tooltest.h"

namespace {

namespace fs = std::filesystem;

using Records = std::map<std::pair<uint16_t, uint16_t>, std::string>;

Records Load(const std::string& path) {
    Records out;
    FILE* f = fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    if (f == nullptr) {
        return out;
    }
    std::vector<KResEntry> entries;
    uint64_t size = 0;
    EXPECT_EQ(ReadResourceEntries(f, entries, size), kResDirOk) << path;
    fclose(f);
    const std::string bytes = tooltest::ReadFile(path);
    for (const auto& e : entries) {
        EXPECT_TRUE(ResourceEntryInFile(e, size)) << path;
        EXPECT_TRUE(
            out.emplace(std::make_pair(e.type, e.id), bytes.substr(e.offset, e.size)).second)
            << path << ": (" << e.type << ", " << e.id << ") twice";
    }
    return out;
}

// The English files (names ending in 'e') with their French twins ('f').
std::vector<std::pair<std::string, std::string>> Twins() {
    std::vector<std::pair<std::string, std::string>> twins;
    for (const auto& entry : fs::directory_iterator(TAX_RESOURCE_DIR)) {
        const std::string p = entry.path().string();
        // The build's own files share the folder: resource files are known by their magic.
        if (entry.is_regular_file() && !p.empty() && p.back() == 'e' &&
            tooltest::ReadFile(p).substr(0, 6) == "QZMRES") {
            twins.emplace_back(p, p.substr(0, p.size() - 1) + "f");
        }
    }
    return twins;
}

// The printf conversions of a text, in order ("%s", "%d", "%-5lu" -> "s d lu").
std::string Conversions(const std::string& text) {
    auto in = [](char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        size_t j = i + 1;
        while (j < text.size() && in(text[j], "-+ #0"))
            ++j;
        while (j < text.size() && in(text[j], "0123456789*"))
            ++j;
        if (j < text.size() && text[j] == '.') {
            ++j;
            while (j < text.size() && in(text[j], "0123456789*"))
                ++j;
        }
        std::string length;
        for (const char* l : {"hh", "ll", "h", "l", "L", "z", "j", "t"}) {
            if (text.compare(j, std::strlen(l), l) == 0) {
                length = l;
                break;
            }
        }
        j += length.size();
        if (j < text.size() &&
            (std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '%')) {
            out += length + text[j] + " ";
            i = j;
        }
    }
    return out;
}

bool IsLoadedAsText(uint16_t type) {
    return type == 200 || type == 900 || type == 1100 || type == 1400 || type == 1500 ||
           type == 1800 || (type >= 30011 && type <= 30019);
}

// The report templates of the transmission report window: read whole, not as one text, so
// their formats are separated by NUL bytes and their length has no text limit.
bool IsReportTemplate(const std::pair<uint16_t, uint16_t>& key) {
    return key.first == 30017 && key.second <= 5;
}

TEST(tools_ProductResources, EveryEnglishFileHasACompleteFrenchTwin) {
    const auto twins = Twins();
    ASSERT_FALSE(twins.empty());
    for (const auto& [en, fr] : twins) {
        ASSERT_TRUE(fs::exists(fr)) << en << " has no French twin";
        const Records english = Load(en);
        const Records french = Load(fr);
        for (const auto& [key, text] : english) {
            const auto it = french.find(key);
            ASSERT_NE(it, french.end())
                << fr << " lacks (" << key.first << ", " << key.second << ")";
            if (IsLoadedAsText(key.first)) {
                EXPECT_EQ(Conversions(text), Conversions(it->second))
                    << "(" << key.first << ", " << key.second << ") takes other arguments in "
                    << fr;
            }
        }
    }
}

TEST(tools_ProductResources, TextsFitTheirReaders) {
    for (const auto& [en, fr] : Twins()) {
        for (const auto& file : {en, fr}) {
            const Records records = Load(file);
            for (const auto& [key, text] : records) {
                const std::string where = file + " (" + std::to_string(key.first) + ", " +
                                          std::to_string(key.second) + ")";
                if (IsReportTemplate(key)) {
                    // Twelve formats, each within what a text may hold.
                    size_t pieces = 0;
                    for (size_t at = 0; at <= text.size(); ++pieces) {
                        const size_t end = std::min(text.find('\0', at), text.size());
                        EXPECT_LE(end - at, 398u) << where << ": format " << pieces + 1;
                        at = end + 1;
                    }
                    EXPECT_EQ(pieces, 12u) << where;
                } else if (IsLoadedAsText(key.first)) {
                    EXPECT_LE(text.size(), 398u) << where;
                    EXPECT_EQ(text.find('\0'), std::string::npos) << where;
                }
                if (key == std::make_pair<uint16_t, uint16_t>(1500, 0)) {
                    EXPECT_LE(text.size(), 29u) << where << ": the title";
                }
                if (key.first == 900 && key.second >= 1 && key.second <= 4) {
                    EXPECT_LE(text.size(), key.second == 1 ? 21u : 19u) << where;
                }
            }
            // The records every program start needs.
            EXPECT_TRUE(records.count({1500, 0})) << file;
        }
    }
}

}  // namespace
