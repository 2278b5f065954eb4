#include "kernel/kreport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kernel/kflagtype.h"

namespace {

KSilentReporter gSilent;
KReporter* gReporter = &gSilent;

std::vector<void (*)()>& Cleanups() {
    static std::vector<void (*)()> cleanups;
    return cleanups;
}

int Show(KMessageKind kind, uint16_t id, const KFormatArgs& args) {
    return gReporter->ShowMessage(KMessage{kind, kMessageResType, id, args});
}

}  // namespace

KReporter* KSetReporter(KReporter* reporter) {
    KReporter* previous = gReporter;
    gReporter = reporter ? reporter : &gSilent;
    return previous == &gSilent ? nullptr : previous;
}

KReporter& KGetReporter() {
    return *gReporter;
}

int KReportInfo(uint16_t id, const KFormatArgs& args) {
    return Show(KMessageKind::Info, id, args);
}
int KReportWarning(uint16_t id, const KFormatArgs& args) {
    return Show(KMessageKind::Warning, id, args);
}
int KReportError(uint16_t id, const KFormatArgs& args) {
    return Show(KMessageKind::Error, id, args);
}

void KReportFatal(uint16_t id, const KFormatArgs& args) {
    Show(KMessageKind::Fatal, id, args);
    KExitProgram(1);
}

void KReportPlainError(const std::string& text) {
    gReporter->PlainError(text);
}

void KReportFatalText(const std::string& text) {
    gReporter->FatalText(text);
    KExitProgram(1);
}

void KBeep() {
    gReporter->Beep();
}

int KPromptString(KString* target, uint16_t titleId, uint16_t promptId, uint16_t resType,
                  const KFormatArgs& args) {
    return gReporter->Prompt(target, titleId, promptId, resType, args);
}

void KAddExitCleanup(void (*cleanup)()) {
    auto& list = Cleanups();
    if (cleanup && std::find(list.begin(), list.end(), cleanup) == list.end())
        list.push_back(cleanup);
}

void KExitProgram(int code) {
    auto& list = Cleanups();
    while (!list.empty()) {
        void (*fn)() = list.back();
        list.pop_back();
        fn();
    }
    std::fflush(nullptr);
    std::exit(code);
}

KRecordingReporter::KRecordingReporter() : previous_(KSetReporter(this)) {}

KRecordingReporter::~KRecordingReporter() {
    KSetReporter(previous_);
}

int KRecordingReporter::ShowMessage(const KMessage& m) {
    entries_.push_back({What::Message, m.kind, m.resType, m.id, m.args, {}});
    if (m.kind == KMessageKind::Fatal)
        std::fprintf(stderr, "fatal message %u\n", static_cast<unsigned>(m.id));
    return 1;
}

void KRecordingReporter::PlainError(const std::string& text) {
    entries_.push_back({What::PlainError, KMessageKind::Error, 0, 0, {}, text});
    std::fprintf(stderr, "%s\n", text.c_str());
}

void KRecordingReporter::FatalText(const std::string& text) {
    entries_.push_back({What::FatalText, KMessageKind::Fatal, 0, 0, {}, text});
    std::fprintf(stderr, "%s\n", text.c_str());
}

void KRecordingReporter::Beep() {
    entries_.push_back({What::Beep, KMessageKind::Info, 0, 0, {}, {}});
}

int KRecordingReporter::Prompt(KString* target, uint16_t titleId, uint16_t promptId,
                               uint16_t resType, const KFormatArgs& args) {
    entries_.push_back({What::Prompt, KMessageKind::Info, resType, promptId, args, {}, titleId});
    if (answers_.empty())
        return 2;
    Answer a = answers_.front();
    answers_.pop_front();
    if (a.result == 1 && target)
        *target = KString(a.text.c_str());
    return a.result;
}

std::vector<uint16_t> KRecordingReporter::MessageIds() const {
    std::vector<uint16_t> ids;
    for (const auto& e : entries_) {
        if (e.what == What::Message)
            ids.push_back(e.id);
    }
    return ids;
}
