// The client-document picker: its start in [Path] Clients, the documents it lists, and
// what it shows of the selected one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filedialog_test_util.h"
#include "gui_util/xclientfiledialog.h"
#include "gui_util/xfiledialogdriver.h"
#include "tests/support/workdir.h"

namespace {

using pickertest::DocFields;
using pickertest::FileDialogTest;
using pickertest::WriteDocHeaderOnly;
using Strings = std::vector<std::string>;

constexpr int16_t kDialog = 30001;

class gui_util_ClientFileDialog : public FileDialogTest {
protected:
    gui_util_ClientFileDialog() : cwd_(dir_) {}

    // Replaces efile.ini in the test's directory. The picker must be constructed after this call,
    // since the tests expect its starting directory right after construction.
    void WriteEfileIni(const std::string& clients) {
        MakeFile("efile.ini", "[Path]\r\nClients=" + clients + "\r\nBatch=batch\r\n");
    }

    // Runs the picker: what list 1000 showed, and the dialog's texts after `script`.
    Strings Run(XClientFileDialog& picker,
                std::function<void(XFileDialogDriver&)> script = nullptr) {
        Strings files;
        // The handler has to be in place before DoModal, which runs it while the dialog is up. The
        // list is read before the script acts, so the result is the opening list even if the
        // script changes the dialog.
        tk::headless::OnModal({kDialog, "", "", nullptr}, [&](tk::Window d) {
            XFileDialogDriver drive(d);
            files = drive.Files();
            if (script)
                script(drive);
            drive.PressEscape();
        });
        picker.DoModal();
        return files;
    }

    // Declared in the derived class, so it is constructed after the base's dir_ that it receives,
    // and destroyed before it.
    testsupport::CwdGuard cwd_;
};

TEST_F(gui_util_ClientFileDialog, StartsInTheClientsDirectoryAndListsReadableDocumentsOnly) {
    const std::string clients = MakeDir("Clients");
    ASSERT_TRUE(WriteDocHeaderOnly(clients + "/Smith.95", {"SMITH JOHN"}));
    ASSERT_TRUE(WriteDocHeaderOnly(clients + "/brown.95", {"BROWN ANNE"}));
    // Both this file and the next match by extension, so only their content can keep them out;
    // Other.txt below is the reverse, with a readable header and the wrong extension.
    MakeFile("Clients/Damaged.95", "QZMDOC\x01");
    MakeFile("Clients/NotADoc.95", "hello, world");
    ASSERT_TRUE(WriteDocHeaderOnly(clients + "/Other.txt", {"OTHER"}));
    WriteEfileIni("clients");  // spelled in another case than on disk
    XClientFileDialog picker(kDialog);
    EXPECT_EQ(picker.CurrentDirectory(), clients);
    // The order ignores case: by byte values "Smith.95" would come before "brown.95".
    EXPECT_EQ(Run(picker), (Strings{"brown.95", "Smith.95"}));
}

TEST_F(gui_util_ClientFileDialog, WithoutAUsableClientsSettingItStartsInTheCurrentDirectory) {
    // The empty string stands for no efile.ini at all. It has to come first, because the later
    // cases leave the file in the directory.
    for (const char* ini : {"", "[Path]\r\nClients=\r\n", "[Path]\r\nClients=NoSuchDir\r\n"}) {
        if (*ini != '\0')
            MakeFile("efile.ini", ini);
        XClientFileDialog picker(kDialog);
        EXPECT_EQ(picker.CurrentDirectory(), dir_) << ini;
    }
}

TEST_F(gui_util_ClientFileDialog, ASingleClickShowsTheDocumentsNamesNumberAndStatus) {
    // The status shown follows the first of a document's four numbers: 2 finds "In a batch" and 0
    // finds "None".
    UseRecords({{1800, 2, "In a batch"}, {1800, 0, "None"}});
    DocFields smith{"SMITH JOHN", "SMITH MARY", 46454286, {2, 1, 0, 1}};
    ASSERT_TRUE(WriteDocHeaderOnly(dir_ + "/Smith.95", smith));
    ASSERT_TRUE(
        WriteDocHeaderOnly(dir_ + "/Brown.95", {"BROWN ANNE", "", 123456782, {0, 5, 0, 0}}));
    XClientFileDialog picker(kDialog);
    std::vector<Strings> shown;
    auto texts = [](XFileDialogDriver& d) {
        return Strings{d.Text(PICKER_CLIENT_NAME), d.Text(PICKER_CLIENT_SIN),
                       d.Text(PICKER_CLIENT_NAME2), d.Text(PICKER_CLIENT_STATUS)};
    };
    Run(picker, [&](XFileDialogDriver& d) {
        shown.push_back(texts(d));
        d.Select("Smith.95");
        shown.push_back(texts(d));
        d.Select("Brown.95");
        shown.push_back(texts(d));
        // A document whose header has become unreadable leaves the texts as they were.
        MakeFile("Smith.95", "QZMDOC");
        // The name is still in the list although its file was just overwritten, so this selection
        // has to cope with a header that changed after listing.
        d.Select("Smith.95");
        shown.push_back(texts(d));
    });
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], (Strings{"", "", "", ""}));
    // The number has eight digits as stored and is padded to nine before it is grouped in threes.
    EXPECT_EQ(shown[1], (Strings{"SMITH JOHN", "046-454-286", "SMITH MARY", "In a batch"}));
    EXPECT_EQ(shown[2], (Strings{"BROWN ANNE", "123-456-782", "", "None"}));
    // Compared with Brown's texts, so neither blanks nor Smith's earlier texts would pass.
    EXPECT_EQ(shown[3], shown[2]);
}

}  // namespace
