#include "engine/builtins.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/cellaccess.h"
#include "engine/cellconvert.h"
#include "engine/cellindex.h"
#include "engine/enginehooks.h"
#include "engine/formbasetable.h"
#include "engine/formsdir.h"
#include "engine/setstrings.h"
#include "engine/tempcells.h"

namespace engine {
namespace {

constexpr int kBuffer = 80;  // at most 79 characters
constexpr uint8_t kLock = 0x80;

std::string Text(Cell cell) {
    char buffer[kBuffer];
    GetCellText(cell, buffer, sizeof buffer);
    return buffer;
}

std::string Trimmed(Cell cell) {
    char buffer[kBuffer];
    GetCellText(cell, buffer, sizeof buffer);
    StrTrim(buffer);
    return buffer;
}

// Stores a text into an unlocked cell, cut to 79 characters.
void Store(Cell cell, std::string text) {
    if (IsLocked(cell))
        return;
    if (text.size() > kBuffer - 1)
        text.resize(kBuffer - 1);
    SetCellText(cell, text.c_str());
}

int KindOf(Cell cell) {
    if (cell >= kFirstScriptVariable && cell < kFirstScriptVariable + kScriptVariables)
        return static_cast<int>((cell - kFirstScriptVariable) % 3);
    return GetCellKind(cell);
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int AllowedText(Cell cell, const char* allowed, bool digits) {
    char buffer[kBuffer];
    GetCellText(cell, buffer, sizeof buffer);
    StrTrimRight(buffer);
    for (const char* p = buffer; *p; ++p) {
        if (!IsLetter(*p) && !(digits && IsDigit(*p)) && !(allowed && std::strchr(allowed, *p)))
            return 0;
    }
    return 1;
}

// Changes the case of the cell's text form and stores it back.
template <typename F>
void ChangeCase(Cell cell, F change) {
    if (IsLocked(cell))
        return;
    char buffer[kBuffer];
    if (CellToText(cell, buffer, sizeof buffer)) {
        change(buffer);
        TextToCell(buffer, cell);
    }
}

}  // namespace

// --- texts ---------------------------------------------------------------------------------

void LeftStr(Cell dst, Cell n, Cell src) {
    const int count = std::max<int32_t>(0, ReadLongCell(n));
    Store(dst, Text(src).substr(0, static_cast<size_t>(count)));
}

void RightStr(Cell dst, Cell n, Cell src) {
    const std::string text = Text(src);
    const size_t count = static_cast<size_t>(std::max<int32_t>(0, ReadLongCell(n)));
    Store(dst, count >= text.size() ? text : text.substr(text.size() - count));
}

void MidStr(Cell dst, Cell start, Cell n, Cell src) {
    const std::string text = Text(src);
    const int32_t from = ReadLongCell(start);
    const int32_t count = std::max<int32_t>(0, ReadLongCell(n));
    if (text.empty()) {
        Store(dst, "");
        return;
    }
    if (from < 1 || static_cast<size_t>(from) > text.size())
        return;  // a start outside the text is refused
    Store(dst, text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count)));
}

void SetCharAt(Cell dst, Cell pos, Cell src) {
    std::string text = Text(dst);
    const std::string from = Text(src);
    const int32_t at = ReadLongCell(pos);
    if (at < 1 || static_cast<size_t>(at) > text.size() || from.empty())
        return;  // a position outside the text is refused
    text[static_cast<size_t>(at - 1)] = from[0];
    Store(dst, text);
}

void JoinWithBlank(Cell a, Cell b) {
    Store(a, Trimmed(a) + " " + Trimmed(b));
}

void PadAndAppend(Cell a, Cell b, Cell n) {
    const int32_t blanks = std::clamp<int32_t>(ReadLongCell(n), 0, kBuffer);
    Store(a, Trimmed(a) + std::string(static_cast<size_t>(blanks), ' ') + Trimmed(b));
}

Cell TextLength(Cell cell) {
    char buffer[kBuffer];
    GetCellText(cell, buffer, sizeof buffer);
    StrTrimRight(buffer);
    return NewInt6TempOf(static_cast<int64_t>(std::strlen(buffer)));
}

void UpperCell(Cell cell) {
    ChangeCase(cell, StrUpper);
}

void LowerCell(Cell cell) {
    ChangeCase(cell, StrLower);
}

void MirrorLastLetter(Cell cell) {
    std::string text = Trimmed(cell);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        text.back() = static_cast<char>(static_cast<unsigned char>(155 - last));
    }
    Store(cell, text);
}

