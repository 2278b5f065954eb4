// The program's resource files: records found by (type, id).
//
// The program keeps an ordered list of resource files (QZMRES files, kernel/kresourcedir.h)
// and a resource directory that every listed name is appended to. A record is looked up by
// its type and id:
//   - Sendora: every lookup reads the directories again from the first file on; the first
//     file that holds the record wins.
//   - Tessaro: the directory loaded last is searched first; only when it lacks the record are
//     the other files' directories loaded, in list order, until one holds it.
// One directory stays cached after a lookup; an entry returned by a lookup points into it and
// stays valid until the next lookup.
//
// French twins (Sendora only): with the French interface on, a listed file whose path ends in
// a lower-case 'e' is used under the same path ending in 'f' (efile.rse -> efile.rsf), at the
// start-up check and at every lookup. A name ending in 'E' is never changed.
//
// Damaged files: a directory whose table runs past the end of the file holds no record; an
// entry whose record runs past the end of the file is left out of the loaded directory. A file
// without the magic ends the program with exit code 1 (Sendora shows "Error reading resource
// header" first; Tessaro shows nothing). A listed file that will not open holds no record.
//
// Texts: LoadResString returns the record as a NUL-terminated text in the next of five
// rotating buffers (valid until five more texts have been loaded), converted from the DOS to
// the Windows character set in Sendora. A record that is missing or longer than 398 bytes
// gives a visible placeholder text instead, "(text 900/5 missing)" or "(text 900/5 too
// long)", so that every caller gets a text back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kernel/kresourcedir.h"

// Sendora's list holds at most 19 files and the end mark; Tessaro's up to 100 files.
constexpr int MAX_NUMBER_OF_RESOURCE_FILES = 20;
constexpr int MAX_TESSARO_RESOURCE_FILES = 100;
constexpr int MAX_LOAD_STRING_BUF_LEN = 400;
constexpr int NUMBER_OF_LOAD_STRING_BUFS = 5;

// Builds the resource directory and the file list from an INI file (null: the shared INI
// files, user first, then system):
//   - the directory is the current directory, "\" and the value of [Path] Resources appended
//     as it stands (so a relative value names a subdirectory and ends in '\'); an absolute
//     value (a leading '\' or '/', or a drive letter) is the directory by itself;
//   - the names are [Resources] 0, 1, 2 ... up to the first id that is missing.
// In Sendora a 20th name and those after it are ignored with message 19 (the INI file, the
// number of files kept, the first name left out), and a listed file that does not open (its
// French twin when French is on) is reported in the plain error box, "You are missing the file
// %s which\nis ESSENTIAL to this program", and ends the program with exit code 1. Tessaro
// checks nothing. Returns 1. Any earlier list is dropped first.
int InitResourceFiles(const char* ini);

// The second half of InitResourceFiles: takes the resource directory and the names as found
// (the checks and messages above included; iniName is quoted by message 19).
int SetResourceFiles(const std::string& directory, const std::vector<std::string>& names,
                     const char* iniName);

// Drops the list, the cached directory and the text buffers' state (at program exit, and
// between tests).
void FreeResourceFiles();

// Drops the cached directory.
void FreeResourceDirectory();

// Number of files in the list.
int GetResourceFileCount();

// The resource directory followed by the file's name, with the French twin rule applied.
// Empty for an index outside the list.
std::string GetResourceFilePath(int fileIndex);

// The directory of a resource file, ended by an entry of type RESOURCE_END_TYPE, without the
// entries whose records lie outside the file and those stored with type 0xFFFF; null when the file
// will not open, its directory is damaged, or there is no memory for it (message 18 with the path).
// A file without the magic ends the program (see above).
std::unique_ptr<KResEntry[]> ReadResourceDirectory(const char* path);

// The entry of (type, id), pointing into the cached directory, and the index of its file;
// null when no file holds it.
const KResEntry* LocateResource(uint16_t type, uint16_t id, int* fileIndex);

// The file holding (type, id), opened with mode ("rb" when null; "r+b" to rewrite a record in
// place) and positioned at the record's first byte, with *size (when not null) set to the
// record's size. Null when no file holds the record or it will not open. The caller closes
// the file, and a caller that writes keeps within the record's size.
FILE* OpenResource(uint16_t type, uint16_t id, uint32_t* size = nullptr,
                   const char* mode = nullptr);

// The text of record (type, id) as described above.
const char* LoadResString(uint16_t type, uint16_t id);
