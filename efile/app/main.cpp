// sendora: the e-filing program.
//
// The C start-up: chooses the toolkit's backend (on screen unless TAX_TOOLKIT=headless) and
// hands over to the program's main with the command line, which it does not read.
#include "efile/app/startup.h"
#include "kernel/kprofile.h"
#include "platform/toolkit/fltk/start.h"

int main(int argc, char** argv) {
    SetKernelProgram(KProgram::Sendora);
    if (!tk::StartBackend())
        return 1;
    return SendoraMain(argc, argv);
}
