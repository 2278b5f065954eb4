// The transmission set-up dialog: what it shows from efile.ini, what OK stores (read back
// with crudini), that Cancel stores nothing, and the rules of Zerbin, Advanced_User and the
// transmission mode word.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "efile/core/efilemsg.h"
#include "kernel/kfilehelp.h"
#include "tests/efile/setup/setup_test_util.h"

namespace {

using setuptest::Checked;
using setuptest::Enabled;
using setuptest::Entries;
using setuptest::Selected;
using setuptest::Visible;

// Runs the transmission set-up dialog from many states of efile.ini and checks both the controls
// it opens with and the keys it leaves behind. A test writes efile.ini, and for some rules the
// mode word or the language flag, before the dialog is constructed. Run then registers the script
// and returns DoModal's result, while the script reads controls and presses buttons. Stored values
// are read back from the file by crudini, independently of the dialog's own reading code.
class efile_TransmitSetup : public setuptest::SetupTest {
protected:
    // Runs the dialog with `script` as the user; DoModal's result.
    int32_t Run(std::function<void(tk::Window)> script) {
        // Registered for the English dialog's id before DoModal starts; the French dialog has
        // another id and needs its own registration.
        tk::headless::OnModal({DLG_TRANSMIT_SETUP, "", "", nullptr}, script);
        TransmitSetupDialog dialog;
        return dialog.DoModal();
    }
    // Static, so scripts that capture nothing can call it. The click must be accepted, so pressing
    // a disabled control fails the test.
    static void Press(tk::Window d, int32_t id) {
        ASSERT_TRUE(tk::headless::ClickControl(d, id)) << id;
    }
    // Absent keys come back as "<missing>", so one comparison also shows which keys OK did not
    // create.
    std::map<std::string, std::string> Stored() {
        std::map<std::string, std::string> out;
        for (const char* k : {"Federal_Dest", "EPS_Dest", "Zerbin", "Modem", "Port", "Baud", "Line",
                              "Protocol", "Transmission_Type", "Advanced_User"})
            out[k] = Efile(k);
        return out;
    }
};

TEST_F(efile_TransmitSetup, NoKeysOpensOnTheDefaultsAndOkStoresThem) {
    // There is no [EFile] section at all, so each value shown is a default, and OK has to create
    // the section while keeping [Path].
    WriteEfileIni({"[Path]", "Clients=clients"});
    const int32_t result = Run([](tk::Window d) {
        EXPECT_TRUE(Checked(d, SETUP_RADIO_FEDERAL));
        EXPECT_FALSE(Checked(d, SETUP_RADIO_ESP));
        EXPECT_FALSE(Visible(d, SETUP_RADIO_QUEBEC));
        EXPECT_EQ(Selected(d, SETUP_DEST_COMBO), "Oxa EDI");
        EXPECT_TRUE(Enabled(d, SETUP_DEST_DEFAULT));
        EXPECT_FALSE(Checked(d, SETUP_ZERBIN));
        EXPECT_EQ(Selected(d, SETUP_MODEM_COMBO), "Hayes compatible");
        EXPECT_FALSE(Visible(d, SETUP_MODEM_DEFAULT));
        // The default of each radio group; the loop after it checks that the other buttons of
        // those groups are off.
        for (int32_t id : {SETUP_PORT_FIRST + 1, SETUP_BAUD_2400, SETUP_LINE_PULSE,
                           SETUP_PROTOCOL_XMODEM, SETUP_TYPE_PRODUCTION})
            EXPECT_TRUE(Checked(d, id)) << id;
        for (int32_t id : {SETUP_PORT_FIRST, SETUP_PORT_FIRST + 2, SETUP_PORT_LAST, SETUP_BAUD_4800,
                           SETUP_BAUD_9600, SETUP_LINE_TONE, SETUP_PROTOCOL_XMODEM_1K,
                           SETUP_PROTOCOL_ZMODEM, SETUP_PROTOCOL_KERMIT, SETUP_TYPE_TEST})
            EXPECT_FALSE(Checked(d, id)) << id;
        EXPECT_FALSE(Enabled(d, SETUP_PROTOCOL_ZMODEM));
        EXPECT_FALSE(Enabled(d, SETUP_PROTOCOL_KERMIT));
        EXPECT_TRUE(Visible(d, SETUP_PROTOCOL_GROUP));
        // Without Zerbin the fixed-record destinations (11, 12, 16, 18) are not offered.
        EXPECT_EQ(
            Entries(d, SETUP_DEST_COMBO),
            (std::vector<std::string>{"Revenue Canada - X12", "Revenue Canada - X12, second access",
                                      "Oxa EDI", "Revenue Canada - X12, direct"}));
        Press(d, tk::kIdOk);
    });
    EXPECT_EQ(result, tk::kIdOk);
    // Radio choices are stored as numbers that run through the group: ports go from 114 to 117, so
    // the second one gives 115. EPS_Dest is written although Federal was the list on show, and
    // Advanced_User is not added.
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Federal_Dest", "15"},
                                                            {"EPS_Dest", "31"},
                                                            {"Zerbin", "0"},
                                                            {"Modem", "201"},
                                                            {"Port", "115"},
                                                            {"Baud", "119"},
                                                            {"Line", "123"},
                                                            {"Protocol", "126"},
                                                            {"Transmission_Type", "132"},
                                                            {"Advanced_User", "<missing>"}}));
    EXPECT_EQ(Crudini("Path", "Clients"), "clients");
}

