// Names and paths of the e-filing files, and their kind by name.
//
// Directories: [Path] Batch (key 101) and [Path] Received (key 105) of efile.ini, with a
// backslash appended when the value does not already end in a separator ('\' or '/'); a
// missing key gives an empty directory, so the name alone is used (the working directory).
//
// Names (filekind.h): a letter, the counter as seven zero-padded decimal digits, a point and
// the extension of the kind. A counter above 9,999,999 would make a 13-character name that
// no later step recognises: it is refused with message 30200 and no name is made.
//
// Name parts: paths are stored and built the DOS way but may also be host paths, so the name
// part is what follows the last '\' or '/'; when the path has neither, what follows the last
// ':'; otherwise the whole path.
//
// Classification by name (GetFileTypeFromName): the name part must be exactly 12 characters;
// its first letter and its extension (the characters from the tenth on) decide, both without
// regard to case:
//   F: EDI 0, PRO 1, 997 9      Q: EDI 2      S: EDI 3, PRO 4      O: OTR 6, ESP 23
//   R: ACK 7, 151 8, 997 9, EER 10, E_M 11, NEW 12, STA 20, TSR 21, T_I 22
// Anything else is 24 (unknown). The digits and the point are not examined.
#pragma once

#include <cstdint>

#include "kernel/kflagtype.h"

// The directory texts as described above.
void GetBatchDirectory(KString& dir);
void GetReceivedDirectory(KString& dir);

// [Path] Batch + letter + "%07lu" + extension, for kinds 0, 1, 2, 3, 4, 6, 9 (F...997) and 23.
// 1, or 0 with path emptied: another kind (no message), or a number above 9,999,999
// (message 30200).
int MakeBatchFileName(uint16_t kind, KString& path, uint32_t number);

// [Path] Received + "R" + "%07lu" + the extension of kinds 7-12, 20-22 and 24; any other kind
// gets no extension. 1, or 0 with path emptied after message 30200.
int MakeReceivedFileName(uint16_t kind, KString& path, uint32_t number);

// Replaces a name by the [Path] Received (Batch) directory followed by the name.
void GetReceivedFilePath(KString& name);
void GetBatchFilePath(KString& name);

// The name part of a path (a pointer into it).
const char* GetFileNamePart(const char* path);

// The kind of a batch or stored file by its name.
uint16_t GetFileTypeFromName(const char* path);
