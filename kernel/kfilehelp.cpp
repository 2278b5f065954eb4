#include "kernel/kfilehelp.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "kernel/kfile.h"
#include "platform/dos/dospath.h"

namespace {

bool RealRename(const char* from, const char* to) {
    return dos::RenameFile(from, to);
}

KRenameFunction gRename = RealRename;

constexpr size_t kBlock = 4096;

// Copies from src into a newly created dst; true when every byte arrived and dst closed well.
bool CopyFile(const std::string& src, const std::string& dst, bool* createdRegular) {
    *createdRegular = false;
    FILE* in = std::fopen(src.c_str(), "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(dst.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    struct stat st;
    *createdRegular = fstat(fileno(out), &st) == 0 && S_ISREG(st.st_mode);
    bool ok = true;
    char buf[kBlock];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    if (std::ferror(in))
        ok = false;
    std::fclose(in);
    if (std::fclose(out) != 0)
        ok = false;
    return ok;
}

}  // namespace

void SetRenameFunctionForTest(KRenameFunction fn) {
    gRename = fn ? fn : RealRename;
}

int KRenameFile(const char* from, const char* to) {
    return from && to && gRename(from, to) ? 1 : 0;
}

int KRenameHostFile(const std::string& from, const std::string& to) {
    if (gRename != RealRename)
        return gRename(from.c_str(), to.c_str()) ? 1 : 0;
    if (::rename(from.c_str(), to.c_str()) != 0)
        return 0;
    dos::NoteHostName(from, false);
    dos::NoteHostName(to, true);
    return 1;
}

int ReadTextLines(const char* path, std::vector<std::string>* lines, bool* exists) {
    lines->clear();
    if (exists)
        *exists = false;
    KTextFile f;
    if (!path || !f.Open(path, KVios::in | KVios::nocreate))
        return 0;
    if (exists)
        *exists = true;
    // The lines as KTextFile::GetChar gives them (CR LF and a lone CR end a line, as LF does),
    // taken from blocks of the file rather than a character at a time.
    std::string line;
    bool pending = false;
    bool afterCr = false;  // the last character was a CR: an LF right after it ends no line
    char block[16384];
    for (size_t n = sizeof block; n == sizeof block;) {  // a short read is the end or an error
        n = std::fread(block, 1, sizeof block, f.GetFile());
        if (n == 0)
            break;
        const char* p = block;
        const char* const end = block + n;
        if (afterCr && *p == '\n')
            ++p;
        afterCr = false;
        while (p < end) {
            const char* stop = p;
            while (stop < end && *stop != '\n' && *stop != '\r')
                ++stop;
            if (stop > p) {
                line.append(p, stop);
                pending = true;
            }
            if (stop == end)
                break;
            lines->push_back(std::move(line));
            line.clear();
            pending = false;
            p = stop + 1;
            if (*stop == '\r') {
                if (p == end)
                    afterCr = true;
                else if (*p == '\n')
                    ++p;
            }
        }
    }
    if (pending)
        lines->push_back(std::move(line));
    return std::ferror(f.GetFile()) == 0 ? 1 : 0;
}

int CanOpenFile(const char* path) {
    if (!path)
        return 0;
    FILE* f = std::fopen(dos::ToHostPath(path).c_str(), "r");
    if (!f)
        return 0;
    std::fclose(f);
    return 1;
}

int64_t GetStreamLength(FILE* f) {
    const off_t pos = ftello(f);
    if (pos < 0 || fseeko(f, 0, SEEK_END) != 0)
        return -1;
    const off_t len = ftello(f);
    fseeko(f, pos, SEEK_SET);
    return static_cast<int64_t>(len);
}

int64_t GetFileSize(const char* path) {
    if (!path)
        return -1;
    FILE* f = std::fopen(dos::ToHostPath(path).c_str(), "rb");
    if (!f)
        return -1;
    const int64_t len = GetStreamLength(f);
    std::fclose(f);
    return len;
}

int MoveOrCopyFile(const char* from, const char* to) {
    if (!from || !to)
        return 0;
    if (KRenameFile(from, to))
        return 1;
    const std::string src = dos::ToHostPath(from);
    const std::string dst = dos::ToHostPath(to);
    bool createdRegular = false;
    if (!CopyFile(src, dst, &createdRegular)) {
        if (createdRegular)
            std::remove(dst.c_str());
        return 0;
    }
    // The copy is whole; a source that cannot be removed leaves two copies but loses nothing.
    std::remove(src.c_str());
    return 1;
}

int CopyStreamBytes(FILE* to, FILE* from, int64_t n) {
    if (!to || !from)
        return 0;
    if (n == -1)
        n = GetStreamLength(from);
    bool ok = n >= 0;
    char buf[kBlock];
    int64_t left = ok ? n : 0;
    while (left > 0) {
        const size_t chunk =
            left > static_cast<int64_t>(kBlock) ? kBlock : static_cast<size_t>(left);
        if (std::fread(buf, 1, chunk, from) != chunk || std::fwrite(buf, 1, chunk, to) != chunk) {
            ok = false;
            break;
        }
        left -= static_cast<int64_t>(chunk);
    }
    std::fseek(to, 0, SEEK_SET);
    std::fseek(from, 0, SEEK_SET);
    return ok ? 1 : 0;
}
