#pragma once
// Which of the processor's vector instruction sets the byte classifiers use.

#include <cstdint>

namespace dxf2csv {

/// Each set includes the ones before it.
enum class InstructionSet : std::uint8_t {
    Portable,   ///< plain C++, a byte at a time
    Sse2,       ///< 16 bytes at a time; every x86-64 processor has it
    Avx2,       ///< 32 bytes at a time, with carry-less multiplication (PCLMULQDQ), POPCNT and LZCNT
    Avx512,     ///< 64 bytes at a time into mask registers (AVX-512 F and BW)
    Avx512Vbmi, ///< AVX-512 with byte permutes (VBMI): a byte's classes from one table lookup
};

/// The widest set this processor has, no wider than a test allows.
InstructionSet widestInstructionSet() noexcept;

/// Readers and skippers made after this call use no set wider than `widest`, so that tests
/// reach every path on a processor that has them all.
void limitInstructionSetForTesting(InstructionSet widest) noexcept;

/// The set's name, for tests and the benchmark's report: "portable", "SSE2", "AVX2",
/// "AVX-512", "AVX-512 VBMI".
const char* instructionSetName(InstructionSet set) noexcept;

} // namespace dxf2csv
