// The return document, its page block, and the save and load of its pages.

#include "main/returndocument.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "main/document.h"

namespace {

std::string gFrmsDb = "frms.db";
std::string gProfile = "Q7K.pro";

constexpr uint16_t kClientForm = 199;
constexpr uint16_t kClientName = 10;
constexpr uint16_t kClientSin = 11;
constexpr uint16_t kFileForm = 2;
constexpr uint16_t kFileMark = 3;
constexpr uint16_t kSendForm = 1;
constexpr uint16_t kSendMark = 1;
constexpr uint16_t kPreparerForm = 267;
constexpr uint16_t kTaxpayerMark = 123;
constexpr size_t kHeaderNameChars = 40;

// The text of a string element of the current copy; null for another type or no element.
const char* ElementText(const KDatabase* database, uint16_t form, uint16_t element) {
    if (database == nullptr || form >= database->GetMaxForms())
        return nullptr;
    const KForm* pForm = database->GetForm(form);
    if (pForm == nullptr || element >= pForm->GetMaxElems() || pForm->FindCopy(0) == nullptr)
        return nullptr;
    const KFlagType* value = database->GetElement(form, element, 0);
    if (value == nullptr || value->GetType() != KFlagType::isString)
        return nullptr;
    return *static_cast<const KString*>(value);
}

bool HoldsX(const KDatabase* database, uint16_t form, uint16_t element) {
    const char* text = ElementText(database, form, element);
    return text != nullptr && std::strcmp(text, "X") == 0;
}

// The SIN element's value: a whole number as it is, a text read as a number, else 0.
uint32_t ElementNumber(const KDatabase* database, uint16_t form, uint16_t element) {
    if (database == nullptr || form >= database->GetMaxForms())
        return 0;
    const KForm* pForm = database->GetForm(form);
    if (pForm == nullptr || element >= pForm->GetMaxElems() || pForm->FindCopy(0) == nullptr)
        return 0;
    const KFlagType* value = database->GetElement(form, element, 0);
    if (value == nullptr)
        return 0;
    if (value->GetType() == KFlagType::isLong)
        return static_cast<uint32_t>(static_cast<const KLong*>(value)->GetValue());
    if (value->GetType() == KFlagType::isString)
        return static_cast<uint32_t>(std::atol(*static_cast<const KString*>(value)));
    return 0;
}

void CopyText(char* to, size_t size, const char* from) {
    std::snprintf(to, size, "%s", from ? from : "");
}

}  // namespace

// ---- the page block -------------------------------------------------------------------------

KDatabase* DocPages::GetPersonDatabase(int16_t person) {
    if (person != 0 && person != 1)
        return nullptr;
    return page(person);
}

void DocPages::SelectPage0() {
    current_ = 0;
}

void DocPages::SelectPage1() {
    current_ = 1;
}

void DocPages::Toggle() {
    current_ = current_ == 0 ? 1 : 0;
}

int DocPages::SetFileName(int page, const KString& name) {
    return document_->SetFileName(page, name);
}

KDatabase* DocPages::SetPath(int page, const KString& name) {
    return document_->SetPath(page, name);
}

// ---- the document ---------------------------------------------------------------------------

ReturnDocument::ReturnDocument(int /*flag*/) : pages_(this) {
    pages_.SelectPage0();
    for (int p = 0; p < kPages; ++p) {
        formatFiles_[p].type = "fmt";
        formatFiles_[p].name = "final.fmt";
        documentFiles_[p].type = "95";
    }
}

ReturnDocument::~ReturnDocument() = default;

int ReturnDocument::Close() {
    return 1;
}

int ReturnDocument::New() {
    saveAsWord_ = 0;
    char name[16];
    std::snprintf(name, sizeof name, "Untitled%d", 1);
    documentFiles_[0].name = name;
    std::unique_ptr<KDatabase> database = CreateDatabase(*this);
    if (!database)
        return 0;
    pages_.databases_[0] = std::move(database);
    return 1;
}

