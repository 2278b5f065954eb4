// ClientFile: opening the libraries, loading last year's file, selecting forms.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/cellindex.h"
#include "engine/clientfile.h"
#include "engine/edition.h"
#include "engine/enginehooks.h"
#include "engine/enginesetup.h"
#include "engine/formbasetable.h"
#include "engine/formsdir.h"
#include "engine/formstable.h"
#include "engine/formtokens.h"
#include "engine/imploded.h"
#include "engine/resourcelibrary.h"
#include "engine/resourcestream.h"
#include "engine/setstrings.h"
#include "engine/tempname.h"
#include "kernel/kbytes.h"

namespace engine {

namespace {

constexpr uint16_t kImplodedBit = 0x8000;
constexpr uint16_t kStateBits = 0x7000;  // bits 12 to 14
constexpr uint16_t kKeptFlagBits = 0x8e07;
constexpr uint16_t kMorvexBit = 0x2000;

SectionEntry Section(const uint8_t* header, int offset) {
    return ReadSectionEntry(header + offset);
}

}  // namespace

int ClientFile::OpenLibraries(const char* directory) {
    EngineString prefix;
    GetStringResource(kStringLibraryPrefix, prefix);
    std::string base = directory && *directory ? std::string(directory) + "/" : std::string();
    if (!OpenResourceLibrary((base + prefix.c_str() + "D.RES").c_str()) &&
        !OpenResourceLibrary((base + prefix.c_str() + "W.RES").c_str()))
        return 0;
    librariesOpen_ = true;
    OpenListedLibraries();
    char type[5];
    VersionType(type);
    FileStream* library = nullptr;
    uint32_t start = 0, end = 0;
    if (!FindResource("header", type, 0, &library, &start, &end)) {
        CloseLibraries();
        return 0;
    }
    LoadEngineCounts();
    directory_.reset(new (std::nothrow) FormDirectory);
    // Without the cell index nothing can be read at all: the caller ends the run, and the
    // temporary files of this object go with it (no abort that would leave them behind).
    if (!CreateCellIndex() || !GetCellIndex()->Load()) {
        FreeCellIndex();
        CloseLibraries();
        return kLibrariesFatal;
    }
    OpenFormsTable();
    SetStringTable::LoadSetStrings();
    ResetFormBaseTable();
    return 1;
}

void ClientFile::CloseLibraries() {
    if (!librariesOpen_)
        return;
    CloseFormsTable();
    directory_.reset();
    FormDirectory::FreeTables();
    SetStringTable::FreeSetStrings();
    CloseResourceLibraries();
    librariesOpen_ = false;
}

int ClientFile::InitFromResources() {
    char type[5];
    VersionType(type);
    ResourceStream preset;
    if (!preset.OpenResource("header", type) ||
        preset.Read(header_, kClientHeaderSize) != kClientHeaderSize)
        return 0;
    if (!CreateTables() || !cells_.Allocate() || !tokens_.Init() || !AttachTables())
        return 0;
    BindArena();
    CreateScriptContext();  // a context that cannot be made leaves the pointer empty
    return 1;
}

int ClientFile::IsAcceptable() const {
    if (!GetEditionFlags().wQuebecPart && GetLE16(header_ + kHeaderQuebecMark) != 0)
        return 0;
    return (GetFlags2() & kMorvexBit) ? 0 : 1;
}

int ClientFile::MakeTempStream(FileStream& stream, EngineString& name) {
    if (!MakeTempName(nullptr, nullptr, name))
        return 0;
    if (stream.Open(name, kOpenTemp))
        return 1;
    stream.Remove(name);
    return 0;
}

int ClientFile::Expand(FileStream& stream, EngineString& name) {
    FileStream temp;
    if (!MakeTempStream(temp, name)) {
        stream.Close();
        return 0;
    }
    auto discard = [&] {
        temp.Close();
        temp.Remove(name);
        name = "";
    };
    // The copy is a plain file: its header says so. The header in memory keeps the file's
    // own flags (GetFlags is negative for an imploded file).
    uint8_t header[kClientHeaderSize];
    std::memcpy(header, header_, sizeof header);
    PutLE16(header + kHeaderFlags, static_cast<uint16_t>(GetFlags() & ~kImplodedBit));
    temp.Write(header, sizeof header);
    if (temp.HasWriteError()) {
        discard();
        stream.Close();
        return 0;
    }
    ImplodedReader reader;
    const int result = reader.Explode(stream, temp, GetLE32(header_ + kHeaderImplodedSize));
    if (result == ImplodedReader::kNothingWritten) {
        discard();
        stream.SeekToBegin();
        return 1;
    }
    // A damaged body, or a copy the disk could not take whole, is never read as the file.
    if (result != ImplodedReader::kExploded || temp.HasWriteError()) {
        discard();
        stream.Close();
        return 0;
    }
    stream.Close();
    temp.Close();
    if (stream.Open(name, 0))
        return 1;
    temp.Remove(name);
    name = "";
    return 0;
}

int ClientFile::Load(const char* path) {
    if (!InitFromResources())
        return 0;
    FileStream stream;
    if (!stream.Open(path, 0))
        return 0;
    if (stream.Read(header_, kClientHeaderSize) != kClientHeaderSize || !IsAcceptable())
        return 0;
    const int fileVersion = GetLE16(header_ + kHeaderFileVersion);
    if (fileVersion < 941 || fileVersion > 942)
        return 0;
    EngineString expanded;
    if (GetFlags() & kImplodedBit) {
        if (!Expand(stream, expanded))
            return 0;
        uint8_t scratch[kClientHeaderSize];
        if (stream.Read(scratch, sizeof scratch) != sizeof scratch) {
            stream.Close();
            if (!expanded.IsEmpty())
                stream.Remove(expanded);
            return 0;
        }
    }
    if ((GetFlags() & kStateBits) == kStateBits)
        SetFlagBits(GetFlags() & 0x1f8);
    const int dataVersion = static_cast<int16_t>(GetLE16(header_ + kHeaderDataVersion));
    const int quebec = static_cast<int16_t>(GetLE16(header_ + kHeaderQuebecMark)) > 0 ? 1 : 0;

    int ok = LoadForms(stream, dataVersion, quebec);
    ok = ok && cells_.Read(stream, Section(header_, kHeaderSixByteSection),
                           Section(header_, kHeaderTextSection),
                           Section(header_, kHeaderSevenByteSection));
    if (ok && quebec && GetEditionFlags().wQuebecPart)
        ok = cells_.ReadQuebec(stream, dataVersion, Section(header_, kHeaderQuebecSixByteSection),
                               Section(header_, kHeaderQuebecTextSection),
                               Section(header_, kHeaderQuebecSevenByteSection),
                               Section(header_, kHeaderSecondSevenByteSection));
    // Tokens that cannot be converted keep their defaults; the file is still read.
    if (ok)
        ConvertFormTokens(stream, dataVersion, quebec, Section(header_, kHeaderTokenSection),
                          tokens_);
    ok = ok && LoadTables(&stream);
    stream.Close();
    if (!expanded.IsEmpty())
        stream.Remove(expanded);
    if (!ok)
        return 0;
    cells_.BindEngine();
    if (!GetCurrentClientFile())
        SetCurrentClientFile(this);
    RunSetupRulesAfterLoad();
    return 1;
}

int ClientFile::SelectForm(int number, void* extra) {
    char name[7];
    FormNameOfNumber(number, name);
    if (number < 0 || std::strcmp(name, "failed") == 0)
        return 0;
    const int result = LoadFormIntoArena(name, number, extra);
    if (result == kFormLoaded || result == kFormDefaults)
        return result;
    // An empty or undefined form is absent, and its arena holds nothing of the form before.
    ClearArena();
    return 0;
}

int ClientFile::OpenTables() {
    if (!InitFromResources())
        return 0;
    cells_.LoadDefaults();
    tokens_.Reset();
    const int made = LoadTables(nullptr);
    cells_.BindEngine();
    RunSetupRules();
    return made;
}

void ClientFile::SetField80(uint8_t byte, const char* chars) {
    header_[kHeaderField80] = byte;
    std::memset(header_ + kHeaderField80 + 1, 0, 7);
    if (chars)
        std::memcpy(header_ + kHeaderField80 + 1, chars, strnlen(chars, 7));
}

uint16_t ClientFile::GetWord90() const {
    return GetLE16(header_ + kHeaderWord90);
}

void ClientFile::SetWord90Bits(uint16_t bits) {
    PutLE16(header_ + kHeaderWord90, static_cast<uint16_t>(bits | (GetWord90() & kKeptFlagBits)));
}

uint16_t ClientFile::GetFlags2() const {
    return GetLE16(header_ + kHeaderFlags2);
}

void ClientFile::SetFlagBits(uint16_t bits) {
    PutLE16(header_ + kHeaderFlags, static_cast<uint16_t>(bits | (GetFlags() & kKeptFlagBits)));
}

void ClientFile::GetArenaCounts(uint16_t& ints, uint16_t& textBytes, uint16_t& decimals) const {
    GetCurrentCounts(ints, textBytes, decimals);
}

}  // namespace engine
