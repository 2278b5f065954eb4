#include "efile/core/namedfile.h"

#include "efile/core/efilemsg.h"
#include "kernel/kreplacefile.h"
#include "kernel/kreport.h"

int MakeNamedFile(const char* path, bool text, const std::function<int(KFile&)>& write) {
    bool started = false;
    int written = 0;
    KReplaceFailure failure = KReplaceFailure::kNone;
    const int made = KCreateNewFile(
        path,
        [&](FILE* file) {
            started = true;
            if (text) {
                NamedTextFile stream(file, path);
                written = write(stream);
                return written && stream.Flush().good();
            }
            NamedFile stream(file, path);
            written = write(stream);
            return written && stream.Flush().good();
        },
        KReplaceMode::kKeep, &failure);
    if (made)
        return 1;
    if (!started || failure == KReplaceFailure::kExists)
        KReportError(MSG_CANNOT_OPEN, {path});
    else if (written)
        KReportError(MSG_WRITE_ERROR, {path});
    return 0;
}
