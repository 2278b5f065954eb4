// The Default dialogs of the transmission set-up: a destination's fields and a modem's
// strings shown from their records and, with OK, rewritten in place in the resource file
// (only those records' text bytes change); Cancel and failures change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/efile/setup/setup_test_util.h"

namespace {

using setuptest::Ctl;
using setuptest::Visible;

// Checks the two Default dialogs against the bytes of the resource file, which they edit in place.
// A test takes a copy of the bytes, registers a script for the dialog, runs it directly or through
// the set-up dialog's Default button, then compares the file with the copy. Destination fields are
// separate records with a 6-byte header before the text, while a modem is one record of fixed
// 40-byte slots. Messages land in the fixture's reporter, so a test can also tell a silent Cancel
// from a reported failure.
class efile_SetupDefaults : public setuptest::SetupTest {
protected:
    // Destination 15 is the one the set-up dialog opens on, and Advanced_User=2 keeps its modem
    // Default button visible each time it opens.
    efile_SetupDefaults() { WriteEfileIni({"[EFile]", "Federal_Dest=15", "Advanced_User=2"}); }

    // Keeps the order of reporting and drops entries that are not messages.
    std::vector<uint16_t> MessageIds() {
        std::vector<uint16_t> out;
        for (const auto& e : reporter_.entries())
            if (e.what == KRecordingReporter::What::Message)
                out.push_back(e.id);
        return out;
    }
    // The byte offsets at which two versions of the resource file differ.
    static std::vector<size_t> Changed(const std::string& a, const std::string& b) {
        std::vector<size_t> out;
        // Saving in place must not change the file's length; if it did, this fails and the common
        // part is still compared.
        EXPECT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                out.push_back(i);
        return out;
    }
    // Every offset lies in the text bytes of one of the field records.
    void ExpectOnlyFieldTexts(const std::vector<size_t>& changed, std::vector<uint16_t> fields) {
        for (size_t at : changed) {
            bool inside = false;
            for (uint16_t id : fields) {
                uint32_t size = 0;
                const size_t start = RecordOffset(id, &size);
                // The text starts after the 6-byte header. For a record of size 21 it is bytes
                // start + 6 to start + 20, so a changed header byte counts as outside.
                inside |= at >= start + 6 && at < start + size;
            }
            EXPECT_TRUE(inside) << "byte " << at << " changed";
        }
    }
    static std::string FieldText(uint16_t dest, uint16_t kind) {
        // Loads the destination anew, so the text comes from the saved record and not from a
        // dialog's controls.
        Destination d;
        std::string text;
        EXPECT_EQ(d.Load(dest), 1);
        EXPECT_EQ(d.FindField(kind, nullptr, nullptr, &text), 1);
        return text;
    }
};

TEST_F(efile_SetupDefaults, DestinationFieldsShownAndSavedInPlace) {
    // Taken before any dialog runs, as the base for finding every byte that was changed.
    const std::string before = ResourceBytes();
    tk::headless::OnModal({DLG_DESTINATION_DEFAULT, "", "", nullptr}, [](tk::Window d) {
        // The row order for destination 15; the edit of a row has the same offset from
        // DEST_EDIT_FIRST as its label has from DEST_LABEL_FIRST.
        const char* labels[] = {"Telephone number:", "Sender id:", "Mailbox password:",
                                "Receiver id:", "Transmitter code:"};
        for (int32_t row = 0; row < DEST_ROWS; ++row) {
            EXPECT_TRUE(Visible(d, DEST_LABEL_FIRST + row)) << row;
            EXPECT_TRUE(Visible(d, DEST_EDIT_FIRST + row)) << row;
            EXPECT_EQ(tk::GetTitle(Ctl(d, DEST_LABEL_FIRST + row)), labels[row]);
        }
        EXPECT_EQ(tk::GetTitle(Ctl(d, DEST_EDIT_FIRST)), "5550105");
        EXPECT_EQ(tk::GetTitle(Ctl(d, DEST_EDIT_FIRST + 3)), "REVCAN");
        // Widths follow the field lengths (20, 15, 8, 15, 5), left edges kept.
        const tk::Rect phone = tk::GetOuterRect(Ctl(d, DEST_EDIT_FIRST));
        const tk::Rect code = tk::GetOuterRect(Ctl(d, DEST_EDIT_FIRST + 4));
        // Only the order of the widths is checked, 5 below 8 below 20 characters, not exact sizes.
        EXPECT_EQ(code.left, phone.left);
        EXPECT_LT(code.Width(), tk::GetOuterRect(Ctl(d, DEST_EDIT_FIRST + 2)).Width());
        EXPECT_LT(tk::GetOuterRect(Ctl(d, DEST_EDIT_FIRST + 2)).Width(), phone.Width());
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, DEST_EDIT_FIRST + 1), "SENDER42"));
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, DEST_EDIT_FIRST + 2), "s3cret"));
        // The field holds 5 characters, so "ABCDEFGH" is cut to "ABCDE", the text expected in the
        // record below.
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, DEST_EDIT_FIRST + 4), "ABCDEFGH"));  // 5 kept
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdOk));
    });
    // Run from the set-up dialog, which is then cancelled: the record stays written.
    const std::string ini = Read("efile.ini");
    tk::headless::OnModal({DLG_TRANSMIT_SETUP, "", "", nullptr}, [](tk::Window d) {
        // The destination dialog opens inside this click and runs the script registered above;
        // control comes back here once that script has pressed OK.
        ASSERT_TRUE(tk::headless::ClickControl(d, SETUP_DEST_DEFAULT));
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
    });
    TransmitSetupDialog setup;
    EXPECT_EQ(setup.DoModal(), tk::kIdCancel);
    // The destination texts live in the resource file, so cancelling the set-up dialog leaves
    // efile.ini alone without undoing them.
    EXPECT_EQ(Read("efile.ini"), ini);

    // These are the records of the three rows typed into, 1, 2 and 4. A changed byte in the phone
    // or receiver id record would fail here.
    ExpectOnlyFieldTexts(Changed(before, ResourceBytes()), {1152, 1153, 1155});
    EXPECT_EQ(FieldText(15, FIELD_SENDER_ID), "SENDER42");
    EXPECT_EQ(FieldText(15, FIELD_BOX_PASSWORD), "s3cret");
    EXPECT_EQ(FieldText(15, FIELD_TRANSMITTER), "ABCDE");
    EXPECT_EQ(FieldText(15, FIELD_PHONE), "5550105");
    EXPECT_TRUE(MessageIds().empty());
}

