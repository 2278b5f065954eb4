// tessaro: rolls last year's client files forward into this year's return documents
// (rolldriver.h tells the command line).

#include "kernel/kprofile.h"
#include "rollforward/rolldriver.h"

int main(int argc, char** argv) {
    SetKernelProgram(KProgram::Tessaro);
    return RunTessaro(argc, argv);
}
