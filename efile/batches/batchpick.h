// The batch pickers: the multi-file pickers (gui_util/xfiledialog.h) of the Create Batch and
// Transmit commands. Each decides which files it lists and which choices it refuses; the
// command reads the chosen full paths after DoModal (TakeChosen).
//
//   class                  dialog (English/French)  lists                        limit
//   SendBatchDialog        30000 / 31000            documents, Send status 1     300
//   FederalBatchDialog     30001 / 31001            documents, Federal 1 or 5    300
//   FederalEdiBatchDialog  30001 / 31001            as FederalBatchDialog        300
//   Form11BatchDialog      30001 / 31001            documents, Federal 1 or 5    100
//   TransmitBatchDialog    30002 / 31002            batch files by name ("*.*")  none
//   EspBatchDialog         30003 / 31003            "*.PSR" files                1
// The French dialog is taken when gbUseFrench is set. The client-document pickers start in
// [Path] Clients, the Transmit picker in [Path] Batch, the ESP picker in the directory above
// the program's current one. No picker chooses a file twice (AllowDuplicates answers 0).
//
// Titles: "Batch " ("Lot " in French) and the name part of the file the command will make,
// for every picker but Transmit's, whose title is "Batch Transmition " ("Transmition Lot ").
//
// Client documents (CheckFile), with the busy cursor:
//   1. once the limit is reached: -1 (an Add All stops);
//   2. the document's one form is read (ReadDocumentForms; it asks for a password when the
//      document has one): a document that cannot be read is refused (0; the reader has shown
//      why), one that lacks the form gets message 23 with its path and is refused;
//   3. the first chosen document sets the batch key: the first 5 characters of the key
//      element, leading blanks removed (form 1 element 25 for Send, form 6 element 3 for
//      Federal, form 11 element 8 for form 11 batches); it is added;
//   4. another document whose first 5 characters differ from the batch key is refused with
//      message 30007 (its path, its characters, the batch key); Form11BatchDialog refuses it
//      without a message.
//
// Batch files (TransmitBatchDialog): a name part of 12 characters beginning with F, S, Q or O
// and ending in EDI, PRO, OTR or ESP (either case) is listed. CheckFile: an .EDI or .PRO file
// joins only files of its own extension (message 30006, -2); a file whose name begins with F
// or S needs the Federal destination ([EFile] Federal_Dest of efile.ini in the working
// directory; message 30000, -2), and an .EDI file for a destination of type 3 or a .PRO file
// for one of type 1 is refused with message 30019 and its path (-2).
//
// EspBatchDialog: every "*.PSR" file is listed, and once one is chosen CheckFile answers -1.
#pragma once

#include <cstdint>
#include <string>

#include "gui_util/xclientfiledialog.h"
#include "gui_util/xfiledialog.h"
#include "kernel/kflagtype.h"
#include "resources/dialogs/pickerids.h"

// Message ids of the pickers (string type 900).
constexpr uint16_t MSG_BATCH_KINDS_MIXED = 30006;
constexpr uint16_t MSG_BATCH_KEY_DIFFERS = 30007;
constexpr uint16_t MSG_BATCH_DEST_MISMATCH = 30019;

constexpr int16_t BATCH_CLIENT_LIMIT = 300;
constexpr int16_t BATCH_FORM11_LIMIT = 100;
// A batch key is this many characters.
constexpr int BATCH_KEY_LENGTH = 5;

// The client-document pickers: one rule each (below), the same steps.
class ClientBatchDialog : public XClientFileDialog {
public:
    enum class Listed { SendStatus, FederalStatus };
    struct Rule {
        int16_t dialogId;  // English
        uint16_t form;     // the form that carries the batch key
        uint16_t element;
        int16_t limit;
        bool silentRefusal;  // a different key is refused without a message
        Listed listed;
    };

    ClientBatchDialog(const Rule& rule, const char* batchPath);
    ~ClientBatchDialog() override;

    void OnCreate() override;
    int CheckFile(const char* path) override;
    int AcceptFile(const char* path) override;
    int AllowDuplicates(const char* path) override;

    const char* BatchKey() const { return mszBatchKey; }

protected:
    Rule mRule;
    KString mBatchPath;  // the file the command will make
    char mszBatchKey[BATCH_KEY_LENGTH + 1] = {};
};

class SendBatchDialog : public ClientBatchDialog {
public:
    explicit SendBatchDialog(const char* batchPath);
};

class FederalBatchDialog : public ClientBatchDialog {
public:
    explicit FederalBatchDialog(const char* batchPath);
};

// The Federal picker of the X12 branch of the Federal command.
class FederalEdiBatchDialog : public ClientBatchDialog {
public:
    explicit FederalEdiBatchDialog(const char* batchPath);
};

class Form11BatchDialog : public ClientBatchDialog {
public:
    explicit Form11BatchDialog(const char* batchPath);
};

class TransmitBatchDialog : public XFileDialog {
public:
    TransmitBatchDialog();
    ~TransmitBatchDialog() override;

    void OnCreate() override;
    int CheckFile(const char* path) override;
    int AcceptFile(const char* path) override;
    int AllowDuplicates(const char* path) override;
};

class EspBatchDialog : public XFileDialog {
public:
    explicit EspBatchDialog(const char* outputPath);
    ~EspBatchDialog() override;

    void OnCreate() override;
    int CheckFile(const char* path) override;
    int AllowDuplicates(const char* path) override;

protected:
    KString mOutputPath;
};

// The dialog id for the interface language.
int16_t BatchDialogId(int16_t englishId);

// The program's own picker of the ESP command's source (efile/batches/esp.h): runs EspBatchDialog
// for the ESP file to be made; 1 with the full path of the chosen file after OK, 0 after Cancel.
int RunEspBatchPicker(const char* outputPath, std::string& source);