TEST_F(efile_SetupDefaults, LabelsReadOnceFromTheResourceCodePage) {
    // The labels are stored in the DOS code page and shown in the Windows one: converted once,
    // é is 0xE9 and î 0xEE (converted twice they would become Ú and ¯).
    struct Case {
        bool french;
        const char* file;
        std::vector<std::string> labels;
    };
    // "exp\xE9" and "diteur" are separate literals because a hex escape takes every hex digit that
    // follows, and "d" is one.
    const Case cases[] = {
        {false,
         "efile.rse",
         {"Telephone number:", "Sender id:", "Mailbox password:", "Receiver id:",
          "Transmitter code:"}},
        {true,
         "efile.rsf",
         {"Num\xE9ro de t\xE9l\xE9phone :",
          "Code de l'exp\xE9"
          "diteur :",
          "Mot de passe de la bo\xEEte :", "Code du destinataire :", "Code du transmetteur :"}},
    };
    for (const Case& c : cases) {
        // The French file is copied and made current only in the second round. It stays current
        // afterwards, so the English case has to come first.
        if (c.french) {
            std::filesystem::copy_file(efiletest::BuiltResource("efile.rsf"), Path("efile.rsf"));
            SetResourceFiles(dir_.path() + "/", {"efile.rsf"}, "efile.ini");
        }
        gbUseFrench = c.french;
        // Filled while the dialog is open and compared after it has ended, so a wrong label does
        // not keep the script from reaching Cancel.
        std::vector<std::string> shown;
        tk::headless::OnModal({DLG_DESTINATION_DEFAULT, "", "", nullptr}, [&](tk::Window d) {
            for (int32_t row = 0; row < DEST_ROWS; ++row)
                shown.push_back(tk::GetTitle(Ctl(d, DEST_LABEL_FIRST + row)));
            ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
        });
        DestinationDefaultDialog dialog(15);
        EXPECT_EQ(dialog.DoModal(), tk::kIdCancel);
        EXPECT_EQ(shown, c.labels) << c.file;
    }
}