int ReturnDocument::Open() {
    saveAsWord_ = 0;
    if (!LoadDocumentPages(*this))
        return 0;
    untitled_ = 0;
    return 1;
}

int ReturnDocument::Save() {
    if (untitled_)
        return SaveAs();
    modified_ = 0;
    return SaveDocument(*this);
}

int ReturnDocument::SaveAs() {
    untitled_ = 0;
    documentFiles_[1].dir = documentFiles_[0].dir;
    documentFiles_[1].type = documentFiles_[0].type;
    saveAsWord_ = 1;
    return Save();
}

int ReturnDocument::SetFileName(int page, const KString& name) {
    paths_[page & 1] = name;
    documentFiles_[page & 1].name = std::string(static_cast<const char*>(name)) + ".95";
    return 0;
}

KDatabase* ReturnDocument::SetPath(int /*page*/, const KString& name) {
    documentFiles_[1].name = std::string(static_cast<const char*>(name)) + ".95";
    if (!pages_.databases_[1])
        pages_.databases_[1] = CreateDatabase(*this);
    return pages_.databases_[1].get();
}

void ReturnDocument::SelectPage(int page) {
    if (page == 0)
        pages_.SelectPage0();
    else
        pages_.SelectPage1();
}

void ReturnDocument::SetDatabase(int page, std::unique_ptr<KDatabase> database) {
    pages_.databases_[page & 1] = std::move(database);
}

std::string ReturnDocument::FormatFileName() const {
    std::string name = formatFiles_[pages_.CurrentPage()].name;
    if (name.find('.') == std::string::npos)
        name += ".fmt";
    return name;
}

std::string ReturnDocument::FormatFilePath() const {
    KFileSpec file = formatFiles_[pages_.CurrentPage()];
    file.name = FormatFileName();
    KString path;
    FileSpecToPath(path, &file);
    return static_cast<const char*>(path);
}

std::string ReturnDocument::DocumentPath(int page) const {
    const KFileSpec& file = documentFiles_[page & 1];
    if (file.dir.path.empty())
        return file.name;
    KString path;
    FileSpecToPath(path, &file);
    return static_cast<const char*>(path);
}

void SetReturnDocumentFiles(const char* frmsDb, const char* profile) {
    if (frmsDb != nullptr)
        gFrmsDb = frmsDb;
    if (profile != nullptr)
        gProfile = profile;
}

namespace {

std::unique_ptr<KDatabase> NewFormsDatabase() {
    std::unique_ptr<KDatabase> database(new (std::nothrow) KDatabase);
    if (!database)
        return nullptr;
    const bool appFormsBefore = AppFormTableExists();
    if (!database->Load(gFrmsDb.c_str()))
        return nullptr;
    // Application forms are shared by every database: the profile defaults are read once, into
    // the first database of the run, and every later document sees them.
    if (!appFormsBefore)
        (void)ReadProfileFile(*database, gProfile.c_str());
    return database;
}

}  // namespace

std::unique_ptr<KDatabase> CreateDatabase(ReturnDocument& /*document*/) {
    return NewFormsDatabase();
}

