// The roll routines' test bench (rollfixture.h).

#include "rollfixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/cellindex.h"
#include "engine/enginestate.h"
#include "engine/tablerules.h"
#include "engine/tempname.h"
#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "kernel/kprofile.h"
#include "rollforward/rollshared.h"

namespace rolltest {

// The description goes to a .txt file beside the result, and oldclient turns it into the old file.
// Paths are put in single quotes for the shell, so dir and name must not contain one.
std::string WriteLastYear(const std::string& dir, const std::string& name,
                          const std::string& description) {
    const std::string text = dir + "/" + name + ".txt", file = dir + "/" + name;
    {
        // The inner block closes the stream, so the whole description is on disk before oldclient
        // reads it.
        std::ofstream out(text, std::ios::binary);
        out << description;
    }
    const std::string command = std::string(TAX_OLDCLIENT) + " --library " + TAX_MODEL_DIR +
                                "/QB1D.RES -o '" + file + "' '" + text + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "oldclient refused:\n" << description;
        return {};
    }
    return file;
}

// Only standard output is captured. The status is -1 when the command could not be started or did
// not exit normally, for instance when a signal ended it; otherwise it is the exit code.
std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status)
            *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    // Reading on to the end before pclose keeps a command with long output from blocking on a full
    // pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int rc = pclose(pipe);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string ListDocument(const std::string& path) {
    int status = 0;
    std::string listing = RunCommand(std::string(TAX_CLIENTDOC) + " list '" + path + "'", &status);
    return status == 0 ? listing : std::string();
}

// The temporary folder and the table rules are set after the engine reset, an order LoadFile
// repeats. Q7K.pro does not exist in the new folder until a test writes it.
RollFixture::RollFixture() {
    if (!dir_.ok())
        ADD_FAILURE() << "no temporary folder";
    SetKernelProgram(KProgram::Tessaro);
    engine::ResetEngineState();
    ResetAppForms();
    engine::SetTempNameDirectory(dir_.path().c_str());
    SetReturnDocumentFiles(TAX_FRMS_DB, (dir_ / "Q7K.pro").c_str());
    engine::InstallTableRules();
}

RollFixture::~RollFixture() {
    // The context points into the client and the document, so it is emptied first. Both objects
    // are then released by hand, because the members' own destructors would run only after the
    // engine reset below.
    context_ = {};
    document_.reset();
    client_.reset();
    engine::ResetEngineState();
    ResetAppForms();
    SetReturnDocumentFiles("frms.db", "Q7K.pro");
    SetKernelProgram(KProgram::Sendora);
}

bool RollFixture::Load(const std::string& description) {
    // The counter gives every Load a new name, LASTYEAR1.94, then LASTYEAR2.94, so a second load
    // leaves the first file alone.
    const std::string path =
        WriteLastYear(dir_.path(), "LASTYEAR" + std::to_string(++files_) + ".94", description);
    return !path.empty() && LoadFile(path);
}

// May be called repeatedly: everything from an earlier load is dropped before the engine is reset.
bool RollFixture::LoadFile(const std::string& path) {
    context_ = {};
    document_.reset();
    client_.reset();
    engine::ResetEngineState();
    engine::SetTempNameDirectory(dir_.path().c_str());
    engine::InstallTableRules();
    client_ = std::make_unique<engine::ClientFile>();
    if (client_->OpenLibraries(TAX_MODEL_DIR) != 1 || !client_->Load(path.c_str()))
        return false;
    document_ = std::make_unique<ReturnDocument>(0);
    if (!document_->New())
        return false;
    // Filled in only when every step has succeeded; after a failure it stays empty, and the
    // element readers then report nothing there.
    context_ = {client_.get(), document_.get(), engine::GetCellIndex()};
    return true;
}

// The zeroed buffer gives an empty text when nothing is written into it.
std::string RollFixture::OldText(uint32_t cell) {
    char buffer[256] = {};
    client_->Cells().GetText(cell, buffer, sizeof buffer);
    return buffer;
}

void RollFixture::SetOld(uint32_t cell, const std::string& text, uint8_t flags) {
    client_->Cells().SetText(cell, text.c_str(), 0);
    // Flags are set after the text, so the cell ends up with exactly the flags passed, 0 by
    // default.
    client_->Cells().SetFlags(cell, flags);
}

namespace {

// The null check lets the readers be called before a successful load.
const KFlagType* ElementOf(RollContext& context, uint16_t form, uint16_t element) {
    return context.document ? NewElement(context, form, element) : nullptr;
}

}  // namespace

bool RollFixture::Has(uint16_t form, uint16_t element) {
    return ElementOf(context_, form, element) != nullptr;
}

// An element of another type reads as empty here, and as 0 in Real and Long. A test that expects
// an empty value should check Has or Type as well.
std::string RollFixture::Text(uint16_t form, uint16_t element) {
    const KFlagType* v = ElementOf(context_, form, element);
    if (v == nullptr || v->GetType() != KFlagType::isString)
        return {};
    return static_cast<const char*>(*static_cast<const KString*>(v));
}

double RollFixture::Real(uint16_t form, uint16_t element) {
    const KFlagType* v = ElementOf(context_, form, element);
    if (v == nullptr || v->GetType() != KFlagType::isReal)
        return 0;
    return static_cast<const KReal*>(v)->GetValue();
}

int32_t RollFixture::Long(uint16_t form, uint16_t element) {
    const KFlagType* v = ElementOf(context_, form, element);
    if (v == nullptr || v->GetType() != KFlagType::isLong)
        return 0;
    return static_cast<const KLong*>(v)->GetValue();
}

uint8_t RollFixture::Flags(uint16_t form, uint16_t element) {
    const KFlagType* v = ElementOf(context_, form, element);
    return v ? v->GetFlags() : 0;
}

uint8_t RollFixture::Type(uint16_t form, uint16_t element) {
    const KFlagType* v = ElementOf(context_, form, element);
    return v ? v->GetType() : 0;
}

uint16_t RollFixture::Copies(uint16_t form) {
    // Form numbers run below GetMaxForms, so a larger one counts as no copies. Unlike the element
    // readers, this needs a loaded context.
    return form < Forms().GetMaxForms() ? Forms().CountCopies(form) : 0;
}

}  // namespace rolltest