TEST_F(efile_SetupDefaults, ShorterTextIsPaddedWithNuls) {
    tk::headless::OnModal({DLG_DESTINATION_DEFAULT, "", "", nullptr}, [](tk::Window d) {
        // The shipped text is "REVCAN", so a shorter one shows whether the rest of the old text is
        // cleared.
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, DEST_EDIT_FIRST + 3), "RC"));
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdOk));
    });
    DestinationDefaultDialog dialog(15);
    EXPECT_EQ(dialog.DoModal(), tk::kIdOk);
    uint32_t size = 0;
    const size_t at = RecordOffset(1154, &size);
    // A 6-byte header and 15 bytes of text, the length of the receiver id field.
    ASSERT_EQ(size, 6u + 15u);
    // 2 characters and 13 NULs fill the 15 bytes; a leftover "VCAN" would show up here.
    EXPECT_EQ(ResourceBytes().substr(at + 6, 15), std::string("RC") + std::string(13, '\0'));
}

TEST_F(efile_SetupDefaults, PasswordFieldsAreMaskedEdits) {
    struct Case {
        uint16_t dest;
        std::vector<bool> masked;  // rows 0-4
    };
    // Row 4 is plain for destination 15 but masked for 11, so the mask has to follow the kind of
    // field and not the row.
    const Case cases[] = {
        {15,
         {false, false, true, false, false}},  // phone, sender, mailbox password, receiver, code
        {11,
         {false, false, true, false,
          true}},  // phone, NUI, NUI password, mailbox id, mailbox password
    };
    for (const Case& c : cases) {
        // The dialog is never run: the constructor already prepares the definition, and the
        // password flag is read from its items.
        DestinationDefaultDialog dialog(c.dest);
        for (int32_t row = 0; row < DEST_ROWS; ++row) {
            for (const tk::WinDefItem& item : dialog.Definition()) {
                // Matches on the control type as well as the id, so only the edit of the row is
                // examined.
                if (item.id == DEST_EDIT_FIRST + row && item.type == tk::WinType::kEdit) {
                    EXPECT_EQ((item.flags & tk::kFlagPassword) != 0,
                              c.masked[static_cast<size_t>(row)])
                        << c.dest << " row " << row;
                }
            }
        }
    }
}

TEST_F(efile_SetupDefaults, DestinationWithFewerFieldsKeepsTheOtherRowsHidden) {
    tk::headless::OnModal({DLG_DESTINATION_DEFAULT, "", "", nullptr}, [](tk::Window d) {
        // Destination 16 has four fields, so rows 0 to 3 are in use, and in row 4 both label and
        // edit must stay hidden.
        for (int32_t row = 0; row < 4; ++row)
            EXPECT_TRUE(Visible(d, DEST_EDIT_FIRST + row)) << row;
        EXPECT_FALSE(Visible(d, DEST_LABEL_FIRST + 4));
        EXPECT_FALSE(Visible(d, DEST_EDIT_FIRST + 4));
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
    });
    DestinationDefaultDialog dialog(16);
    EXPECT_EQ(dialog.DoModal(), tk::kIdCancel);
}

TEST_F(efile_SetupDefaults, CancelAndMissingRecordsChangeNothing) {
    const std::string before = ResourceBytes();
    // Both scripts are registered up front; each is tied to its dialog's id, so the two DoModal
    // calls below find their own.
    tk::headless::OnModal({DLG_DESTINATION_DEFAULT, "", "", nullptr}, [](tk::Window d) {
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, DEST_EDIT_FIRST + 1), "NOPE"));
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
    });
    tk::headless::OnModal({DLG_MODEM_DEFAULT, "", "", nullptr}, [](tk::Window d) {
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, MODEM_EDIT_FIRST), "NOPE"));
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
    });
    EXPECT_EQ(DestinationDefaultDialog(15).DoModal(), tk::kIdCancel);
    EXPECT_EQ(ModemDefaultDialog(201).DoModal(), tk::kIdCancel);
    EXPECT_TRUE(MessageIds().empty());
    // Counted after the two cancelled dialogs, so that a further one opening for a missing record
    // would raise it.
    const size_t dialogs = tk::headless::ModalLog().size();
    // Neither record exists: DoModal has to return Cancel without opening a window, which is why
    // no script is registered for these calls.
    EXPECT_EQ(DestinationDefaultDialog(99).DoModal(), tk::kIdCancel);
    EXPECT_EQ(ModemDefaultDialog(0).DoModal(), tk::kIdCancel);
    EXPECT_EQ(tk::headless::ModalLog().size(), dialogs);
    // One message for each missing record, and none from the two cancelled dialogs checked above.
    EXPECT_EQ(MessageIds(), (std::vector<uint16_t>{MSG_RECORD_MISSING, MSG_RECORD_MISSING}));
    EXPECT_EQ(ResourceBytes(), before);
}

