// The compression calls of the e-filing program.
//
// One work buffer serves the whole program: AllocCompressBuffer at start-up, FreeCompressBuffer
// when the task window goes. It holds the codec's working memory for both directions (about
// half a megabyte, where the library needed 35256 bytes). The wrappers compress (binary literals,
// 4096-byte dictionary) or expand between files named by path (DOS or host paths, opened "rb" /
// "wb") and open C streams. A compressed stream is exactly the codec's output, nothing around it.
//
// Results: 0 success; 4 a file cannot be opened or created; otherwise the codec's result
// (dcl::Result): 1-3 the data is damaged or has an unknown header, 5 a read error, 6 a write
// error (a short write, a full disk, a failed close or flush), 7 the compressed data ends
// early, 9 no work buffer. Every read and write error fails the call, so that no caller books
// or deletes anything on a partial result.
//
// Streams passed in stay open. A stream written to is flushed; a stream read by an expansion
// may have been read beyond the end of the compressed data (the codec reads ahead).
// A wrapper that opens a file closes it before returning; a partly written target is left in
// place for the caller to remove or ignore.
//
// Calls share the one buffer: they must not overlap (the program is single-threaded and no
// call makes another).
#pragma once

#include <cstdio>

constexpr int kCompressOk = 0;
constexpr int kCompressCannotOpen = 4;

// Allocates the work buffer (once); 1 on success, 0 when the memory cannot be had.
int AllocCompressBuffer();
// Frees the work buffer when it was allocated.
void FreeCompressBuffer();

int ImplodeStream(FILE* source, FILE* target);
int ImplodeFileToStream(const char* sourcePath, FILE* target);
int ImplodeFile(const char* sourcePath, const char* targetPath);
int ImplodeStreamToFile(FILE* source, const char* targetPath);

int ExplodeStream(FILE* source, FILE* target);
int ExplodeFile(const char* sourcePath, const char* targetPath);
int ExplodeFileToStream(const char* sourcePath, FILE* target);
int ExplodeStreamToFile(FILE* source, const char* targetPath);
