/*
 * Answers what build this is: version, form prefix, string texts and edition flags. The flags and
 * the string overrides share one process-wide state, and an override hides the built-in text of
 * its id. ApplyEditionCode derives the flags from the edition code string, so an override of that
 * string reaches them only when it runs afterwards.
 */
#include "engine/edition.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "engine/enginedims.h"

namespace engine {
namespace {

struct BuiltInString {
    int id;
    const char* text;
};

constexpr BuiltInString kBuiltInStrings[] = {
    {11002, "94"},         {11003, "QB1"},   {11011, "QB"},         {12048, "DD-MM-YY"},
    {12049, "DD-MM-YYYY"}, {12050, "DD-MM"}, {12051, "YYYY-MM-DD"}, {12052, "MM-DD"},
    {12053, "YY-MM-DD"},   {12054, "YY-MM"}, {12055, "DD-MMM-YY"},  {12056, "MM-DD-YY"},
    {12057, "MM-DD-YY"},   {12058, "DD-MM"}, {12059, "MM-YY"},
};

struct EditionState {
    EditionFlags flags;
    std::map<int, std::string> overrides;
};

// Built on the first call, so it is ready however early a caller needs it.
EditionState& State() {
    static EditionState state;
    return state;
}

}  // namespace

int16_t GetVersion() {
    return kEngineVersion;
}

void VersionType(char out[5]) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", GetVersion());
    // Copies exactly three characters, so the version must have three digits: 402 gives "402 ".
    std::memcpy(out, digits, 3);
    out[3] = ' ';
    out[4] = '\0';
}

void GetFormPrefix(char out[3]) {
    std::memcpy(out, kFormPrefix, 3);
}

void GetStringResource(int id, EngineString& out) {
    // The text passes through a 256-byte buffer: at most 255 characters.
    char buffer[256] = {};
    const auto& overrides = State().overrides;
    // An override with an empty text still counts and gives an empty result, not the built-in
    // text.
    if (auto it = overrides.find(id); it != overrides.end()) {
        std::snprintf(buffer, sizeof buffer, "%s", it->second.c_str());
    } else {
        for (const BuiltInString& s : kBuiltInStrings) {
            if (s.id == id)
                std::snprintf(buffer, sizeof buffer, "%s", s.text);
        }
    }
    out = buffer;
}

void OverrideStringResource(int id, const char* text) {
    // A null text is stored as an empty one.
    State().overrides[id] = text ? text : "";
}

const EditionFlags& GetEditionFlags() {
    return State().flags;
}

void ApplyEditionCode() {
    EngineString code;
    GetStringResource(kStringEditionCode, code);
    code.MakeUpper();
    // The whole code must match once upper-cased: "qb" sets both flags, "QB1" clears them.
    const bool quebec = code == "QB";
    // "QA" and "QC" are known codes without the Quebec part; any other code is treated alike.
    State().flags.wFirst = quebec ? 1 : 0;
    State().flags.wQuebecPart = quebec ? 1 : 0;
}

void ResetEdition() {
    // Assigns in place, so references from GetEditionFlags stay valid and then read zero.
    State() = EditionState{};
}

}  // namespace engine
