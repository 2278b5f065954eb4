// The roll routines' test bench: last year's file written by oldclient from a description,
// loaded through the model's libraries as tessaro loads it, and a new return document (New)
// over the build's frms.db; the routines run on the RollContext it hands out, and the readers
// look at the new elements of the current copy of a form on page 0.
//
//   RollFixture roll;
//   ASSERT_TRUE(roll.Load("cell 500 \"JOHN\"\nform TOADBL 2 350.00\n"));
//   RollForm199(roll.Context());
//   EXPECT_EQ(roll.Text(199, 10), "JOHN");
//
// A description is oldclient's (tools/oldclient/clientdescription.h). Each fixture has a
// private folder for the file, the engine's temporary files and the profile file; the engine's
// process-wide state and the application forms are reset on both ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/clientfile.h"
#include "main/returndocument.h"
#include "rollforward/rollcontext.h"
#include "tests/support/tempdir.h"

namespace rolltest {

// Writes `description` as last year's file `name` in `dir` with oldclient: its path, or empty
// (and a test failure) when oldclient refused it.
std::string WriteLastYear(const std::string& dir, const std::string& name,
                          const std::string& description);

// The listing of a client document by tools/clientdoc (its own reader, not the product's):
// "document: header length 364, ...", "name \"...\"", "sin N", "partner \"...\"", then the
// sections with every copy's elements ("      10 S \"SMITH\""). Empty when it was refused.
std::string ListDocument(const std::string& path);
// Runs a shell command line; its standard output, and its exit status in *status.
std::string RunCommand(const std::string& command, int* status = nullptr);

class RollFixture {
public:
    RollFixture();
    ~RollFixture();
    RollFixture(const RollFixture&) = delete;
    RollFixture& operator=(const RollFixture&) = delete;

    // Writes the file, opens the libraries, loads it and makes the return document: true when
    // every step succeeded.
    bool Load(const std::string& description);
    // The same over a file already on disk.
    bool LoadFile(const std::string& path);

    RollContext& Context() { return context_; }
    engine::ClientFile& Client() { return *client_; }
    ReturnDocument& Document() { return *document_; }
    KDatabase& Forms() { return context_.Forms(); }
    const std::string& Dir() const { return dir_.path(); }
    std::string Path(const std::string& name) const { return dir_ / name; }

    // Last year's cells, as the routines read them, and set for a case.
    std::string OldText(uint32_t cell);
    void SetOld(uint32_t cell, const std::string& text, uint8_t flags = 0);

    // The element of the current copy of `form` on page 0: whether it is there, and its value
    // as text, real, long and flags (empty / 0 when it is not there or of another type).
    bool Has(uint16_t form, uint16_t element);
    std::string Text(uint16_t form, uint16_t element);
    double Real(uint16_t form, uint16_t element);
    int32_t Long(uint16_t form, uint16_t element);
    uint8_t Flags(uint16_t form, uint16_t element);
    uint8_t Type(uint16_t form, uint16_t element);
    // Copies of the form on page 0.
    uint16_t Copies(uint16_t form);

private:
    testsupport::TempDir dir_;
    std::unique_ptr<engine::ClientFile> client_;
    std::unique_ptr<ReturnDocument> document_;
    RollContext context_;
    int files_ = 0;
};

}  // namespace rolltest
