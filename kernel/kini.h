// INI settings by key id.
//
// Callers never spell a section or a key: they pass a section index (0-11) and a key id. Ids
// 0-99 name the key by their decimal text (the [Resources] list); ids 100-188 name a key of the
// built-in table; an id of 189 or more is a caller error (the run time's assertion report).
//
// Files. A null file name means the INI files the product's programs share: reading looks in
// the user INI first and then in the system INI; writing goes to the user INI only. Sendora's
// are "..\Q7K_USR.ini" and "..\Q7K_SYS.ini" (one directory above the working directory),
// Tessaro's "Q7K_USR.ini" and "Q7K_SYS.ini" (the working directory). SetUserIniName replaces
// the user INI's name (null: "Q7K_USR.ini").
//
// Reading (ReadIniKey). Lines are read whole, whatever their length; a last line without a line
// end is a line; CR LF, LF and a lone CR end lines. Each line is trimmed (TrimIniLine: cut at
// its first ';', trailing blanks and tabs removed). The first line that begins with '[' and
// equals the header without regard to case opens the section; the next line that begins with
// '[' ends it. In the section, a line is the key's when the text before its first '=' equals
// the key name exactly (case counts; a blank before '=' makes it another key); the value is the
// text after that '=' (further '=' right after it skipped) up to the next '=' or the line's
// end, leading blanks kept. The first matching line of the first matching section wins.
//
// Writing (WriteIniKey). The value replaces the key's line in the first matching section (the
// writer finds headers exactly as the reader does; it matches the key without regard to case
// with IniKeyMatches and never matches a comment line); a new key goes at the end of its
// section, a new section after one blank line at the end of the file; a null value deletes the
// key. Every other line is kept as it was, whatever its length. Every line of the rewritten file
// ends in CR LF. The rewrite is atomic: a temporary file is made in the target's directory,
// written, flushed and synced, and renamed over the target; on any failure the old file is left
// whole and 0 is returned. A value holding CR or LF is refused (0, nothing written): it would
// add lines to the file.
//
// Numbers: ReadIniInt keeps atoi's 16-bit result; ReadIniHex parses "0x" and hexadecimal digits
// and answers 1 whenever the key was found, parsed or not; WriteIniHex writes "0x%08lX".
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "kernel/kflagtype.h"

enum KIniSection {
    INI_SECTION_PATH = 0,
    INI_SECTION_RESOURCES = 1,
    INI_SECTION_FORMSMANAGER = 2,
    INI_SECTION_PRINT = 3,
    INI_SECTION_APPLICATION = 4,
    INI_SECTION_EFILE = 5,
    INI_SECTION_CUSTOMCOLORS = 6,
    INI_SECTION_CHAR_COLORS = 7,
    INI_SECTION_GRAPH_COLORS = 8,
    INI_SECTION_DEFAULTCOLORS = 9,
    INI_SECTION_ENGLISH = 10,
    INI_SECTION_FRENCH = 11,
};
constexpr int NUMBER_OF_INI_SECTIONS = 12;

