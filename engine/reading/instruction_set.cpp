#include "reading/instruction_set.h"

#include <cstdlib>
#include <string_view>

namespace dxf2csv {
namespace {

/// DXF2CSV_ISA names the widest set to use (portable, sse2, avx2, avx512, avx512vbmi), to time
/// one path against another on the same processor. It can only narrow what the processor has;
/// unset, or naming no set, it limits nothing.
InstructionSet limitFromEnvironment() noexcept {
    const char* told = std::getenv("DXF2CSV_ISA");
    const std::string_view name = told != nullptr ? told : "";
    if (name == "portable") return InstructionSet::Portable;
    if (name == "sse2") return InstructionSet::Sse2;
    if (name == "avx2") return InstructionSet::Avx2;
    if (name == "avx512") return InstructionSet::Avx512;
    return InstructionSet::Avx512Vbmi;
}

InstructionSet g_limit = limitFromEnvironment();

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
