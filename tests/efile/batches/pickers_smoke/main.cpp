// The program the on-screen picker test drives with xdotool.
//   pickers_smoke WORKSPACE
// Works in WORKSPACE (the program's folder of a workspace: efile.ini, resource/efile.rse and
// the clients folder, as the sample workspace has them), names the next Federal batch as the
// Create Batch command does, runs the Federal batch picker for it and prints
// "result N, chosen M".
#include <unistd.h>

#include <cstdio>
#include <string>

#include "efile/batches/batchpick.h"
#include "efile/core/counters.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "gui_util/msgbox.h"
#include "kernel/kini.h"
#include "kernel/kresource.h"
#include "platform/toolkit/fltk/start.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pickers_smoke WORKSPACE\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 4;
    }
    if (!tk::StartBackend())
        return 3;
    SetResourceFiles("resource/", {"efile.rse"}, "efile.ini");
    InstallMessageBoxReporter();
    KString batch;
    if (!MakeBatchFileName(FILE_FEDERAL_FIXED, batch, ReadEFileCounter(INI_KEY_BATCH_NUMBER)))
        return 5;
    int32_t result = 0;
    size_t chosen = 0;
    {
        FederalBatchDialog picker(batch);
        result = picker.DoModal();
        chosen = picker.Chosen() != nullptr ? picker.Chosen()->Count() : 0;
    }
    std::printf("result %d, chosen %zu\n", static_cast<int>(result), chosen);
    std::fflush(stdout);
    FreeResourceFiles();
    return 0;
}
