// The batch pickers: which files each lists, which choices it refuses and with which
// message, the limits, the titles and dialogs by language, and the program's current
// directory left as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/batches/batchpick.h"
#include "efile/batches/esp.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "tests/efile/pickers_test_util.h"

namespace {

using pickertest::PickerTest;
using pickertest::Strings;

// Drives the batch pickers without a screen. A test writes documents or batch files, builds a
// picker, and hands Run a function that works the open dialog and must end it with OK, Cancel or
// Escape. The function gathers lists, captions and results in locals that are compared once the
// dialog is closed, along with the picker's chosen paths and the messages in reporter_. Settings
// and the current directory are set before the picker is built, because its starting directory can
// be read as soon as it exists.
class efile_Pickers : public PickerTest {
protected:
    // The settings spell the directories differently from the disk, "clients" for Clients and a
    // backslash after Batch. The tests still expect paths as the disk has them, such as
    // Clients/D299.95.
    efile_Pickers() {
        WriteEfileIni({"[Path]", "Clients=clients", "Batch=Batch\\", "[EFile]", "Federal_Dest=11"});
        MakeDir("Clients");
        MakeDir("Batch");
    }
    // The messages shown since the last call, as ids with their arguments' texts.
    std::vector<std::pair<uint16_t, Strings>> Messages() {
        // Prompts are skipped but cleared along with the messages, so a test that counts prompts
        // must read reporter_.entries() itself and not call this first.
        std::vector<std::pair<uint16_t, Strings>> out;
        for (const auto& e : reporter_.entries()) {
            if (e.what != KRecordingReporter::What::Message)
                continue;
            Strings args;
            for (const KFormatArg& a : e.args)
                args.push_back(a.AsText());
            out.push_back({e.id, args});
        }
        reporter_.Clear();
        return out;
    }
    // The content is the same for every file, so the tests using this depend on the names alone.
    void Batch(const std::initializer_list<const char*> names) {
        for (const char* n : names)
            Write(std::string("Batch/") + n, "batch");
    }
};

using Shown = std::vector<std::pair<uint16_t, Strings>>;

TEST_F(efile_Pickers, FederalRefusesAnotherBatchKeyADuplicateAndADocumentWithoutTheForm) {
    const std::string first = FederalDoc("Clients/First.95", "  AB123000001");  // leading blanks go
    const std::string same = FederalDoc("Clients/Same.95", "AB123999999");
    const std::string other = FederalDoc("Clients/Other.95", "ZZ999000001");
    // The status lets a Federal picker list the document, but it is built as a Send document and
    // has no Federal form to take a key from.
    const std::string noForm = SendDoc("Clients/NoForm.95", "AB123", "0 1 0 1");
    FederalBatchDialog picker(Path("Batch/F0000012.PRO").c_str());
    struct Step {
        std::string path;
        int result;
        Shown shown;
    };
    std::vector<Step> steps;
    Run(picker, DLG_FEDERAL_BATCH, [&](XFileDialogDriver& d) {
        // The order matters: the first accepted document sets the batch key that the later ones
        // are held against, and first comes again once it is already chosen.
        for (const std::string& p : {first, other, first, same, noForm}) {
            steps.push_back({p, picker.AddFile(GetFileNamePart(p.c_str())), Messages()});
        }
        d.PressEscape();
    });
    // Guards the indexing below, and also fails if the dialog never ran the function.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].result, 1);
    EXPECT_TRUE(steps[0].shown.empty());
    // The key is the first five characters after the leading blanks: "  AB123000001" gives AB123,
    // which AB123999999 shares and ZZ999000001 does not.
    EXPECT_STREQ(picker.BatchKey(), "AB123");
    EXPECT_EQ(steps[1].result, 0);
    // The arguments are the refused document's path, its own key and the key of the batch.
    EXPECT_EQ(steps[1].shown, (Shown{{MSG_BATCH_KEY_DIFFERS, {other, "ZZ999", "AB123"}}}));
    EXPECT_EQ(steps[2].result, 0);  // chosen already: refused without reading it
    EXPECT_TRUE(steps[2].shown.empty());
    EXPECT_EQ(steps[3].result, 1);
    EXPECT_EQ(steps[4].result, 0);
    EXPECT_EQ(steps[4].shown, (Shown{{MSG_READ_ERROR, {noForm}}}));
    EXPECT_EQ(ChosenOf(picker), (Strings{first, same}));
}

TEST_F(efile_Pickers, SendTakesItsKeyFromForm1Element25) {
    const std::string a = SendDoc("Clients/A.95", "SK001");
    const std::string b = SendDoc("Clients/B.95", "SK002");
    const std::string c = SendDoc("Clients/C.95", "SK001000009");
    SendBatchDialog picker(Path("Batch/S0000012.PRO").c_str());
    std::vector<int> results;
    Run(picker, DLG_SEND_BATCH, [&](XFileDialogDriver& d) {
        for (const std::string& p : {a, b, c})
            results.push_back(picker.AddFile(GetFileNamePart(p.c_str())));
        d.PressEscape();
    });
    // The first document sets the key SK001. SK002 is refused, and SK001000009 is taken because
    // only its first five characters count.
    EXPECT_EQ(results, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Messages(), (Shown{{MSG_BATCH_KEY_DIFFERS, {b, "SK002", "SK001"}}}));
}

TEST_F(efile_Pickers, TheThreeHundredAndFirstDocumentIsRefusedAndAddAllStops) {
    // Two more than a batch takes. The three-digit numbers keep the names in numeric order when
    // sorted, so D000 to D299 are the ones expected to be chosen.
    for (int i = 0; i < 302; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Clients/D%03d.95", i);
        FederalDoc(name, "AB123");
    }
    FederalBatchDialog picker(Path("Batch/F0000012.PRO").c_str());
    size_t shown = 0;
    const int32_t result = Run(picker, DLG_FEDERAL_BATCH, [&](XFileDialogDriver& d) {
        shown = d.Files().size();
        d.Press(PICKER_ADD_ALL);
        d.Press(tk::kIdOk);
    });
    // The limit holds for the chosen documents, not for the list, which shows all 302.
    EXPECT_EQ(shown, 302u);
    EXPECT_EQ(result, 1);
    const Strings chosen = ChosenOf(picker);
    ASSERT_EQ(chosen.size(), 300u);
    EXPECT_EQ(chosen.back(), Path("Clients/D299.95"));
    EXPECT_EQ(picker.ChosenCount(), 300);
    // Reaching the limit stops Add All silently, and OK still accepts the 300.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(efile_Pickers, AKeyMismatchInForm11BatchesIsRefusedWithoutAMessage) {
    // Form 11 has no record name, so no document carries it: every one lacks the form.
    const std::string a = FederalDoc("Clients/A.95", "AB123");
    Form11BatchDialog picker(Path("Batch/F0000012.PRO").c_str());
    // Neither 0 nor 1, so the check below also fails if the function never ran.
    int result = 9;
    Run(picker, DLG_FEDERAL_BATCH, [&](XFileDialogDriver& d) {
        result = picker.AddFile(GetFileNamePart(a.c_str()));
        d.PressEscape();
    });
    EXPECT_EQ(result, 0);
    // The read error is the only message: without the form there is no key to compare, so no key
    // message appears.
    EXPECT_EQ(Messages(), (Shown{{MSG_READ_ERROR, {a}}}));
}

TEST_F(efile_Pickers, ClientPickersListDocumentsByTheirStatusBytes) {
    struct Doc {
        const char* name;
        const char* status;  // 0, Federal, Quebec, Send
    };
    const Doc docs[] = {{"F0.95", "0 0 0 0"}, {"F1.95", "0 1 0 0"}, {"F2.95", "0 2 0 1"},
                        {"F3.95", "0 3 0 0"}, {"F4.95", "0 4 0 0"}, {"F5.95", "0 5 0 1"},
                        {"S1.95", "0 0 0 1"}};
    // All are written as Federal documents, so only the status bytes decide who lists them.
    for (const Doc& doc : docs)
        FederalDoc(std::string("Clients/") + doc.name, "AB123", doc.status);
    // Not a complete document; it is expected in neither list.
    Write("Clients/Broken.95", "QZMDOC");
    Strings federal, send;
    FederalBatchDialog fed(Path("Batch/F0000012.PRO").c_str());
    Run(fed, DLG_FEDERAL_BATCH, [&](XFileDialogDriver& d) {
        federal = d.Files();
        d.PressEscape();
    });
    SendBatchDialog snd(Path("Batch/S0000012.PRO").c_str());
    Run(snd, DLG_SEND_BATCH, [&](XFileDialogDriver& d) {
        send = d.Files();
        d.PressEscape();
    });
    // The Federal picker takes the second byte at 1 or 5 and leaves out 0, 2, 3 and 4. The Send
    // picker looks at the fourth byte, so F5 with "0 5 0 1" stands in both lists.
    EXPECT_EQ(federal, (Strings{"F1.95", "F5.95"}));
    EXPECT_EQ(send, (Strings{"F2.95", "F5.95", "S1.95"}));
}

TEST_F(efile_Pickers, TransmitListsBatchFilesByName) {
    // The last six must stay out: an unlisted letter or extension, or a number of six or eight
    // digits instead of seven. F000012.PRO has six, F00000012.PRO eight.
    Batch({"F0000012.PRO", "f0000013.pro", "S0000013.EDI", "Q0000001.EDI", "O0000014.ESP",
           "O0000015.otr", "R0000001.ACK", "F000012.PRO", "F00000012.PRO", "F0000012.997",
           "X0000012.PRO", "notes.txt"});
    TransmitBatchDialog picker;
    Strings files;
    Run(picker, DLG_TRANSMIT_BATCH, [&](XFileDialogDriver& d) {
        files = d.Files();
        d.PressEscape();
    });
    // Letter case is ignored in matching and in sorting: f0000013.pro follows F0000012.PRO, where
    // a comparison by bytes would put it after S0000013.EDI.
    EXPECT_EQ(files, (Strings{"F0000012.PRO", "f0000013.pro", "O0000014.ESP", "O0000015.otr",
                              "Q0000001.EDI", "S0000013.EDI"}));
    EXPECT_EQ(picker.CurrentDirectory(), Path("Batch"));
}

TEST_F(efile_Pickers, TransmitRefusesMixedKindsAndBatchesThatDoNotSuitTheFederalDestination) {
    Batch({"F0000012.PRO", "F0000016.PRO", "S0000013.EDI", "O0000014.ESP", "Q0000001.EDI"});
    struct Case {
        const char* federalDest;  // nullptr: no setting
        Strings choose;
        Strings chosen;
        Shown shown;
    };
    const std::string pro = Path("Batch/F0000012.PRO");
    // Each case gives the destination, the files chosen in order, those the picker keeps and the
    // messages. The last one also shows that a refusal does not close the dialog: Q0000001.EDI is
    // still taken after the F file was refused.
    const Case cases[] = {
        // PRO then EDI: mixed kinds.
        {"11", {"F0000012.PRO", "S0000013.EDI"}, {"F0000012.PRO"}, {{MSG_BATCH_KINDS_MIXED, {}}}},
        // PRO then another PRO and an ESP file: allowed.
        {"11",
         {"F0000012.PRO", "F0000016.PRO", "O0000014.ESP"},
         {"F0000012.PRO", "F0000016.PRO", "O0000014.ESP"},
         {}},
        // An ESP file first holds back every PRO file after it.
        {"11", {"O0000014.ESP", "F0000012.PRO"}, {"O0000014.ESP"}, {{MSG_BATCH_KINDS_MIXED, {}}}},
        // A destination of type 1 (X12) takes no .PRO batch.
        {"13", {"F0000012.PRO"}, {}, {{MSG_BATCH_DEST_MISMATCH, {pro}}}},
        // A destination of type 3 (fixed records) takes no .EDI batch.
        {"11", {"S0000013.EDI"}, {}, {{MSG_BATCH_DEST_MISMATCH, {Path("Batch/S0000013.EDI")}}}},
        {"13", {"S0000013.EDI"}, {"S0000013.EDI"}, {}},
        // Without Federal_Dest: message 30000 for F and S files; Q files need no destination.
        {nullptr, {"F0000012.PRO", "Q0000001.EDI"}, {"Q0000001.EDI"}, {{MSG_SETTING_MISSING, {}}}},
    };
    for (const Case& c : cases) {
        // The file is replaced for each case before its picker is built, so no Federal_Dest is
        // carried over from the case before.
        if (c.federalDest != nullptr) {
            WriteEfileIni({"[Path]", "Batch=Batch", "[EFile]",
                           (std::string("Federal_Dest=") + c.federalDest).c_str()});
        } else {
            WriteEfileIni({"[Path]", "Batch=Batch"});
        }
        TransmitBatchDialog picker;
        Run(picker, DLG_TRANSMIT_BATCH, [&](XFileDialogDriver& d) {
            for (const std::string& name : c.choose)
                d.Choose(name);
            d.PressEscape();
        });
        Strings chosen;
        for (const std::string& p : ChosenOf(picker))
            chosen.push_back(GetFileNamePart(p.c_str()));
        EXPECT_EQ(chosen, c.chosen) << c.choose[0] << " " << c.choose.back();
        // Messages() also empties the reporter, so the next case starts from none.
        EXPECT_EQ(Messages(), c.shown) << c.choose[0] << " " << c.choose.back();
    }
}

TEST_F(efile_Pickers, AddAllOfTheTransmitPickerStopsAtTheFirstRefusal) {
    // In name order the two F files come first, then the EDI file that is refused. S0000020.PRO
    // stands after it and is a .PRO like those chosen, so its absence below shows that Add All
    // stopped and did not merely skip one file.
    Batch({"F0000012.PRO", "F0000016.PRO", "S0000013.EDI", "S0000020.PRO"});
    TransmitBatchDialog picker;
    Run(picker, DLG_TRANSMIT_BATCH, [&](XFileDialogDriver& d) {
        d.Press(PICKER_ADD_ALL);
        d.PressEscape();
    });
    Strings chosen;
    for (const std::string& p : ChosenOf(picker))
        chosen.push_back(GetFileNamePart(p.c_str()));
    EXPECT_EQ(chosen, (Strings{"F0000012.PRO", "F0000016.PRO"}));
    EXPECT_EQ(Messages(), (Shown{{MSG_BATCH_KINDS_MIXED, {}}}));
}

TEST_F(efile_Pickers, EspStartsOneDirectoryUpAndTakesOneFile) {
    MakeDir("Work");
    // The picker starts in the parent of the kernel's current directory, so this has to be set
    // before the picker is built. From Work it goes up to the test's own directory, where the
    // files are written.
    KSetCurrentDirectory(KDirectory{Path("Work")});
    Write("A.PSR", "a");
    Write("b.psr", "b");
    Write("c.txt", "c");
    EspBatchDialog picker(Path("Batch/O0000003.ESP").c_str());
    EXPECT_EQ(picker.CurrentDirectory(), dir_.path());
    Strings files;
    std::string caption;
    Run(picker, DLG_ESP_BATCH, [&](XFileDialogDriver& d) {
        files = d.Files();
        caption = d.Caption();
        // Two files are listed, but an ESP file wraps one source: Add All takes A.PSR and leaves
        // b.psr.
        d.Press(PICKER_ADD_ALL);
        d.Press(tk::kIdOk);
    });
    EXPECT_EQ(files, (Strings{"A.PSR", "b.psr"}));
    EXPECT_EQ(caption, "Batch O0000003.ESP");
    EXPECT_EQ(ChosenOf(picker), (Strings{Path("A.PSR")}));
}

TEST_F(efile_Pickers, TitlesAndDialogsFollowTheLanguage) {
    struct Case {
        bool french;
        int32_t federal, transmit, esp;
        const char* federalTitle;
        const char* transmitTitle;
        const char* ok;
    };
    // The French dialogs have the English ids plus 1000, 30001 and 31001 for instance. The blank
    // at the end of the transmit titles belongs to the expected text.
    const Case cases[] = {
        {false, 30001, 30002, 30003, "Batch F0000012.PRO", "Batch Transmition ", "OK"},
        {true, 31001, 31002, 31003, "Lot F0000012.PRO", "Transmition Lot ", "OK"},
    };
    for (const Case& c : cases) {
        // Set before the pickers are built, so that both the dialog and the title come out in the
        // case's language.
        gbUseFrench = c.french;
        std::string federal, transmit, cancel;
        FederalBatchDialog fed(Path("Batch/F0000012.PRO").c_str());
        Run(fed, c.federal, [&](XFileDialogDriver& d) {
            federal = d.Caption();
            cancel = d.Text(tk::kIdCancel);
            d.PressEscape();
        });
        TransmitBatchDialog tr;
        Run(tr, c.transmit, [&](XFileDialogDriver& d) {
            transmit = d.Caption();
            d.PressEscape();
        });
        EXPECT_EQ(federal, c.federalTitle);
        EXPECT_EQ(transmit, c.transmitTitle);
        EXPECT_EQ(cancel, c.french ? "Annuler" : "Cancel");
        // The client pickers carry the document's statics; the others do not.
        tk::headless::OnModal({c.esp, "", "", nullptr}, [](tk::Window d) {
            // kNullWindow here means that the dialog has no such control.
            EXPECT_EQ(tk::GetControl(d, PICKER_CLIENT_NAME), tk::kNullWindow);
            tk::headless::Key(tk::kNullWindow, tk::K_ESC);
        });
        EspBatchDialog esp(Path("Batch/O0000003.ESP").c_str());
        // Escape ends the dialog with 2, where OK gives 1.
        EXPECT_EQ(esp.DoModal(), 2);
    }
}

TEST_F(efile_Pickers, APasswordIsAskedForWhenADocumentIsChecked) {
    const std::string locked =
        FederalDoc("Clients/Locked.95", "AB123", "0 1 0 0", "password \"SECRET\"\n");
    // Both answers must be queued before the dialog runs, because AddFile asks for the password
    // while it reads the document. The second answer is the password in lower case and is
    // accepted, so letter case does not count.
    reporter_.QueueAnswer(1, "wrong");
    reporter_.QueueAnswer(1, "secret");
    FederalBatchDialog picker(Path("Batch/F0000012.PRO").c_str());
    int result = 9;
    Run(picker, DLG_FEDERAL_BATCH, [&](XFileDialogDriver& d) {
        result = picker.AddFile(GetFileNamePart(locked.c_str()));
        d.PressEscape();
    });
    EXPECT_EQ(result, 1);
    // Counted straight from the entries, since MessageIds() gives messages only. Two prompts and
    // one message 68 mean that the wrong answer was reported once and the question asked again.
    std::vector<uint16_t> prompts;
    for (const auto& e : reporter_.entries()) {
        if (e.what == KRecordingReporter::What::Prompt)
            prompts.push_back(e.id);
    }
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{68}));
}

