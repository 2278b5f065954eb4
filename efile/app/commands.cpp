/*
 * Ties menu command ids to the functions that run them and reads the ids a menu bar offers. A
 * lookup scans the table in force from the top, and running a command is that lookup followed by a
 * call with the task window. The table in force is the built-in one unless a test has put its own
 * in place, so lookups and runs switch together. Collecting a bar's ids doesn't consult the table.
 */
#include "efile/app/commands.h"

#include "efile/app/startuphelp.h"
#include "efile/batches/batchcmd.h"
#include "efile/batches/esp.h"
#include "efile/core/filekind.h"
#include "efile/setup/dirdlg.h"
#include "efile/setup/setup.h"
#include "efile/transmission/receive.h"
#include "efile/transmission/transmit.h"
#include "efile/windows/acklist.h"
#include "efile/windows/batchlist.h"
#include "efile/windows/datapac.h"
#include "efile/windows/news.h"
#include "efile/windows/stats.h"
#include "efile/windows/xmitlist.h"
#include "gui_util/xwindow.h"
#include "platform/toolkit/toolkit.h"
#include "resources/dialogs/menus.h"

namespace {

void ExitApplication(XWindowBase&) {
    tk::DestroyApplication();
}

void ShowHelpIndex(XWindowBase& task) {
    WinHelp(task.mWin, EFILE_HELP_FILE, HELP_INDEX, 0);
}

// ---- the command table: one line per command the program has ----
// A command not listed here is greyed in both menu bars (see commands.h for the adapters).
const TaskCommand kTaskCommands[] = {
    {CMD_BATCH_FEDERAL, RunFunction<CreateFederalBatch>},
    {CMD_BATCH_SEND, RunFunction<CreateSendBatch>},
    {CMD_RECEIVE, RunFunction<ReceiveFiles>},
    {CMD_TRANSMIT, RunFunction<TransmitBatches>},
    {CMD_BATCH_ESP, RunFunction<CreateEspFile>},
    {CMD_CLIENT_PATH, RunDialog<ClientPathDialog>},
    {CMD_TRANSMIT_SETUP, RunDialog<TransmitSetupDialog>},
    {CMD_BATCH_LIST, OpenWindow<BatchListWindow>},
    {CMD_DATAPAC, OpenWindow<DatapacWindow>},
    {CMD_ACK_LIST, RunFunction<OpenAcknowledgmentList>},
    {CMD_TRANSMISSION_LIST, RunFunction<OpenTransmissionList>},
    {CMD_NEWS, RunFunction<OpenNewsOf<FILE_RC_NEWS>>},
    {CMD_TAX_LETTER, RunFunction<OpenNewsOf<FILE_TAX_LETTER>>},
    {CMD_TAX_TIPS, RunFunction<OpenNewsOf<FILE_TAX_TIPS>>},
    {CMD_TROUBLE_SHOOTING, RunFunction<OpenNewsOf<FILE_TROUBLE_SHOOTING>>},
    {CMD_BUDGET, RunFunction<OpenNewsOf<FILE_BUDGET>>},
    {CMD_NEWS_INFORMATION, RunFunction<OpenNewsOf<FILE_NEWS_INFORMATION>>},
    {CMD_SCHEDULE, RunFunction<OpenNewsOf<FILE_SCHEDULE>>},
    {CMD_STATISTICS, RunFunction<OpenStatistics>},
    {CMD_EXIT, ExitApplication},
    {CMD_HELP_INDEX, ShowHelpIndex},
};

// Holds only a view: the array behind it must outlive every lookup made while it is set.
std::span<const TaskCommand> gTestCommands;

// A test table replaces the built-in one whole; the two are never merged.
std::span<const TaskCommand> Table() {
    return gTestCommands.empty() ? std::span<const TaskCommand>(kTaskCommands) : gTestCommands;
}

// Walks depth first, so a submenu with A, a separator and B adds A, B; the tag of the item that
// opens it is left out.
void CollectIds(const tk::MenuBar& items, std::vector<int32_t>* out) {
    for (const tk::MenuItem& item : items) {
        // A separator has no submenu either, so without this test its tag would be collected as a
        // command.
        if (item.separator)
            continue;
        if (item.items.empty())
            out->push_back(item.tag);
        else
            CollectIds(item.items, out);
    }
}

}  // namespace

// With duplicate ids the first entry wins.
const TaskCommand* FindTaskCommand(int32_t id) {
    for (const TaskCommand& c : Table()) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

bool RunTaskCommand(int32_t id, XWindowBase& task) {
    const TaskCommand* c = FindTaskCommand(id);
    // An entry with a null function counts as no command here, though FindTaskCommand still
    // returns it.
    if (c == nullptr || c->run == nullptr)
        return false;
    c->run(task);
    // True means the function was called, not that it succeeded: RunFunction drops its result.
    return true;
}

std::vector<int32_t> MenuBarCommandIds(int32_t menuBarId) {
    resources::RegisterMenuBars();
    std::vector<int32_t> ids;
    tk::MenuBar bar;
    // A bar that fails to load gives an empty list, not an error.
    if (tk::LoadMenuBar(menuBarId, &bar))
        CollectIds(bar, &ids);
    return ids;
}

void SetTaskCommandsForTest(std::span<const TaskCommand> commands) {
    gTestCommands = commands;
}
