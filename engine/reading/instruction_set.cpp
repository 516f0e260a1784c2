#include "reading/instruction_set.h"

namespace dxf2csv {
namespace {

InstructionSet g_limit = InstructionSet::Avx512Vbmi;

InstructionSet processorSet() noexcept {
#if defined(__x86_64__)
    // __builtin_cpu_supports tells also whether the system saves the wide registers.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") &&
                      __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    if (!avx2) return InstructionSet::Sse2;
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw")) return InstructionSet::Avx2;
    return __builtin_cpu_supports("avx512vbmi") ? InstructionSet::Avx512Vbmi : InstructionSet::Avx512;
#else
    return InstructionSet::Portable;
#endif
}

} // namespace

InstructionSet widestInstructionSet() noexcept {
    const InstructionSet available = processorSet();
    return available < g_limit ? available : g_limit;
}

void limitInstructionSetForTesting(InstructionSet widest) noexcept { g_limit = widest; }

const char* instructionSetName(InstructionSet set) noexcept {
    switch (set) {
    case InstructionSet::Portable: return "portable";
    case InstructionSet::Sse2: return "SSE2";
    case InstructionSet::Avx2: return "AVX2";
    case InstructionSet::Avx512: return "AVX-512";
    case InstructionSet::Avx512Vbmi: return "AVX-512 VBMI";
    }
    return "?";
}

} // namespace dxf2csv
