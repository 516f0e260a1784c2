/*
 * Gives each instruction set a function that marks a 64-byte block's CR bytes (mask 0) and LF
 * bytes (mask 1), and lineEndClassifier picks the widest one the processor allows. Both AVX-512
 * sets share the AVX-512 version.
 */
#include "reading/line_cursor.h"

#include "reading/instruction_set.h"

namespace dxf2csv {
namespace {

ClassMasks<2> lineEndBytesPortable(const char* p) noexcept { return byte_classes::classifyPortable<kLineEndBytes>(p); }

#if DXF2CSV_X86
ClassMasks<2> lineEndBytesSse2(const char* p) noexcept { return byte_classes::classifySse2<kLineEndBytes>(p); }
// The target attribute enables AVX2 for this function alone, and lineEndClassifier hands it out
// only when the widest set is AVX2.
__attribute__((target("avx2"))) ClassMasks<2> lineEndBytesAvx2(const char* p) noexcept {
    return byte_classes::classifyAvx2<kLineEndBytes>(p);
}
// Two comparisons: the table lookup of VBMI would not be quicker.
__attribute__((target("avx512f,avx512bw"))) ClassMasks<2> lineEndBytesAvx512(const char* p) noexcept {
    return byte_classes::classifyAvx512<kLineEndBytes>(p);
}
#endif

} // namespace

LineEndClassifier lineEndClassifier() noexcept {
    switch (widestInstructionSet()) {
#if DXF2CSV_X86
    case InstructionSet::Avx512Vbmi:
    case InstructionSet::Avx512: return lineEndBytesAvx512;
    case InstructionSet::Avx2: return lineEndBytesAvx2;
    case InstructionSet::Sse2: return lineEndBytesSse2;
#endif
    // Without DXF2CSV_X86 every set lands here.
    default: return lineEndBytesPortable;
    }
}

} // namespace dxf2csv