TEST_F(efile_TransmitSetup, OkStoresTheUsersChoices) {
    // Differs from the defaults in destination, port and protocol, so opening on 115 or 126 would
    // be noticed.
    WriteEfileIni({"[EFile]", "Federal_Dest=13", "Port=114", "Protocol=127"});
    Run([](tk::Window d) {
        EXPECT_EQ(Selected(d, SETUP_DEST_COMBO), "Revenue Canada - X12");
        EXPECT_TRUE(Checked(d, SETUP_PORT_FIRST));
        EXPECT_TRUE(Checked(d, SETUP_PROTOCOL_XMODEM_1K));
        // Chosen while Federal is checked and then hidden by the switch to ESP; the 17 stored at
        // the end shows that the choice was kept.
        setuptest::Choose(d, SETUP_DEST_COMBO, "Revenue Canada - X12, direct");
        Press(d, SETUP_RADIO_ESP);  // ESP: its own list, its own current choice
        EXPECT_EQ(Entries(d, SETUP_DEST_COMBO), (std::vector<std::string>{"Oxa 2000 (Tirvane+)"}));
        EXPECT_EQ(Selected(d, SETUP_DEST_COMBO), "Oxa 2000 (Tirvane+)");
        setuptest::Choose(d, SETUP_MODEM_COMBO, "Hayes compatible (factory settings)");
        // One button from each radio group. Protocol goes back from the stored 127 to 126, so OK
        // must also write a value that equals the default.
        for (int32_t id : {SETUP_PORT_LAST, SETUP_BAUD_9600, SETUP_LINE_TONE, SETUP_PROTOCOL_XMODEM,
                           SETUP_TYPE_TEST})
            Press(d, id);
        // Pressing another button of a group has to clear the one that came from efile.ini.
        EXPECT_FALSE(Checked(d, SETUP_PORT_FIRST));
        EXPECT_FALSE(Checked(d, SETUP_PROTOCOL_XMODEM_1K));
        Press(d, tk::kIdOk);
    });
    EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"Federal_Dest", "17"},
                                                            {"EPS_Dest", "31"},
                                                            {"Zerbin", "0"},
                                                            {"Modem", "202"},
                                                            {"Port", "117"},
                                                            {"Baud", "121"},
                                                            {"Line", "124"},
                                                            {"Protocol", "126"},
                                                            {"Transmission_Type", "133"},
                                                            {"Advanced_User", "<missing>"}}));
}

TEST_F(efile_TransmitSetup, StoredValuesOutOfRangeOpenOnTheDefaults) {
    // Port 118 is one past the last port, 117, and Protocol 125 one before the first protocol,
    // 126. The others are not a number, negative, zero, or neither 0 nor 1; modem 999 is not in
    // the list.
    WriteEfileIni({"[EFile]", "Port=118", "Baud=abc", "Line=-1", "Protocol=125",
                   "Transmission_Type=0", "Zerbin=2", "Modem=999"});
    Run([](tk::Window d) {
        for (int32_t id : {SETUP_PORT_FIRST + 1, SETUP_BAUD_2400, SETUP_LINE_PULSE,
                           SETUP_PROTOCOL_XMODEM, SETUP_TYPE_PRODUCTION})
            EXPECT_TRUE(Checked(d, id)) << id;
        EXPECT_FALSE(Checked(d, SETUP_ZERBIN));
        // A modem the list lacks: nothing selected, no Default.
        EXPECT_EQ(Selected(d, SETUP_MODEM_COMBO), "<none>");
        Press(d, tk::kIdOk);
    });
    // OK replaces the bad port and Zerbin with the defaults shown, but a modem that could not be
    // selected keeps its stored number.
    EXPECT_EQ(Efile("Port"), "115");
    EXPECT_EQ(Efile("Zerbin"), "0");
    EXPECT_EQ(Efile("Modem"), "999");
}

