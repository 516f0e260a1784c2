// Each instruction set's classifier against the classes' own definition, byte by byte.

#include "reading/byte_classes.h"
#include "reading/line_ends.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace dxf2csv {
namespace {

// Few runs (compared one by one) and many (looked up by the bytes' halves), with values in
// several rows of 16 and above 0x7F.
constexpr std::array<ByteSet, 5> kManyClasses = {ByteSet::range('0', '9'), ByteSet::of(" \t"), ByteSet::of("TESG"),
                                                 ByteSet::range('\x80', '\x9F'), ByteSet::of("\r")};

// Builds the reference masks from each set's membership table alone: bit i of masks[k] is set when
// byte p[i] belongs to set k, over one 64-byte block.
template <const auto& kSets>
ClassMasks<byte_classes::kCount<kSets>> expectedClasses(const char* p) {
    ClassMasks<byte_classes::kCount<kSets>> masks{};
    for (std::size_t k = 0; k < masks.size(); ++k)
        for (unsigned i = 0; i < 64; ++i)
            if (kSets[k].has[static_cast<unsigned char>(p[i])]) masks[k] |= std::uint64_t{1} << i;
    return masks;
}

#if DXF2CSV_X86
// These wrappers carry the target attribute so that the wider-instruction templates compile in a
// file built for the baseline; they are called only after widestInstructionSet reports that
// support.
__attribute__((target("avx2"))) ClassMasks<2> lineEndsAvx2(const char* p) {
    return byte_classes::classifyAvx2<kLineEndBytes>(p);
}
__attribute__((target("avx2"))) ClassMasks<5> manyAvx2(const char* p) {
    return byte_classes::classifyAvx2<kManyClasses>(p);
}
__attribute__((target("avx512f,avx512bw"))) ClassMasks<5> manyAvx512(const char* p) {
    return byte_classes::classifyAvx512<kManyClasses>(p);
}
// The table lookup covers ASCII classes only.
constexpr std::array<ByteSet, 4> kAsciiClasses = {ByteSet::range('0', '9'), ByteSet::of(" \t"), ByteSet::of("TESG"),
                                                  ByteSet::of("\r")};
// Only the ASCII sets are passed here, since this classifier's table lookup covers no byte above
// 0x7F.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) ClassMasks<4> asciiAvx512Vbmi(const char* p) {
    return byte_classes::classifyAvx512Vbmi<kAsciiClasses>(p);
}
#endif

TEST(ByteClasses, EveryClassifierAgreesWithTheClassesOnEveryByte) {
    // Blocks of every byte value in turn, and random ones.
    std::vector<std::string> blocks;
    // Four blocks of 64 bytes hold the values 0 to 255 in order, so each byte value is checked
    // once.
    for (int first = 0; first < 256; first += 64) {
        std::string block;
        for (int c = first; c < first + 64; ++c) block += static_cast<char>(c);
        blocks.push_back(block);
    }
    unsigned seed = 17;
    // A linear congruential generator with a fixed seed gives 200 blocks that are the same on
    // every run; the char cast keeps bits 16 to 23 of the state.
    for (int round = 0; round < 200; ++round) {
        std::string block;
        for (int i = 0; i < 64; ++i) {
            seed = seed * 1103515245u + 12345u;
            block += static_cast<char>(seed >> 16);
        }
        blocks.push_back(block);
    }
    const InstructionSet widest = widestInstructionSet();
    for (const std::string& block : blocks) {
        const char* p = block.data();
        // The portable and SSE2 classifiers run on every x86 build, while the wider ones below are
        // tried only where the processor has them, since calling them elsewhere would fault.
        EXPECT_EQ(byte_classes::classifyPortable<kLineEndBytes>(p), expectedClasses<kLineEndBytes>(p));
        EXPECT_EQ(byte_classes::classifyPortable<kManyClasses>(p), expectedClasses<kManyClasses>(p));
#if DXF2CSV_X86
        EXPECT_EQ(byte_classes::classifySse2<kLineEndBytes>(p), expectedClasses<kLineEndBytes>(p));
        EXPECT_EQ(byte_classes::classifySse2<kManyClasses>(p), expectedClasses<kManyClasses>(p));
        if (widest >= InstructionSet::Avx2) {
            EXPECT_EQ(lineEndsAvx2(p), expectedClasses<kLineEndBytes>(p));
            EXPECT_EQ(manyAvx2(p), expectedClasses<kManyClasses>(p));
        }
        if (widest >= InstructionSet::Avx512) {
            EXPECT_EQ(manyAvx512(p), expectedClasses<kManyClasses>(p));
        }
        if (widest >= InstructionSet::Avx512Vbmi) {
            EXPECT_EQ(asciiAvx512Vbmi(p), expectedClasses<kAsciiClasses>(p));
        }
#endif
    }
    (void)widest;
}

} // namespace
} // namespace dxf2csv