int LettersOrListed(Cell cell, const char* allowed) {
    return AllowedText(cell, allowed, false);
}

int LettersDigitsOrListed(Cell cell, const char* allowed) {
    return AllowedText(cell, allowed, true);
}

int IsPostalCode(Cell cell) {
    char code[kBuffer];
    GetCellText(cell, code, sizeof code);
    StrTrim(code);
    StrUpper(code);
    if (std::strlen(code) != 6 || !std::strchr("ABCEGHJKLMNPRSTVXY", code[0]))
        return 0;
    for (int i = 0; i < 6; ++i) {
        if (i % 2 == 0 ? !IsLetter(code[i]) : !IsDigit(code[i]))
            return 0;
    }
    return 1;
}

// --- yes/no and choices --------------------------------------------------------------------

int YesNoTest(Cell cell, int type) {
    const std::string text = Text(cell);
    const char c = text.empty() ? '\0' : text[0];
    switch (type) {
        case 0:
            return c == 'N' || c == 'n';
        case 1:
            return c == 'Y' || c == 'y' || c == 'O' || c == 'o';
        case 2:
            return c == 'X' || c == 'x';
        default:
            return 0;
    }
}

int IsNo(Cell cell) {
    return YesNoTest(cell, 0);
}

int IsYes(Cell cell) {
    return YesNoTest(cell, 1);
}

int IsChecked(Cell cell) {
    return YesNoTest(cell, 2);
}

void SetChoice(Cell cell, int n) {
    if (IsLocked(cell) || KindOf(cell) != kKindText)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    SetCellText(cell, text);
    SetCellFlagBits(cell, kSetStrFlag);
}

void SetYesNoChoice(Cell cell, const char* text) {
    if (text && (text[0] == 'N' || text[0] == 'n')) {
        Store(cell, "N");
    } else {
        SetChoice(cell, 1);
    }
}

// --- flags, locks and ranges ---------------------------------------------------------------

int IsLocked(Cell cell) {
    return (GetCellFlags(cell) & kLock) ? 1 : 0;
}

void LockCell(Cell cell) {
    SetCellFlagBits(cell, kLock);
}

void UnlockCell(Cell cell) {
    ClearCellFlagBits(cell, kLock);
}

void LockRange(Cell a, Cell b) {
    for (Cell c = a; c <= b && c <= 0xFFFF; ++c)
        LockCell(c);
}

void MarkRange(Cell a, Cell b) {
    for (Cell c = a; c <= b && c <= 0xFFFF; ++c)
        SetCellFlagBits(c, 0x10);
}

void SetFlag8(Cell cell) {
    SetCellFlagBits(cell, 0x08);
}

void ClearFlag8(Cell cell) {
    ClearCellFlagBits(cell, 0x08);
}

int IsEmptyCell(Cell cell) {
    switch (KindOf(cell)) {
        case kKindInt6:
            return itst(cell);
        case kKindText:
            return stst(cell);
        case kKindDecimal:
            return dtst(cell);
        default:
            return 0;
    }
}

int AllEmpty(Cell a, Cell b) {
    for (Cell c = a; c <= b && c <= 0xFFFF; ++c) {
        if (!IsEmptyCell(c))
            return 0;
    }
    return 1;
}

void AssignAny(Cell a, Cell b) {
    const int locked = IsLocked(a);
    if (locked)
        UnlockCell(a);
    switch (KindOf(a)) {
        case kKindInt6:
            iequ(a, b);
            break;
        case kKindText:
            sse(a, b);
            break;
        case kKindDecimal:
            dde(a, b);
            break;
        default:
            break;
    }
    if (locked)
        LockCell(a);
}

Cell CellKindOf(Cell cell) {
    return NewInt6TempOf(KindOf(cell));
}

// --- default name --------------------------------------------------------------------------

void DefaultNameWithMode(Cell cell) {
    std::string name = GetDefaultName();
    if (name.size() >= 3) {  // a shorter name has no third character to replace
        switch (GetNameMode()[0]) {
            case 'A':
            case 'S':
                name[2] = 'A';
                break;
            case 'B':
            case 'R':
                name[2] = 'R';
                break;
            case 'C':
                name[2] = 'Z';
                break;
            case 'D':
            case 'W':
                name[2] = 'W';
                break;
            case 'E':
                name[2] = 'E';
                break;
            default:
                break;
        }
    }
    Store(cell, name);
}

