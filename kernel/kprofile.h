// Which program the kernel is running in.
//
// Both programs carry the same kernel; a few rules differ between them (checks, character-set
// conversion of stored strings, INI file names, temporary directories, resource lookup). Each
// program's main() chooses its profile once, before it touches any other kernel function; tests
// switch it freely. The default is Sendora.
//
//   Sendora: the e-filing program; every caller error is checked (kassert.h), stored strings are
//            converted between the Windows and the DOS character set.
//   Tessaro: the roll-forward program; no checks (a failed check is handled quietly by the code
//            that follows it), no character-set conversion.
#pragma once

namespace kernel_profile_detail {
extern int gProgram;
}

enum class KProgram { Sendora = 0, Tessaro = 1 };

void SetKernelProgram(KProgram program);
inline KProgram GetKernelProgram() {
    return static_cast<KProgram>(kernel_profile_detail::gProgram);
}
inline bool IsSendora() {
    return GetKernelProgram() == KProgram::Sendora;
}
inline bool IsTessaro() {
    return GetKernelProgram() == KProgram::Tessaro;
}