TEST_F(efile_SetupDefaults, ModemStringsShownAndSavedInPlace) {
    const std::string before = ResourceBytes();
    uint32_t size = 0;
    const size_t at = RecordOffset(201, &size);
    // 440 bytes are 11 slots of 40, without the header that field records have. Slot i starts at i
    // * 40, so slot 4 begins at byte 160.
    ASSERT_EQ(size, 440u);
    // Loaded before the dialog changes anything, as the texts its rows should open with.
    ModemStrings shipped;
    ASSERT_EQ(shipped.Load(201), 1);
    tk::headless::OnModal({DLG_MODEM_DEFAULT, "", "", nullptr}, [&shipped](tk::Window d) {
        for (int i = 0; i < MODEM_ROWS; ++i)
            EXPECT_EQ(tk::GetTitle(Ctl(d, MODEM_EDIT_FIRST + i)), shipped.GetString(i)) << i;
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, MODEM_EDIT_FIRST), "AT&F1"));
        // 45 characters are typed into a 40-byte slot; the first 40 fill it completely, leaving no
        // room for a closing NUL.
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, MODEM_EDIT_FIRST + 4),
                                           std::string(45, 'C')));  // 40 kept, no terminator
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, MODEM_EDIT_FIRST + 10), ""));
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdOk));
    });
    tk::headless::OnModal({DLG_TRANSMIT_SETUP, "", "", nullptr}, [](tk::Window d) {
        EXPECT_TRUE(Visible(d, SETUP_MODEM_DEFAULT));
        // Opens the modem dialog within the click. Its OK writes the record, and the Cancel that
        // follows does not take it back.
        ASSERT_TRUE(tk::headless::ClickControl(d, SETUP_MODEM_DEFAULT));
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
    });
    TransmitSetupDialog setup;
    setup.DoModal();

    const std::string after = ResourceBytes();
    for (size_t i : Changed(before, after))
        EXPECT_TRUE(i >= at && i < at + 440) << i;
    // Built from the old bytes with only slots 0, 4 and 10 replaced, so the eight slots not typed
    // into are compared as well.
    std::string expected = before.substr(at, 440);
    // 5 characters and 35 NULs make up the 40 bytes of slot 0.
    expected.replace(0, 40, std::string("AT&F1") + std::string(35, '\0'));
    expected.replace(4 * 40, 40, std::string(40, 'C'));
    expected.replace(10 * 40, 40, std::string(40, '\0'));
    EXPECT_EQ(after.substr(at, 440), expected);
}

TEST_F(efile_SetupDefaults, FailedSaveIsReportedAndTheDialogStaysOpen) {
    const std::string moved = Path("moved.rse");
    bool stillOpen = false;
    tk::headless::OnModal({DLG_DESTINATION_DEFAULT, "", "", nullptr}, [&](tk::Window d) {
        ASSERT_TRUE(tk::headless::TypeText(Ctl(d, DEST_EDIT_FIRST + 1), "LOST"));
        // Moved away while the dialog is open, so it loads normally and only the save fails.
        std::filesystem::rename(Path("efile.rse"), moved);
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdOk));
        // The control can still be found, which means the failed OK did not end the dialog.
        stillOpen = tk::GetControl(d, DEST_EDIT_FIRST + 1) != tk::kNullWindow;
        // Put back before the dialog closes, since FieldText reads the record from this file at
        // the end.
        std::filesystem::rename(moved, Path("efile.rse"));
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
    });
    // The result comes from the later Cancel, as the failed OK gave none.
    EXPECT_EQ(DestinationDefaultDialog(15).DoModal(), tk::kIdCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(MessageIds(), (std::vector<uint16_t>{MSG_DEST_NOT_SAVED}));
    EXPECT_EQ(FieldText(15, FIELD_SENDER_ID), "");
}

}  // namespace
