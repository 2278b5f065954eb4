// Choice lists: the type 500 records of the resource files.
//
// A choice list is a numbered list of coded texts. Its record (type 500, id = the list id):
//
//   code width   u16, little-endian
//   title        one line ended by LF (CR LF and a lone CR also end a line), at most 127
//                characters, in the DOS character set
//   entries      a u16 code (0xFFFF: an entry without code, such as a heading), then one
//                text line as above
//   end          the first entry whose text line is empty (its code word is not used)
//
// A record is read within its own size: a record without its end marker ends at its last
// whole entry, and never reads into the bytes that follow it in the file. Longer lines are
// cut to 127 characters.
//
// Inside an entry's text, '?' ends the part that is shown in a field (blanks before it are
// dropped), and in the lists of masks from 192 up '!' separates the code text from the
// description.
//
// The look-ups by code take a 16-bit code; -1 (0xFFFF) is "no code".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Texts of a choice list hold at most this many characters; text buffers of the look-ups
// hold kChoiceTextSize (128) bytes.
constexpr int kMaxChoiceText = 127;
constexpr size_t kChoiceTextSize = kMaxChoiceText + 1;
constexpr uint16_t kChoiceResType = 500;
constexpr int16_t kNoChoiceCode = -1;

struct KChoiceEntry {
    int16_t code = kNoChoiceCode;
    std::string text;
};

struct KChoiceList {
    uint16_t codeWidth = 0;
    std::string title;
    std::vector<KChoiceEntry> entries;
    // True when the record held its end marker (an entry with an empty text).
    bool complete = false;
};

// Parses the bytes of one record. Returns 1 when the code width and the title line were
// there (the entries are those before the end marker or the record's end), else 0 with an
// empty list. Texts are kept in the record's character set.
int ParseChoiceList(const char* data, size_t size, KChoiceList* list);

// Reads record (500, listId) from the program's resource files. With toAnsi the title and
// the texts are converted from the DOS to the Windows character set. Returns 0, with an
// empty list, when no resource file holds the record or it cannot be read.
int LoadChoiceList(uint16_t listId, KChoiceList* list, bool toAnsi);

// The part of an entry's text that a field shows: cut at the first '?', with the blanks
// before the cut removed (a text without '?' is returned whole).
std::string ChoiceShownText(std::string_view text);

// The line that the choice dialog shows for an entry: the text alone when the code width is
// 0, "  text" for an entry without code, otherwise the code right-aligned in the code width,
// ":  " and the text; the first '!' and the first '?' become blanks. At most 127 characters.
std::string ChoiceDisplayString(uint16_t codeWidth, const KChoiceEntry& entry);

// Searches a loaded list the way GetPopupText does (below): by code, or by text for
// kNoChoiceCode. Returns 1 when a non-empty text was found; *text gets the found entry's
// shown text (trailing blanks removed), left as it was for a match by text, and empty when
// nothing is found.
int FindChoiceText(const KChoiceList& list, int16_t code, std::string* text);

// GetPopupText(text, code, listId): the look-up over record (500, listId). text holds
// kChoiceTextSize bytes. With a code other than -1 it receives the shown text of the first
// entry with that code; with -1 the entry whose shown text equals text (case-sensitive) is
// looked for and text is left as it was. Returns 1 when a non-empty text was found; when
// nothing is found, text becomes empty. A missing record reads as an empty list. Texts are
// converted to the Windows character set in the e-filing program.
int GetPopupText(char* text, int16_t code, int16_t listId);