TEST_F(efile_Pickers, TheProgramsCurrentDirectoryIsLeftAsItWas) {
    FederalDoc("Clients/A.95", "AB123");
    Batch({"F0000012.PRO"});
    Write("x.PSR", "x");
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    KDirectory kernelBefore;
    KGetCurrentDirectory(&kernelBefore);
    // Compares both current directories, the process's and the one the kernel keeps, because a
    // picker could move either without the other.
    auto check = [&](const char* what) {
        char now[4096];
        ASSERT_NE(getcwd(now, sizeof now), nullptr);
        EXPECT_STREQ(now, before) << what;
        KDirectory kernelNow;
        KGetCurrentDirectory(&kernelNow);
        EXPECT_EQ(kernelNow.path, kernelBefore.path) << what;
    };
    // Both ways out are tried, since a directory restored on OK could still be left changed on
    // Cancel. The checks also follow each construction, before any dialog runs.
    for (bool ok : {true, false}) {
        FederalBatchDialog fed(Path("Batch/F0000012.PRO").c_str());
        check("constructed");
        Run(fed, DLG_FEDERAL_BATCH, [&](XFileDialogDriver& d) {
            d.Choose("A.95");
            d.Press(ok ? tk::kIdOk : tk::kIdCancel);
        });
        check("federal");
        TransmitBatchDialog tr;
        Run(tr, DLG_TRANSMIT_BATCH, [&](XFileDialogDriver& d) {
            d.Choose("F0000012.PRO");
            d.Press(ok ? tk::kIdOk : tk::kIdCancel);
        });
        check("transmit");
        EspBatchDialog esp(Path("Batch/O0000003.ESP").c_str());
        check("esp");
    }
    { SendBatchDialog never(Path("Batch/S0000012.PRO").c_str()); }
    // A picker that was built and destroyed without being run must leave no trace either.
    check("never run");
}