TEST_F(efile_TransmitSetup, CancelLeavesEfileIniByteIdentical) {
    // Advanced_User is 2 because a stored 1 is turned into 0 by opening the dialog, even when it
    // is cancelled, and the bytes would then differ.
    WriteEfileIni({"[EFile]", "Federal_Dest=13", "Advanced_User=2", "; a comment", "Port=116"});
    const std::string before = Read("efile.ini");
    const int32_t result = Run([](tk::Window d) {
        // Changes four radio groups and the port, line and type defaults before cancelling, so
        // there is something to discard.
        for (int32_t id :
             {SETUP_PORT_FIRST, SETUP_BAUD_4800, SETUP_LINE_TONE, SETUP_TYPE_TEST, SETUP_RADIO_ESP})
            Press(d, id);
        Press(d, tk::kIdCancel);
    });
    EXPECT_EQ(result, tk::kIdCancel);
    EXPECT_EQ(Read("efile.ini"), before);
}

TEST_F(efile_TransmitSetup, OkThatCannotWriteEfileIniSaysSoAndStaysOpen) {
    WriteEfileIni({"[EFile]", "Federal_Dest=13", "Port=116"});
    const std::string before = Read("efile.ini");
    // Makes every rename fail, so the new efile.ini cannot take the old one's place.
    SetRenameFunctionForTest([](const char*, const char*) { return false; });
    bool stillOpen = false;
    const int32_t result = Run([&](tk::Window d) {
        Press(d, SETUP_PORT_FIRST);
        Press(d, tk::kIdOk);
        // Read after the failed OK: the button is still there and checked, so the dialog stayed
        // open with the user's choice.
        stillOpen = Checked(d, SETUP_PORT_FIRST);
        Press(d, tk::kIdCancel);
    });
    // Restores the real rename, since the replacement is not tied to this fixture and would reach
    // later tests.
    SetRenameFunctionForTest(nullptr);
    // The failed OK does not end the dialog, so the result is that of the Cancel after it.
    EXPECT_EQ(result, tk::kIdCancel);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(reporter_.entries().size(), 1u);
    EXPECT_EQ(reporter_.entries()[0].id, MSG_WRITE_ERROR);
    EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{"efile.ini"});
    EXPECT_EQ(Read("efile.ini"), before);
}

TEST_F(efile_TransmitSetup, ZerbinListsFixedRecordsAndUncheckingItClearsTheFederalChoice) {
    // Destination 11 is a fixed-record one and is only in the list while Zerbin is on.
    WriteEfileIni({"[EFile]", "Federal_Dest=11", "Zerbin=1"});
    Run([](tk::Window d) {
        EXPECT_TRUE(Checked(d, SETUP_ZERBIN));
        // The four destinations offered without Zerbin and the four fixed-record ones, 11, 12, 16
        // and 18.
        EXPECT_EQ(Entries(d, SETUP_DEST_COMBO).size(), 8u);
        EXPECT_EQ(Selected(d, SETUP_DEST_COMBO), "Revenue Canada - fixed records (Zerbin)");
        // Takes 11 out of the list. No other destination is picked in its place, so the Default
        // button has nothing to act on and is disabled.
        Press(d, SETUP_ZERBIN);
        EXPECT_FALSE(Checked(d, SETUP_ZERBIN));
        EXPECT_EQ(Entries(d, SETUP_DEST_COMBO).size(), 4u);
        EXPECT_EQ(Selected(d, SETUP_DEST_COMBO), "<none>");
        EXPECT_FALSE(Enabled(d, SETUP_DEST_DEFAULT));
        Press(d, tk::kIdOk);
    });
    // No selection is stored as 0, not as the 11 that was there before.
    EXPECT_EQ(Efile("Federal_Dest"), "0");
    EXPECT_EQ(Efile("Zerbin"), "0");
}

