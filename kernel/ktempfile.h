// Temporary files: a registry of work files that are either committed onto a target or removed.
//
// Records live in one list, the newest first. A record goes: new (closed, not created) -> open
// (created: a new file in the temporary directory, made exclusively with mode 0600, opened
// "w+b") -> closed -> open again ("r+b", the same file and its contents) -> ... -> committed
// (moved onto its target, CommitTempFile) or deleted (DeleteTempFile), or removed at exit by
// DeleteAllTempFiles. In Sendora DeleteAllTempFiles also runs on the fatal-exit path
// (KExitProgram, kreport.h); Tessaro does not call it.
//
// The temporary directory is set at start-up (SetTempDir; Sendora reads it from [Path]
// TempFiles with ReadTempDir, ktempdir.h); while it is empty (Tessaro never sets it) the files
// go to $TMPDIR or /tmp. The module stays below the INI files, which are written through it.
//
// Checks (the run time's assertion report in Sendora): OpenTempFile wants a closed record and a
// file that opens; CommitTempFile wants a record of the list; DeleteTempFile a closed record.
// A removal that fails leaves the file in place; the record is freed all the same.
// CommitTempFile answers 1 when the file was moved onto its target; when the move fails it
// answers 0 and the record stays registered (closed, under its own name), so that the caller
// may delete it and the exit clean-up removes it otherwise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct KTempFile {
    FILE* pF = nullptr;
    int16_t created = 0;
    std::string name;  // the file's host path once created
    KTempFile* next = nullptr;
};

const std::string& GetTempDir();
void SetTempDir(const std::string& dir);

KTempFile* NewTempFile();
FILE* OpenTempFile(KTempFile* p);
int CloseTempFile(KTempFile* p);
[[nodiscard]] int CommitTempFile(KTempFile* p, const char* target);
void DeleteTempFile(KTempFile* pToDelete);
void DeleteAllTempFiles();
int64_t GetTempFileSize(KTempFile* p);

// The list head (for tests).
KTempFile* FirstTempFile();

// Creates a new empty file "<dir>/<prefix>XXXXXX" exclusively with mode 0600 and opens it with
// mode (an fopen mode). dir is DOS text or a host path; empty means $TMPDIR or /tmp. Returns the
// file and its host path in *name, or null.
FILE* CreateExclusiveFile(const std::string& dir, const char* prefix, const char* mode,
                          std::string* name);