int SaveDocument(ReturnDocument& document) {
    KDocHeader headers[ReturnDocument::kPages];
    const int pages = document.Database(1) != nullptr ? 2 : 1;
    for (int p = 0; p < pages; ++p) {
        const KDatabase* database = document.Database(p);
        const KDocHeader& image = document.HeaderImage(p);
        KDocHeader& h = headers[p];
        h.bFlag0 = 1;
        h.bFlag1 = 0;
        h.wYear = DOC_YEAR;
        h.wVersion = DOC_VERSION_WRITTEN;
        h.bPage = static_cast<uint8_t>(p);
        if (p == 0)
            CopyText(h.szPartnerFile, sizeof h.szPartnerFile, image.szPartnerFile);
        CopyText(h.szFormatFile, sizeof h.szFormatFile, document.FormatFile(p).name.c_str());
        const char* name = ElementText(database, kClientForm, kClientName);
        std::snprintf(h.szName, kHeaderNameChars + 1, "%.40s", name ? name : "");
        CopyText(h.szName2, sizeof h.szName2, document.HeaderImage(0).szName2);
        h.dwSin = ElementNumber(database, kClientForm, kClientSin);
        h.bStatus0 = image.bStatus0;
        const uint8_t kept = image.bFederalStatus;
        h.bFederalStatus =
            (kept == 0 || kept == 1 || kept == 5) && HoldsX(database, kFileForm, kFileMark) ? 1
                                                                                            : kept;
        h.bQuebecStatus = 0;
        h.bSendStatus = HoldsX(database, kSendForm, kSendMark) ? 1 : 0;
        std::memcpy(h.szPassword, image.szPassword, sizeof h.szPassword);
    }
    const KDatabase* taxpayer = document.Database(0);
    if (taxpayer == nullptr)
        return 0;
    const std::string path = document.DocumentPath(0);
    return WriteDocument(*taxpayer, path.c_str(), headers[0]);
}

namespace {

void KeepHeaderFacts(KDocHeader& image, const KDocHeader& read) {
    image.bStatus0 = read.bStatus0;
    image.bFederalStatus = read.bFederalStatus;
    image.bQuebecStatus = read.bQuebecStatus;
    std::memcpy(image.szName2, read.szName2, sizeof image.szName2);
    std::memcpy(image.szPassword, read.szPassword, sizeof image.szPassword);
}

void UseDocumentDatabase(KDocReadContext& context) {
    context.frmsDbPath = gFrmsDb;
    context.CreateDatabase = NewFormsDatabase;
}

}  // namespace

int LoadDocumentPages(ReturnDocument& document) {
    KDocReadContext first;
    UseDocumentDatabase(first);
    const std::string firstPath = document.DocumentPath(0);
    if (!ReadDocument(first, firstPath.c_str()))
        return 0;
    KDocHeader images[ReturnDocument::kPages] = {document.HeaderImage(0), document.HeaderImage(1)};
    KFileSpec files[ReturnDocument::kPages] = {document.DocumentFile(0), document.DocumentFile(1)};
    KeepHeaderFacts(images[0], first.header);
    std::unique_ptr<KDatabase> pages[ReturnDocument::kPages];

    if (first.header.bPage != 0 || first.header.szPartnerFile[0] != '\0') {
        files[1].name = first.header.szPartnerFile;
        KDocReadContext second;
        UseDocumentDatabase(second);
        KString partnerPath;
        FileSpecToPath(partnerPath, &files[1]);
        const std::string secondPath =
            files[1].dir.path.empty() ? files[1].name : std::string(partnerPath);
        if (!ReadDocument(second, secondPath.c_str()))
            return 0;
        if (HoldsX(second.pDatabase.get(), kPreparerForm, kTaxpayerMark)) {
            for (KDocLink& link : second.links)
                link.bPerson = link.bPerson == 0 ? 1 : 0;
            second.header.bPage = 1;
        }
        KeepHeaderFacts(images[1], second.header);
        if (files[0].name != second.header.szPartnerFile)
            return 0;
        if (first.header.bPage == 1) {
            std::swap(files[0], files[1]);
            std::swap(images[0], images[1]);
        }
        if (!second.links.empty()) {
            (void)ApplyLinkTable(second);
            (void)ApplyPartnerLinks(first, second);
        }
        pages[second.header.bPage & 1] = std::move(second.pDatabase);
    }
    if (!first.links.empty())
        (void)ApplyLinkTable(first);
    pages[first.header.bPage & 1] = std::move(first.pDatabase);

    for (int p = 0; p < ReturnDocument::kPages; ++p) {
        document.HeaderImage(p) = images[p];
        document.DocumentFile(p) = files[p];
        if (pages[p])
            document.SetDatabase(p, std::move(pages[p]));
    }
    document.SelectPage(first.header.bPage & 1);
    return 1;
}