TEST_F(efile_TransmitSetup, ZerbinToggledWithEspCheckedKeepsTheFederalChoice) {
    WriteEfileIni({"[EFile]", "Federal_Dest=13"});
    Run([](tk::Window d) {
        // With ESP checked the Federal list is not on show, so the Zerbin change that follows must
        // leave the Federal choice alone.
        Press(d, SETUP_RADIO_ESP);
        Press(d, SETUP_ZERBIN);
        Press(d, tk::kIdOk);
    });
    // 13 is offered with and without Zerbin. With no Zerbin key the box starts off, so a single
    // press stores 1.
    EXPECT_EQ(Efile("Federal_Dest"), "13");
    EXPECT_EQ(Efile("Zerbin"), "1");
}

TEST_F(efile_TransmitSetup, AdvancedUserShowsTheModemDefaultButton) {
    struct Case {
        const char* stored;
        bool shownFirst;
        bool shownSecond;
        const char* after;
    };
    // A stored 1 shows the button for one opening and then becomes 0, while 2 stays and shows it
    // each time. With 0 or no key it is hidden, and a missing key is not created.
    const Case cases[] = {
        {"Advanced_User=1", true, false, "0"},
        {"Advanced_User=2", true, true, "2"},
        {"Advanced_User=0", false, false, "0"},
        {"Zerbin=0", false, false, "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteEfileIni({"[EFile]", c.stored});
        // Both openings use the same efile.ini, so the second sees what the first left there.
        for (bool shown : {c.shownFirst, c.shownSecond}) {
            Run([shown](tk::Window d) {
                EXPECT_EQ(Visible(d, SETUP_MODEM_DEFAULT), shown);
                EXPECT_TRUE(Enabled(d, SETUP_MODEM_DEFAULT));  // modem 201 is selected
                // Cancelled on purpose: the change from 1 to 0 must happen without OK.
                Press(d, tk::kIdCancel);
            });
        }
        EXPECT_EQ(Efile("Advanced_User"), c.after);
    }
}

TEST_F(efile_TransmitSetup, ModeWordOneForcesXModem1K) {
    // Written to the private resource file before Run constructs the dialog, which takes the mode
    // from there.
    SetModeWord(MODE_FORCE_XMODEM_1K);
    // The stored protocol disagrees with the mode word, so the checks show which of the two wins.
    WriteEfileIni({"[EFile]", "Protocol=126"});
    Run([](tk::Window d) {
        EXPECT_TRUE(Checked(d, SETUP_PROTOCOL_XMODEM_1K));
        EXPECT_FALSE(Visible(d, SETUP_PROTOCOL_GROUP));
        // The choice is forced, so the buttons are hidden along with their group, yet the forced
        // one is still checked underneath.
        for (int32_t id = SETUP_PROTOCOL_FIRST; id <= SETUP_PROTOCOL_LAST; ++id)
            EXPECT_FALSE(Visible(d, id)) << id;
        EXPECT_TRUE(Enabled(d, SETUP_RADIO_ESP));
        Press(d, tk::kIdOk);
    });
    // OK stores the forced protocol over the 126 from the file.
    EXPECT_EQ(Efile("Protocol"), "127");
}

TEST_F(efile_TransmitSetup, ModeWordTwoDisablesEsp) {
    SetModeWord(MODE_NO_ESP);
    WriteEfileIni({"[EFile]"});
    Run([](tk::Window d) {
        EXPECT_FALSE(Enabled(d, SETUP_RADIO_ESP));
        // A disabled control refuses the click, so ClickControl returns false; Press would count
        // that as a failure.
        EXPECT_FALSE(tk::headless::ClickControl(d, SETUP_RADIO_ESP));
        EXPECT_FALSE(Enabled(d, SETUP_PROTOCOL_ZMODEM));
        Press(d, tk::kIdCancel);
    });
}

TEST_F(efile_TransmitSetup, FrenchUsesItsOwnDialog) {
    WriteEfileIni({"[EFile]"});
    // Set before the dialog is constructed further down, because the language decides which dialog
    // is opened.
    gbUseFrench = true;
    // Run registers its script for the English id, so this test registers its own; the script is
    // only reached if the French dialog opens.
    tk::headless::OnModal({DLG_TRANSMIT_SETUP_FRENCH, "", "", nullptr}, [](tk::Window d) {
        EXPECT_EQ(tk::GetTitle(d), "Configuration de la transmission");
        EXPECT_EQ(tk::GetTitle(setuptest::Ctl(d, tk::kIdCancel)), "Annuler");
        Press(d, tk::kIdOk);
    });
    TransmitSetupDialog dialog;
    EXPECT_EQ(dialog.DoModal(), tk::kIdOk);
    // The default destination is the same as in English, and OK stores it under the same key.
    EXPECT_EQ(Efile("Federal_Dest"), "15");
}

}  // namespace