// The ESP command runs the ESP picker when no other picker is put in its place.
TEST_F(efile_Pickers, TheEspCommandRunsTheEspPicker) {
    // There is no Batch_Number here, and the output is expected to be numbered 1, hence
    // O0000001.ESP below.
    WriteEfileIni({"[Path]", "Batch=Batch", "[EFile]", "EPS_Dest=31"});
    MakeDir("Work");
    KSetCurrentDirectory(KDirectory{Path("Work")});
    Write("XE123456.PSR", "prepared");
    // With nullptr the command goes back to its built-in picker, which is the one under test.
    SetEspPicker(nullptr);
    std::string caption;
    Strings files;
    // The handler has to be in place before CreateEspFile, which opens the dialog and returns only
    // when it has ended.
    tk::headless::OnModal({DLG_ESP_BATCH, "", "", nullptr}, [&](tk::Window d) {
        XFileDialogDriver drive(d);
        caption = drive.Caption();
        files = drive.Files();
        drive.PressEscape();
    });
    EXPECT_EQ(CreateEspFile(), 0);
    EXPECT_EQ(caption, "Batch O0000001.ESP");
    EXPECT_EQ(files, (Strings{"XE123456.PSR"}));
    // The picker runs before anything is written, so Escape leaves no output file.
    EXPECT_FALSE(std::filesystem::exists(Path("Batch/O0000001.ESP")));

    tk::headless::OnModal({DLG_ESP_BATCH, "", "", nullptr}, [](tk::Window d) {
        XFileDialogDriver drive(d);
        drive.Choose("XE123456.PSR");
        drive.Press(tk::kIdOk);
    });
    // The old text shows that the call really sets the string: OK replaces it with the chosen
    // path, and Cancel returns 0 and empties it. The picker is called directly here, so the source
    // is not wrapped or removed between the two.
    std::string source = "stale";
    EXPECT_EQ(RunEspBatchPicker(Path("Batch/O0000001.ESP").c_str(), source), 1);
    EXPECT_EQ(source, Path("XE123456.PSR"));
    tk::headless::OnModal({DLG_ESP_BATCH, "", "", nullptr},
                          tk::headless::PressButton(tk::kIdCancel));
    EXPECT_EQ(RunEspBatchPicker(Path("Batch/O0000001.ESP").c_str(), source), 0);
    EXPECT_TRUE(source.empty());
}

