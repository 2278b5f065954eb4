#include "engine/formstable.h"

#include <cstdlib>

namespace engine {
namespace {

constexpr int kKindField = 0;
constexpr int kLetterField = 3;
constexpr int kDigitsField = 12;
constexpr int kFieldText = 256;

DbfReader& Table() {
    static DbfReader table;
    return table;
}

}  // namespace

int OpenFormsTable() {
    return Table().Open(kFormsTableName, nullptr, kDbfFromResource, kFormsTableType);
}

void CloseFormsTable() {
    Table().Close();
}

DbfReader* GetFormsTable() {
    return Table().IsOpen() ? &Table() : nullptr;
}

int FormsRow::GetField(char* buffer, int size, int field) const {
    if (buffer && size > 0)
        buffer[0] = '\0';
    DbfReader* table = GetFormsTable();
    if (!table || table->GotoRecord(index_ + 1) == kDbfEnd)
        return kDbfEnd;
    return table->GetFieldTextByIndex(buffer, size, field);
}

void FormsRow::Select(int index) {
    index_ = index;
    char text[kFieldText];
    kind_ = GetField(text, sizeof text, kKindField) == kDbfOk && text[0] ? text[0] : ' ';
    letter_ = GetField(text, sizeof text, kLetterField) == kDbfOk && text[0] ? text[0] : ' ';
}

int32_t FormsRow::GetFieldInt(int field) const {
    char text[kFieldText];
    GetField(text, sizeof text, field);
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

void FormsRow::GetDigitPair(int& first, int& second) const {
    char text[kFieldText];
    GetField(text, sizeof text, kDigitsField);
    first = text[0] ? text[0] - '0' : 0;
    second = text[0] && text[1] ? text[1] - '0' : 0;
}

}  // namespace engine
