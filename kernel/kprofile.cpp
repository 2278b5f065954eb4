#include "kernel/kprofile.h"

namespace kernel_profile_detail {
int gProgram = static_cast<int>(KProgram::Sendora);
}

void SetKernelProgram(KProgram program) {
    kernel_profile_detail::gProgram = static_cast<int>(program);
}
