/*
 * Brings the program up in a fixed order and decides how its messages reach the user. The reporter
 * goes in first, so that a failure while options or resource files load can already be shown.
 * StartupReporter stands in front of the message-box reporter and passes its calls on, except
 * plain errors, which go to ErrorMessageBox.
 */
#include "efile/app/startup.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "efile/app/taskwindow.h"
#include "efile/core/compress.h"
#include "gui_util/msgbox.h"
#include "gui_util/xdialog.h"
#include "kernel/kappoptions.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "kernel/ktempdir.h"
#include "platform/toolkit/toolkit.h"
#include "resources/dialogs/dialogs.h"
#include "resources/dialogs/menus.h"

namespace {

constexpr size_t kErrorBoxBufferSize = 1024;

// The message boxes' reporter with the program's own plain error box.
class StartupReporter : public KReporter {
public:
    // Must run before the first message, since the forwarding methods use the pointer without a
    // null test.
    void Wrap(KReporter* boxes) { mpBoxes = boxes; }
    int ShowMessage(const KMessage& message) override { return mpBoxes->ShowMessage(message); }
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    void PlainError(const std::string& text) override { ErrorMessageBox("%s", text.c_str()); }
    void FatalText(const std::string& text) override { mpBoxes->FatalText(text); }
    void Beep() override { mpBoxes->Beep(); }
    int Prompt(KString* target, uint16_t titleId, uint16_t promptId, uint16_t resType,
               const KFormatArgs& args) override {
        return mpBoxes->Prompt(target, titleId, promptId, resType, args);
    }

private:
    KReporter* mpBoxes = nullptr;
};

}  // namespace

int ErrorMessageBox(const char* format, ...) {
    char text[kErrorBoxBufferSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // After a formatting error the buffer's content cannot be relied on, so an empty text is
    // shown.
    if (n < 0)
        text[0] = '\0';
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    if (tk::IsOnScreen())
        tk::ShowFatalMessage("Error", text);
    return 0;
}

void InstallStartupReporter() {
    // Static, because the kernel goes on using the reporter after this function has returned.
    static StartupReporter reporter;
    InstallMessageBoxReporter();
    // The current reporter is fetched before this one replaces it; in the other order it would
    // wrap itself and forward without end.
    reporter.Wrap(&KGetReporter());
    KSetReporter(&reporter);
}

int SendoraMain(int, char**) {
    InstallStartupReporter();
    KAppOptions& options = TheAppOptions();
    LoadAppOptions(nullptr, &options);
    gbUseFrench = KAppOptions::UseFrench(options) != 0;
    InitResourceFiles(kProgramIni);
    ReadTempDir();
    AllocCompressBuffer();

    resources::RegisterProgramResources();
    resources::RegisterMenuBars();
    tk::AppConfig config;
    config.menuBarId = MENU_BAR_ENGLISH;
    config.appName = kApplicationName;
    config.title = LoadResString(1500, 0);
    config.taskHandler = TaskEventHandler;
    tk::RunApplication(config);
    return 0;
}
