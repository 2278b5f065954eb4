// ReturnDocument: this year's return while it is built: the forms databases of its two pages
// (0 the taxpayer, 1 the spouse), their file names and the header images that become the
// headers of the client documents written for them (document.h).
//
// The roll-forward makes one per old client file: construct; New (page 0's database, name
// Untitled1); SetFileName(page 0, name) (the document becomes name + ".95"); the roll routines
// fill page 0's database; the page-0 header image receives the name fields, the partner file
// name and the SIN; SaveAs (titled, written); Close; destroy. Only page 0's document is
// written. LoadDocumentPages reads a document, and its partner's when the header names one,
// back into the two pages.
//
// The databases come from "frms.db" and the first database of a run takes form 217 (the
// application form every database shares) from the profile file "Q7K.pro", both in the
// working folder unless SetReturnDocumentFiles names others.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/kdatabase.h"
#include "kernel/kdirectory.h"
#include "kernel/kflagtype.h"
#include "kernel/relation.h"
#include "main/docheader.h"

class ReturnDocument;

// The page block: the two pages' databases as the link functions take them (person 0 is page
// 0, person 1 page 1), and which page is current.
class DocPages : public KPersonDatabases {
public:
    explicit DocPages(ReturnDocument* document) : document_(document) {}

    KDatabase* GetPersonDatabase(int16_t person) override;

    void SelectPage0();
    void SelectPage1();
    // Page 1 when page 0's database is current, else page 0.
    void Toggle();
    // True when a page other than page 0 is current.
    bool IsOtherPage() const { return current_ != 0; }
    int CurrentPage() const { return current_; }
    KDatabase* CurrentDatabase() const { return page(current_); }

    int SetFileName(int page, const KString& name);
    KDatabase* SetPath(int page, const KString& name);

private:
    friend class ReturnDocument;
    KDatabase* page(int n) const { return databases_[n & 1].get(); }

    ReturnDocument* document_;
    int current_ = 0;
    std::unique_ptr<KDatabase> databases_[2];
};

class ReturnDocument {
public:
    static constexpr int kPages = 2;

    explicit ReturnDocument(int flag = 0);
    virtual ~ReturnDocument();
    ReturnDocument(const ReturnDocument&) = delete;
    ReturnDocument& operator=(const ReturnDocument&) = delete;

    // 1, and nothing else.
    virtual int Close();
    // Names page 0's document "Untitled1" and creates page 0's database: 1, or 0 when frms.db
    // cannot be loaded or memory runs out.
    [[nodiscard]] virtual int New();
    // LoadDocumentPages; the document is titled after it succeeded. 1 / 0.
    [[nodiscard]] virtual int Open();
    // An untitled document goes through SaveAs; otherwise clears the modified word and writes
    // page 0's document (SaveDocument). 1 / 0.
    [[nodiscard]] virtual int Save();
    // Titles the document, gives page 1's document record page 0's directory and type, then
    // Save. 1 / 0.
    [[nodiscard]] virtual int SaveAs();

    // The page's path text becomes `name`, its document file name `name` + ".95". 0.
    int SetFileName(int page, const KString& name);
    // Page 1's document becomes `name` + ".95" and gets a database when it has none; page 1's
    // database (null when none could be made).
    KDatabase* SetPath(int page, const KString& name);

    void SelectPage(int page);
    int GetCurrentPage() const { return pages_.CurrentPage(); }
    void SetModified(int value) { modified_ = value; }
    int GetModified() const { return modified_; }
    bool IsUntitled() const { return untitled_ != 0; }

    DocPages& Pages() { return pages_; }
    // The page's database, null until it was created.
    KDatabase* Database(int page) const { return pages_.page(page); }
    void SetDatabase(int page, std::unique_ptr<KDatabase> database);
    KDocHeader& HeaderImage(int page) { return headers_[page & 1]; }
    const KDocHeader& HeaderImage(int page) const { return headers_[page & 1]; }
    KFileSpec& FormatFile(int page) { return formatFiles_[page & 1]; }
    KFileSpec& DocumentFile(int page) { return documentFiles_[page & 1]; }
    const KFileSpec& DocumentFile(int page) const { return documentFiles_[page & 1]; }
    // The page's path text (empty when none was given).
    const char* PathText(int page) const { return paths_[page & 1]; }
    // The current page's format file name, ".fmt" added when it has no '.'.
    std::string FormatFileName() const;
    // The current page's format file as a path.
    std::string FormatFilePath() const;
    // The page's document file as a path: the directory and the name joined by '\' when the
    // directory is not empty.
    std::string DocumentPath(int page) const;

private:
    friend int LoadDocumentPages(ReturnDocument& document);

    DocPages pages_;
    int saveAsWord_ = 0;  // set by SaveAs, cleared by New and Open; not read
    KDocHeader headers_[kPages];
    int modified_ = 0;
    KFileSpec formatFiles_[kPages];
    KFileSpec documentFiles_[kPages];
    KString paths_[kPages];
    int untitled_ = 1;
};

// Where the documents' databases and the profile defaults are read from (by default "frms.db"
// and "Q7K.pro" in the working folder); null keeps the current setting.
void SetReturnDocumentFiles(const char* frmsDb, const char* profile);

// A new forms database loaded from frms.db, or null. The first database of the run (the
// application-form table did not exist before its load) has form 217 filled from the profile
// file.
std::unique_ptr<KDatabase> CreateDatabase(ReturnDocument& document);

// Builds the header of page 0 from its database and its header image and writes page 0's
// document (WriteDocument). 1 / 0.
[[nodiscard]] int SaveDocument(ReturnDocument& document);

// Reads page 0's document and, when its header names one, the partner's, into the two pages
// (the taxpayer's always on page 0) with their links applied. 1 when all was read; 0 leaves
// the document's pages as they were.
[[nodiscard]] int LoadDocumentPages(ReturnDocument& document);