int DefaultNameMatches(Cell cell) {
    char name[kDefaultNameSize + 1];
    std::snprintf(name, sizeof name, "%s", GetDefaultName());
    if (!name[0])
        return 0;
    CutAtDot(name);
    StrTrimRight(name);
    StrLower(name);
    char pattern[20];
    GetCellText(cell, pattern, sizeof pattern);
    StrLower(pattern);
    return WildCompare(pattern, name, static_cast<int>(std::strlen(name))) == 0 ? 1 : 0;
}

int16_t BaseCellByNameBuiltin(Cell name) {
    const int16_t number = FormNumberByName(Text(name).c_str(), nullptr);
    return number < 0 ? 0 : EngineBaseCellOfForm(number);
}

int16_t EngineBaseCellOfForm(int number) {
    return BaseCellOfForm(number);
}

void ClearScratchBlock() {
    std::memset(EngineScratch(), 0, kScratchSize);
}

// --- supporting routines -------------------------------------------------------------------

int CellToText(Cell cell, char* out, int size) {
    if (!out || size <= 0)
        return 0;
    out[0] = '\0';
    char text[kCellTextSize];
    switch (KindOf(cell)) {
        case kKindInt6: {
            const int6* p = Int6CellAddr(cell);
            Int6ToText(p ? *p : int6{}, text);
            std::snprintf(out, static_cast<size_t>(size), "%s", text);
            return 1;
        }
        case kKindText:
            GetCellText(cell, out, size);
            return 2;
        case kKindDecimal: {
            const DecimalCell* p = DecimalCellAddr(cell);
            DecimalToText(p ? *p : DecimalCell{}, text);
            std::snprintf(out, static_cast<size_t>(size), "%s", text);
            return 3;
        }
        default:
            return 0;
    }
}

int TextToCell(const char* text, Cell cell) {
    if (!text)
        text = "";
    switch (KindOf(cell)) {
        case kKindInt6:
            if (int6* p = Int6CellWrite(cell))
                TextToInt6(text, *p);
            return 1;
        case kKindText:
            SetCellText(cell, text);
            return 2;
        case kKindDecimal:
            if (DecimalCell* p = DecimalCellWrite(cell))
                TextToDecimal(text, *p);
            return 3;
        default:
            return 0;
    }
}

int WildCompare(const char* pattern, const char* text, int n) {
    if (!pattern || !text)
        return 1;
    int i = 0;
    for (; i < n; ++i) {
        if (pattern[i] == '*')
            return 0;
        if (pattern[i] == '\0' || text[i] == '\0')
            return pattern[i] == text[i] ? 0 : 1;
        if (pattern[i] != '?' && pattern[i] != text[i])
            return 1;
    }
    if (pattern[i] == '*')
        return 0;
    return pattern[i] == '\0' && text[i] == '\0' ? 0 : 1;
}

void StrUpper(char* text) {
    for (; text && *text; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

void StrLower(char* text) {
    for (; text && *text; ++text) {
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
    }
}

void StrTrimRight(char* text) {
    if (text)
        TrimChar(text, ' ');
}

void StrTrimLeft(char* text) {
    if (!text)
        return;
    size_t skip = 0;
    while (text[skip] == ' ')
        ++skip;
    std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void StrTrim(char* text) {
    StrTrimRight(text);
    StrTrimLeft(text);
}

int IsBlankNumber(const char* text) {
    for (; text && *text; ++text) {
        if (*text != ' ' && *text != '0' && *text != '.')
            return 0;
    }
    return 1;
}

void PadRightBlanks(char* text, int n) {
    if (!text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    for (int i = length; i < n; ++i)
        text[i] = ' ';
    if (length < n)
        text[n] = '\0';
}

int AtoiText(const char* text) {
    const long v = text ? std::strtol(text, nullptr, 10) : 0;
    return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

int32_t AtolText(const char* text) {
    const long long v = text ? std::strtoll(text, nullptr, 10) : 0;
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

void CutAtDot(char* text) {
    if (char* dot = text ? std::strchr(text, '.') : nullptr)
        *dot = '\0';
}

const char* FileNamePart(const char* path) {
    if (!path)
        return "";
    const char* part = path;
    for (const char* p = path + (path[0] ? 1 : 0); *p; ++p) {
        if (*p == '\\' || *p == ':')
            part = p + 1;
    }
    return part;
}

}  // namespace engine
