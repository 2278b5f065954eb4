#include "kernel/ktempfile.h"

#include <unistd.h>

#include <cstdlib>

#include "kernel/kassert.h"
#include "kernel/kfilehelp.h"
#include "kernel/kreport.h"
#include "platform/dos/dospath.h"

namespace {

KTempFile* gHead = nullptr;

std::string& TempDir() {
    static std::string dir;
    return dir;
}

// Takes p out of the list; false when it is not in it.
bool Unlink(KTempFile* p) {
    for (KTempFile** link = &gHead; *link; link = &(*link)->next) {
        if (*link == p) {
            *link = p->next;
            p->next = nullptr;
            return true;
        }
    }
    return false;
}

}  // namespace

FILE* CreateExclusiveFile(const std::string& dir, const char* prefix, const char* mode,
                          std::string* name) {
    std::string host;
    if (dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        host = tmp && *tmp ? tmp : "/tmp";
    } else {
        host = dos::ToHostPath(dir);
    }
    if (host.empty() || host.back() != '/')
        host += '/';
    std::string tmpl = host + prefix + "XXXXXX";
    const int fd = mkstemp(tmpl.data());  // O_EXCL, mode 0600
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, mode);
    if (!f) {
        close(fd);
        unlink(tmpl.c_str());
        return nullptr;
    }
    *name = tmpl;
    return f;
}

const std::string& GetTempDir() {
    return TempDir();
}
void SetTempDir(const std::string& dir) {
    TempDir() = dir;
}

KTempFile* FirstTempFile() {
    return gHead;
}

KTempFile* NewTempFile() {
    if (IsSendora())
        KAddExitCleanup(DeleteAllTempFiles);
    auto* p = new KTempFile;
    p->next = gHead;
    gHead = p;
    return p;
}

FILE* OpenTempFile(KTempFile* p) {
    if (!p)
        return nullptr;
    if (!KRTL_CHECK(p->pF == NULL))
        return p->pF;
    if (!p->created) {
        std::string name;
        p->pF = CreateExclusiveFile(TempDir(), "tfm", "w+b", &name);
        if (p->pF) {
            p->name = name;
            p->created = 1;
        }
    } else {
        p->pF = std::fopen(p->name.c_str(), "r+b");
    }
    (void)KRTL_CHECK(p->pF != NULL);
    return p->pF;
}

int CloseTempFile(KTempFile* p) {
    if (!p || !p->pF)
        return EOF;
    const int r = std::fclose(p->pF);
    p->pF = nullptr;
    return r;
}

int CommitTempFile(KTempFile* p, const char* target) {
    if (!p)
        return 0;
    bool listed = false;
    for (KTempFile* q = gHead; q; q = q->next)
        listed = listed || q == p;
    if (!listed) {
        if (!IsTessaro())
            KRtlAssertFailed("\"TEMP FILE NO FOUND\" == NULL", __FILE__, __LINE__);
        return 0;
    }
    if (p->pF)
        CloseTempFile(p);
    if (!p->created || !MoveOrCopyFile(p->name.c_str(), target))
        return 0;
    Unlink(p);
    delete p;
    return 1;
}

void DeleteTempFile(KTempFile* pToDelete) {
    if (!pToDelete)
        return;
    if (!KRTL_CHECK(pToDelete->pF == NULL))
        CloseTempFile(pToDelete);
    if (!Unlink(pToDelete))
        return;  // not ours (or gone already): nothing to free
    if (pToDelete->created)
        std::remove(pToDelete->name.c_str());
    delete pToDelete;
}

void DeleteAllTempFiles() {
    while (KTempFile* p = gHead) {
        gHead = p->next;
        if (p->pF)
            std::fclose(p->pF);
        if (p->created)
            std::remove(p->name.c_str());
        delete p;
    }
}

int64_t GetTempFileSize(KTempFile* p) {
    if (!p || !p->created)
        return 0;
    if (p->pF)
        return GetStreamLength(p->pF);
    const int64_t size = GetFileSize(p->name.c_str());
    return size < 0 ? 0 : size;
}
