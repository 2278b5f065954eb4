/*
 * Turns a help file name into the path of an HTML page and starts the desktop's viewer on it. Each
 * started viewer's process id is kept in one list, and every WinHelp call first clears the ended
 * ones from it, so no call has to wait for a viewer.
 */
#include "efile/app/startuphelp.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "gui_util/msgbox.h"
#include "gui_util/xdialog.h"
#include "platform/dos/dospath.h"

extern char** environ;

namespace {

constexpr const char* kViewer = "xdg-open";

// The viewers started and not yet reaped.
std::vector<pid_t>& Viewers() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapEndedViewers() {
    std::vector<pid_t>& pids = Viewers();
    for (size_t i = 0; i < pids.size();) {
        int status = 0;
        // Zero means the viewer is still running. The process id means it has just been reaped,
        // and -1 that there is nothing to wait for; both drop the entry, and the index stays
        // because the next one moves into its place.
        if (waitpid(pids[i], &status, WNOHANG) != 0)
            pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

int OpenIndex(const char* helpFile) {
    const std::string page = HelpPagePath(helpFile);
    // Checked here because the viewer's own exit code is never looked at.
    if (!dos::IsRegularFile(page)) {
        MsgBoxError(MSG_HELP_PAGE_MISSING, {page});
        return 0;
    }
    // The viewer is given an absolute path, whatever its own working directory.
    std::error_code ec;
    std::string host = std::filesystem::absolute(dos::ToHostPath(page), ec).string();
    char* argv[] = {const_cast<char*>(kViewer), host.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, kViewer, nullptr, nullptr, argv, environ) != 0) {
        MsgBoxError(MSG_HELP_VIEWER_FAILED, {page});
        return 0;
    }
    // Kept for ReapEndedViewers; an ended child that is not waited for stays behind as a zombie
    // process.
    Viewers().push_back(pid);
    return 1;
}

}  // namespace

std::string HelpPagePath(const char* helpFile) {
    const std::string_view file = helpFile != nullptr ? helpFile : EFILE_HELP_FILE;
    const std::string_view name = dos::FileNamePart(file);
    // Cuts at the first dot, so "A.B.HLP" gives "A"; a name without a dot is taken whole.
    const std::string_view stem = name.substr(0, name.find('.'));
    std::string page = std::string(dos::DirectoryPart(file)) + "help\\";
    page += stem;
    page += gbUseFrench ? ".fr.html" : ".en.html";
    return page;
}

int WinHelp(tk::Window, const char* helpFile, uint16_t command, uint32_t) {
    ReapEndedViewers();
    switch (command) {
        case HELP_INDEX:
            return OpenIndex(helpFile);
        case HELP_QUIT:
            return 1;
        default:
            return 0;
    }
}
