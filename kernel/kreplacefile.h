// KReplaceFile: the one way a whole file is written over (or created as) a file of the programs
// and tools, so that at every instant the file under its name is either the old one whole or the
// new one whole.
//
// The path is DOS text or a host path (through the DOS path layer). The steps:
//   1. a new file "<name>.XXXXXX" is created exclusively in the target's own directory (so that
//      the rename cannot cross file systems);
//   2. it gets its permissions: kKeep gives those of the file it replaces, or 0666 less the
//      user's mask for a new file; kOwnerOnly gives 0600 whatever was there (files that hold
//      passwords);
//   3. fill writes the contents into it and answers false when a write failed;
//   4. the stream is flushed, the file synced to the disk and closed, each step checked;
//   5. it is renamed over the target (KRenameFile, kfilehelp.h).
// 1 when every step succeeded. On any failure 0, the temporary file is removed, the target is
// untouched, errno is that of the failing step (as fill left it for step 3) and *failure, when
// given, names the step.
//
// KCreateNewFile makes a file that must not exist yet (a batch, a stored received file, an
// answer) the same way, but its last step never replaces: when a file of that name (in any
// case) is there, or appears meanwhile, it fails with kExists and that file is left as it was.
// So a file of the program under its own name is always whole, and a crash while one is made
// leaves at most the work file "<name>.XXXXXX" beside it (RemoveWorkFiles clears those).
#pragma once

#include <cstdio>
#include <functional>
#include <string_view>

enum class KReplaceMode { kKeep, kOwnerOnly };

enum class KReplaceFailure {
    kNone,
    kCreate,  // the temporary file could not be made (a missing or read-only directory ...)
    kWrite,   // fill, the flush, the sync or the close failed
    kRename,  // the whole temporary file could not take the target's name
    kExists,  // KCreateNewFile: a file of that name is there
};

// Writes the contents into the open temporary file; false when a write failed.
using KFileFiller = std::function<bool(FILE* file)>;

[[nodiscard]] int KReplaceFile(const char* path, const KFileFiller& fill,
                               KReplaceMode mode = KReplaceMode::kKeep,
                               KReplaceFailure* failure = nullptr);

// The same with the whole contents at hand.
[[nodiscard]] int KReplaceFileBytes(const char* path, std::string_view bytes,
                                    KReplaceMode mode = KReplaceMode::kKeep,
                                    KReplaceFailure* failure = nullptr);

[[nodiscard]] int KCreateNewFile(const char* path, const KFileFiller& fill,
                                 KReplaceMode mode = KReplaceMode::kKeep,
                                 KReplaceFailure* failure = nullptr);

// Moves a file (DOS or host paths) to a name that must not exist yet: 1 when moved. A name that
// is taken (in any case) is never replaced: 0 with *failure kExists, both files as they were.
// Across file systems the file is copied through KCreateNewFile and the source removed only
// once the copy is whole; any other failure leaves the source in place (0, kCreate, kWrite or
// kRename).
[[nodiscard]] int KMoveFileNoReplace(const char* from, const char* to,
                                     KReplaceFailure* failure = nullptr);
// The same where the file is to replace the one of its name, whole: across file systems the
// copy goes through KReplaceFile.
[[nodiscard]] int KMoveFileReplacing(const char* from, const char* to,
                                     KReplaceFailure* failure = nullptr);

// Removes the work files that interrupted KReplaceFile and KCreateNewFile calls left in a
// directory (DOS or host path): "<name>.XXXXXX", six letters or digits after the point, for
// the names that ours accepts (so that files of the user's that merely look alike stay).
// Answers how many were removed.
int RemoveWorkFiles(const char* dir, const std::function<bool(std::string_view name)>& ours);
