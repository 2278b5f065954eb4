// Plain file helpers. Every path is DOS text and goes through the DOS path layer.
//
// CanOpenFile(path):      1 when the file opens for reading (it is closed again), else 0.
// GetStreamLength(f):     the length of an open C file; its position is kept; -1 when it
//                         cannot be told.
// GetFileSize(path):      the length of a file, -1 when it cannot be opened.
// Lengths and positions are 64-bit: a file of 4 GiB or more has its true length.
// MoveOrCopyFile(from, to):
//     renames when it can (an existing target is replaced). Otherwise (another file system)
//     copies into a target created afresh, checking every read, write and the close; only
//     when the copy is whole is the source removed and 1 returned. On any failure the source
//     stays as it was, a partial target is removed (a target that is not a regular file, such
//     as a device, is never removed) and 0 is returned.
// CopyStreamBytes(to, from, n):
//     copies n bytes (n = -1: the length of from) from the current positions in 4096-byte
//     blocks, then sets both files to offset 0. 1 when every byte was copied, else 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int CanOpenFile(const char* path);
int64_t GetStreamLength(FILE* f);
int64_t GetFileSize(const char* path);
[[nodiscard]] int MoveOrCopyFile(const char* from, const char* to);
[[nodiscard]] int CopyStreamBytes(FILE* to, FILE* from, int64_t n);

// Every line of a text file (DOS or host path), whole whatever its length: CR LF, LF and a
// lone CR end lines (KTextFile), and a last piece without a line end is a line. 1 when the
// file was read to its end; 0 when it cannot be opened (*exists false) or a read failed
// (*exists true; lines then holds what was read).
int ReadTextLines(const char* path, std::vector<std::string>* lines, bool* exists = nullptr);

// Renames a file (DOS or host paths), replacing an existing target: 1 on success. Every rename
// of the kernel goes through it (MoveOrCopyFile, KReplaceFile, the temporary files).
[[nodiscard]] int KRenameFile(const char* from, const char* to);
// The same for two host paths (as the DOS path layer gives them), which are not mapped again.
[[nodiscard]] int KRenameHostFile(const std::string& from, const std::string& to);

// For tests: replaces the rename step of KRenameFile (null restores the real one). The
// function returns true when it renamed.
using KRenameFunction = bool (*)(const char* from, const char* to);
void SetRenameFunctionForTest(KRenameFunction fn);