using efile_PickersRun = efile_Pickers;

// The whole road of a Federal batch's choice, as the user would take it: two generated
// documents are shown, both are chosen, the second is refused by its batch key, OK ends the
// dialog, and the command takes over exactly the first.
TEST_F(efile_PickersRun, AFederalRunKeepsTheFirstOfTwoDocumentsWhenTheSecondIsRefused) {
    // Tremblay is chosen first although Gagnon stands first in the list. The batch key therefore
    // comes from the order of choosing: TR777, and GA555 is refused.
    const std::string tremblay = FederalDoc("Clients/Tremblay.95", "TR777000001");
    FederalDoc("Clients/Gagnon.95", "GA555000002");
    FederalBatchDialog picker(Path("Batch/F0000001.PRO").c_str());
    Strings shown;
    std::string title;
    const int32_t result = Run(picker, DLG_FEDERAL_BATCH, [&](XFileDialogDriver& d) {
        shown = d.Files();
        title = d.Caption();
        ASSERT_TRUE(d.Choose("Tremblay.95"));
        // Choose is true although the picker refuses this document, so its result does not tell
        // whether the file was taken; the message and the chosen list do.
        ASSERT_TRUE(d.Choose("Gagnon.95"));
        d.Press(tk::kIdOk);
    });
    EXPECT_EQ(title, "Batch F0000001.PRO");
    EXPECT_EQ(shown, (Strings{"Gagnon.95", "Tremblay.95"}));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Messages(),
              (Shown{{MSG_BATCH_KEY_DIFFERS, {Path("Clients/Gagnon.95"), "GA555", "TR777"}}}));
    // Hands the list over to the caller, who owns it from here on.
    std::unique_ptr<tk::StringList> chosen = picker.TakeChosen();
    ASSERT_NE(chosen, nullptr);
    tk::StringList golden;
    golden.Add(tremblay);
    EXPECT_EQ(*chosen, golden);
}

}  // namespace
