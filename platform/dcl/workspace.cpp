#include "platform/dcl/workspace.h"

#include <cstring>
#include <new>

#include "platform/dcl/dcl.h"

namespace dcl {

std::unique_ptr<Workspace> Workspace::Create() {
    auto* data = new (std::nothrow) WorkspaceData;
    if (data == nullptr)
        return nullptr;
    // Cleared once so that no byte of it is ever read unset; later calls need no clearing.
    std::memset(data, 0, sizeof *data);
    auto* work = new (std::nothrow) Workspace(data);
    if (work == nullptr) {
        delete data;
        return nullptr;
    }
    return std::unique_ptr<Workspace>(work);
}

Workspace::~Workspace() {
    delete data_;
}

const char* ResultText(int result) {
    switch (result) {
        case kOk:
            return "success";
        case kInvalidDictSize:
            return "invalid dictionary size";
        case kInvalidMode:
            return "invalid literal mode";
        case kBadData:
            return "damaged compressed data";
        case kReadError:
            return "read error";
        case kWriteError:
            return "write error";
        case kUnexpectedEnd:
            return "unexpected end of compressed data";
        case kOutputLimit:
            return "data expands beyond its allowed size";
        case kNoMemory:
            return "out of memory";
        default:
            return "unknown error";
    }
}

}  // namespace dcl