enum KIniKey {
    INI_KEY_CLIENTS = 100,
    INI_KEY_BATCH = 101,
    INI_KEY_FORMS = 102,
    INI_KEY_ZERBINPATH = 103,
    INI_KEY_FMTS = 104,
    INI_KEY_RECEIVED = 105,
    INI_KEY_RESOURCES = 106,
    INI_KEY_TEMPFILES = 107,
    INI_KEY_APPLICFORMAT = 108,
    INI_KEY_TITLE = 109,
    INI_KEY_DESCRIPTION = 110,
    INI_KEY_DEFAULTPRINTFORMAT = 111,
    INI_KEY_CALC_ON = 112,
    INI_KEY_PRINTERTIMEOUT = 113,
    INI_KEY_ASSUME_DOWNLOAD = 114,
    INI_KEY_CLOSE_F5 = 115,
    INI_KEY_USE_FRENCH = 116,
    INI_KEY_PRINTSETTINGS1 = 117,
    INI_KEY_PRINTSETTINGS2 = 118,
    INI_KEY_MODE_50_LINES = 119,
    INI_KEY_COLOR_SCHEME = 120,
    INI_KEY_NETWORK_LOCK = 121,
    INI_KEY_FILE_MAX_OPEN = 122,
    INI_KEY_FILE_LIMIT = 123,
    INI_KEY_FEDERAL_DEST = 124,
    INI_KEY_QUEBEC_DEST = 125,
    INI_KEY_EPS_DEST = 126,
    INI_KEY_ADVANCED_USER = 127,
    INI_KEY_ZERBIN = 128,
    INI_KEY_MODEM = 129,
    INI_KEY_PORT = 130,
    INI_KEY_BAUD = 131,
    INI_KEY_LINE = 132,
    INI_KEY_PROTOCOL = 133,
    INI_KEY_TRANSMISSION_TYPE = 134,
    INI_KEY_BATCH_NUMBER = 135,
    INI_KEY_ISA_NUMBER = 136,
    INI_KEY_GS_NUMBER = 137,
    INI_KEY_RECEPTION_NUMBER = 138,
    INI_KEY_TRANSMISSION_NUMBER = 139,
    INI_KEY_ESP_NUMBER = 140,
    INI_KEY_SANITYCHECK = 141,
    INI_KEY_MENU_BG = 142,
    INI_KEY_MENU_FG = 143,
    INI_KEY_MENU_MNEMONIC = 144,
    INI_KEY_MENU_DISABLED = 145,
    INI_KEY_FORM_MANAGER_BG = 146,
    INI_KEY_FORM_MANAGER_FG = 147,
    INI_KEY_FORM_MANAGER_BORDER = 148,
    INI_KEY_FORM_MANAGER_BMP_FG = 149,
    INI_KEY_FORM_MANAGER_DIAG_BG = 150,
    INI_KEY_FORM_MANAGER_DIAG_FG = 151,
    INI_KEY_STATUS_BAR_BG = 152,
    INI_KEY_STATUS_BAR_FG = 153,
    INI_KEY_STATUS_BAR_3D_TL = 154,
    INI_KEY_STATUS_BAR_3D_BR = 155,
    INI_KEY_KEY_APPLIC_BG = 156,
    INI_KEY_KEY_ASSET_BG = 157,
    INI_KEY_KEY_ATTACH_BG = 158,
    INI_KEY_KEY_CCA_BG = 159,
    INI_KEY_KEY_CLIENT_LETTER_BG = 160,
    INI_KEY_KEY_COMPARISON_BG = 161,
    INI_KEY_KEY_DIAGNOSTICS_BG = 162,
    INI_KEY_KEY_JACKET_SCHED_BG = 163,
    INI_KEY_KEY_PROFILE_BG = 164,
    INI_KEY_KEY_REPORT_BG = 165,
    INI_KEY_KEY_SLIP_BG = 166,
    INI_KEY_KEY_STATUS_BG = 167,
    INI_KEY_KEY_STAT_REPORT_BG = 168,
    INI_KEY_KEY_FORM_FG = 169,
    INI_KEY_KEY_FORM_BORDER = 170,
    INI_KEY_KEY_FORM_BMP_BG = 171,
    INI_KEY_KEY_FORM_BMP_FG = 172,
    INI_KEY_KEY_BROWSE_SELECT_BG = 173,
    INI_KEY_KEY_BROWSE_SELECT_FG = 174,
    INI_KEY_KEY_INPUT_FIELD_BG = 175,
    INI_KEY_KEY_INPUT_FIELD_FG = 176,
    INI_KEY_KEY_CALC_FIELD_BG = 177,
    INI_KEY_KEY_CALC_FIELD_FG = 178,
    INI_KEY_KEY_OVERRIDE_FIELD_FG = 179,
    INI_KEY_KEY_OVERRIDDEN_FIELD_FG = 180,
    INI_KEY_KEY_DIALOG_BG = 181,
    INI_KEY_KEY_DIALOG_FG = 182,
    INI_KEY_KEY_CONTROL_BG = 183,
    INI_KEY_KEY_CONTROL_FG = 184,
    INI_KEY_KEY_CONTROL_DISABLED = 185,
    INI_KEY_KEY_CONTROL_MNEMONIC = 186,
    INI_KEY_KEY_CONTROL_SBAR_BG = 187,
    INI_KEY_KEY_CONTROL_SBAR_FG = 188,
};
constexpr int NUMBER_OF_DEFINED_KEYS = 189;

// The header text with its brackets ("[Path]"); empty for an unknown index.
void GetIniSectionName(KString& out, int section);
// The key name: the decimal text below 100, else the table's name.
void GetIniKeyName(KString& out, int keyId);

int ReadIniKey(int section, int keyId, KString& out, const char* file);
[[nodiscard]] int WriteIniKey(int section, int keyId, const char* value, const char* file);
// Several keys of one section in one rewrite of the file, each as WriteIniKey writes it; 0, and
// nothing written, when one of them cannot be.
[[nodiscard]] int WriteIniKeys(int section, std::span<const std::pair<int, const char*>> values,
                               const char* file);
int ReadIniString(int section, int keyId, KString& out, const char* file = nullptr);
[[nodiscard]] int WriteIniString(int section, int keyId, const char* value,
                                 const char* file = nullptr);
int ReadIniInt(int section, int keyId, int16_t* out, const char* file = nullptr);
[[nodiscard]] int WriteIniInt(int section, int keyId, int value, const char* file = nullptr);
int ReadIniHex(int section, int keyId, int32_t* out, const char* file = nullptr);
[[nodiscard]] int WriteIniHex(int section, int keyId, int32_t value, const char* file = nullptr);

// Cuts line at its first ';' and removes trailing blanks and tabs, in place.
void TrimIniLine(char* line);
// 1 when the text before line's first '=' equals key without regard to case.
int IniKeyMatches(const char* line, const char* key);

// KIniReadCache: while one lives, a file the readers and writers above name is read whole only
// when it is not the one read before (another inode, length or modification time under the
// name as written: one stat per read instead of the whole file), and the lines each rewrite
// writes are held for the new file. For a run that reads the same settings again for each of
// many files; a change another program makes to the file is seen at the next read. Every write
// is made to the disk as without it. Scopes nest; the files are forgotten when the last ends.
//
// A run made of steps (one received file each) calls NextStep as each begins: from then on a
// file is looked at once per step, its first read in the step, and the lines held for it
// answer the step's later reads; a change another program makes during a step is seen from
// the next one. Without steps every read looks.
class KIniReadCache {
public:
    KIniReadCache();
    ~KIniReadCache();
    KIniReadCache(const KIniReadCache&) = delete;
    KIniReadCache& operator=(const KIniReadCache&) = delete;

    static void NextStep();
};

void SetUserIniName(const char* name);
const char* GetUserIniName();
const char* GetSystemIniName();
// Back to the program's default names (for tests).
void ResetIniNames();
