// The kernel's reporting seam.
//
// The kernel shows user-facing messages, but it never includes the window utilities. It reports
// through a KReporter that each program installs at start-up:
//   - Sendora installs one over its message boxes (ShowMessage -> the MsgBoxInfo/Warning/Error/
//     Fatal family of the window utilities, PlainError -> the plain error box used before any
//     window exists, FatalText -> the toolkit's fatal message, Prompt -> PromptString);
//   - Tessaro and every program that installs nothing get the silent reporter: messages are
//     dropped, prompts are cancelled;
//   - tests install a KRecordingReporter and look at what was shown.
//
// The entry points carry the prefix KReport so that they never collide with the message-box
// family of the window utilities (MsgBoxError and its siblings), which stays theirs.
//
// A message is named by its string resource (type, id): type 900 for the messages of the
// message boxes. The format text is loaded by the reporter (it comes from the resource files,
// that is from outside), so the arguments travel as a typed list and are formatted with
// KFormat (kformat.h), never with printf's variable arguments:
//     KReportError(24, {path});                 // "cannot open %s"
//     KReportFatal(43, {path});                 // shows, then ends the program
//
// Fatal paths: KReportFatal and KReportFatalText show their message and then end the program
// through KExitProgram(1): the clean-ups registered with KAddExitCleanup run (the temporary
// files are removed), then the process exits with that code. A reporter's FatalText and
// ShowMessage(Fatal) must return; ending the program is the kernel's job.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "kernel/kformat.h"

class KString;

enum class KMessageKind { Info, Warning, Error, Fatal };

// The string resource type of the message-box texts.
constexpr uint16_t kMessageResType = 900;

struct KMessage {
    KMessageKind kind;
    uint16_t resType;
    uint16_t id;
    KFormatArgs args;
};

class KReporter {
public:
    virtual ~KReporter() = default;
    // A message box; returns the button pressed (1 for the one-button boxes).
    virtual int ShowMessage(const KMessage& message) = 0;
    // The plain error box: a final text, no resources involved.
    virtual void PlainError(const std::string& text) = 0;
    // The toolkit's fatal message (the assertion report): a final text.
    virtual void FatalText(const std::string& text) = 0;
    virtual void Beep() = 0;
    // The one-line text prompt: shows target's text, replaces it on OK. Returns 1 for OK, 2 for
    // Cancel. Title and prompt are string resources of resType; args fill the prompt.
    virtual int Prompt(KString* target, uint16_t titleId, uint16_t promptId, uint16_t resType,
                       const KFormatArgs& args) = 0;
};

// Installs a reporter (not owned; null goes back to the silent one). Returns the previous one.
KReporter* KSetReporter(KReporter* reporter);
KReporter& KGetReporter();

int KReportInfo(uint16_t id, const KFormatArgs& args = {});
int KReportWarning(uint16_t id, const KFormatArgs& args = {});
int KReportError(uint16_t id, const KFormatArgs& args = {});
[[noreturn]] void KReportFatal(uint16_t id, const KFormatArgs& args = {});
void KReportPlainError(const std::string& text);
[[noreturn]] void KReportFatalText(const std::string& text);
void KBeep();
int KPromptString(KString* target, uint16_t titleId, uint16_t promptId, uint16_t resType,
                  const KFormatArgs& args = {});

// Ends the program: runs the registered clean-ups (newest first, each once), then exit(code).
[[noreturn]] void KExitProgram(int code);
// Registers a clean-up for KExitProgram (a function registered twice runs once).
void KAddExitCleanup(void (*cleanup)());

// The reporter of programs that show nothing.
class KSilentReporter : public KReporter {
public:
    int ShowMessage(const KMessage&) override { return 1; }
    void PlainError(const std::string&) override {}
    void FatalText(const std::string&) override {}
    void Beep() override {}
    int Prompt(KString*, uint16_t, uint16_t, uint16_t, const KFormatArgs&) override { return 2; }
};

// The reporter of the tests: records everything; fatal and plain texts are also written to
// stderr (so that death tests can match them); prompts take their answers from a queue.
class KRecordingReporter : public KReporter {
public:
    enum class What { Message, PlainError, FatalText, Beep, Prompt };
    struct Entry {
        What what;
        KMessageKind kind = KMessageKind::Info;
        uint16_t resType = 0;
        uint16_t id = 0;
        KFormatArgs args;
        std::string text;      // PlainError and FatalText
        uint16_t titleId = 0;  // Prompt (its prompt id is in id)
    };
    struct Answer {
        int result;        // 1 OK, 2 Cancel
        std::string text;  // the text typed (taken on OK)
    };

    // Installs itself for its lifetime and puts the previous reporter back afterwards.
    KRecordingReporter();
    ~KRecordingReporter() override;

    int ShowMessage(const KMessage& message) override;
    void PlainError(const std::string& text) override;
    void FatalText(const std::string& text) override;
    void Beep() override;
    int Prompt(KString* target, uint16_t titleId, uint16_t promptId, uint16_t resType,
               const KFormatArgs& args) override;

    void QueueAnswer(int result, std::string text = {}) {
        answers_.push_back({result, std::move(text)});
    }
    const std::vector<Entry>& entries() const { return entries_; }
    // The ids of the messages shown, in order.
    std::vector<uint16_t> MessageIds() const;
    void Clear() { entries_.clear(); }

private:
    KReporter* previous_;
    std::vector<Entry> entries_;
    std::deque<Answer> answers_;
};
