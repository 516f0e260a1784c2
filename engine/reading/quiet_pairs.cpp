#include "reading/quiet_pairs.h"

#include "reading/byte_classes.h"
#include "reading/dxf_names.h"
#include "reading/line_ends.h"

#include <array>

namespace dxf2csv {
namespace {

/// The first letters of the names that matter after group code 0: a value that begins with
/// one of them may open a TEXT, a GROUP or a section, or end one.
constexpr std::string_view kActiveFirstLetters = "TESG";

constexpr bool activeFirstLettersMatchTheNames() {
    for (const std::string_view name : names::kActiveAfterCode0)
        if (kActiveFirstLetters.find(name[0]) == std::string_view::npos) return false;
    for (const char c : kActiveFirstLetters) {
        bool used = false;
        for (const std::string_view name : names::kActiveAfterCode0) used = used || name[0] == c;
        if (!used) return false;
    }
    return true;
}
static_assert(activeFirstLettersMatchTheNames(), "kActiveFirstLetters are the first letters of kActiveAfterCode0");

/// The classes of bytes that decide whether a pair is quiet, in this order.
enum PairClass : std::size_t { kCr, kLf, kDigit, kBlank, kZero, kActive };
constexpr std::array<ByteSet, 6> kPairBytes = {
    ByteSet::of("\r"), ByteSet::of("\n"), ByteSet::range('0', '9'), ByteSet::of(" "), ByteSet::of("0"),
    ByteSet::of(kActiveFirstLetters)};

using PairMasks = ClassMasks<6>;

/// Prefix XOR, by shifts: bit i is the XOR of bits 0..i of x, so it is 1 when an odd number of
/// x's set bits lie at or below i. Each step adds the running parity of the block below: after
/// the shifts by 1, 2, 4, ... 32, every bit has folded in all the bits below it. For
/// x = 0b0100100 it gives 0b0011100: odd from bit 2 up to bit 4.
constexpr std::uint64_t prefixXorByShifts(std::uint64_t x) noexcept {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

#if DXF2CSV_X86
/// Prefix XOR in one instruction: the carry-less product of x and 64 ones has at bit i the
/// XOR of x's bits 0..i (bit i of the product sums x_j * 1 over j <= i, without carries). For
/// x = 0b0100100 the product's low bits are 0b0011100, as by shifts.
[[gnu::target("pclmul")]] std::uint64_t prefixXorByClmul(std::uint64_t x) noexcept {
    const __m128i product = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)), _mm_set1_epi8(-1), 0);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
}
#endif

/// x seen K bytes later: bit i holds the bit of byte i - K, whose low bits come from `below`,
/// the same mask of the block before. For K = 1, x = 0b0110 and below's top bit set: 0b1101.
template <unsigned K>
constexpr std::uint64_t bytesBack(std::uint64_t x, std::uint64_t below) noexcept {
    return (x << K) | (below >> (64 - K));
}

/// Bits 0..i.
constexpr std::uint64_t upToBit(unsigned i) noexcept { return ~std::uint64_t{0} >> (63 - i); }

/// The classes of one block and what carries over to the next: the masks of the block before
/// (for the bytes 1 to 4 back) and the parity of the lines begun before it.
struct Carry {
    std::uint64_t cr = 0, lf = 0, digit = 0, zero = 0, zeroCode = 0;
    std::uint64_t parity = 0; ///< all ones when the block starts inside a value line
};

/// Passes over quiet pairs in 64-byte blocks at fixed places (aligned in memory, so a block
/// never crosses a page), each classified once and decided from its masks alone with what the
/// block before carries over: no loop over lines, and no block waits for the one before it to
/// be decided.
///
/// Every test looks back, never ahead, so the masks of a block are final when it is read:
///   lineStarts   a byte after a line end: after an LF, or after a CR that no LF follows
///   valueLines   prefix XOR of lineStarts: the lines from `begin` alternate code, value, code...
///   codeEnds     the first byte of a code line's terminator (a CR, or an LF no CR precedes)
///   loud         a byte that makes its pair loud: in a code line, one neither digit nor blank, a
///                blank after a digit, a fifth digit in a row, a digit after a leading 0; a
///                code line's end after no digit (empty, or a blank last); and the first byte of
///                a value after the code 0 (a 0 with no digit before it, last on its line) when
///                it begins a name that matters or ends the line (an empty value).
///
/// Worked example, printed byte 0 first (^ is CR, $ is LF); begin is byte 0. The pairs
/// (10, 1.5), (0, LINE) and (8, 0) are quiet; (0, TEXT) is loud at its T.
///
/// bytes         10^$1.5^$  0^$LINE^$  8^$0^$  0^$TEXT^$  5^$2A^$
/// lineStarts   ....1....1....1.....1....1..1....1.....1....1...
/// valueLines   ....11111.....111111.....111.....111111.....1111
/// codeEnds     ..1.........1..........1.......1..........1.....
/// zeroCode     ............1..................1................
/// afterZero    .............11.................11..............
/// loud         .................................1..............
///
/// The first loud byte, 33, lies in the pair whose code line starts at byte 28 (the last line
/// start at or before it with an even count), so the six lines before byte 28 are passed over.
/// Without a loud byte the run passes over everything up to the last code line that starts
/// before `end` (a pair ending at `end` itself is handed out, as its last line end may be a CR
/// whose LF is not read yet).
/// How far ahead of the block being decided its bytes are asked for: 32 blocks, about the time
/// memory takes to answer (1 KiB and 4 KiB measured alike, nothing ahead a third slower).
constexpr std::size_t kPrefetchAhead = 2048;

template <PairMasks (*kClassify)(const char*), std::uint64_t (*kPrefixXor)(std::uint64_t)>
inline PassedOver quietRun(const char* data, std::size_t begin, std::size_t end) noexcept {
    PassedOver whole{0, begin}; // up to the last code line start found
    std::int64_t lines = 0;     // the line starts in the blocks before this one
    Carry before;
    for (std::size_t block = begin & ~std::size_t{63}; block < end; block += 64) {
        // Memory the reader maps is read straight from the file cache: asking for the bytes
        // ahead keeps the processor from waiting for each block (a block takes longer to
        // decide than the hardware's own prefetching runs ahead).
        __builtin_prefetch(data + block + kPrefetchAhead);
        const PairMasks m = kClassify(data + block);
        std::uint64_t valid = ~std::uint64_t{0};
        if (block < begin) valid <<= begin - block;
        if (end - block < 64) valid &= firstBytes(end - block);
        const std::uint64_t cr = m[kCr] & valid;
        const std::uint64_t lf = m[kLf] & valid;
        const std::uint64_t digit = m[kDigit] & valid;
        const std::uint64_t zero = m[kZero] & valid;
        const std::uint64_t crBack = bytesBack<1>(cr, before.cr);
        const std::uint64_t lineStarts = (bytesBack<1>(lf, before.lf) | (crBack & ~lf)) & valid;
        const std::uint64_t valueLines = kPrefixXor(lineStarts) ^ before.parity;
        const std::uint64_t codeLines = valid & ~valueLines;
        const std::uint64_t codeText = codeLines & ~(cr | lf);
        const std::uint64_t codeEnds = codeLines & (cr | (lf & ~crBack));
        const std::uint64_t digit1 = bytesBack<1>(digit, before.digit);
        const std::uint64_t digit2 = bytesBack<2>(digit, before.digit);
        const std::uint64_t fiveDigits = digit & digit1 & digit2 & bytesBack<3>(digit, before.digit) &
                                         bytesBack<4>(digit, before.digit);
        const std::uint64_t zeroBack = bytesBack<1>(zero, before.zero);
        const std::uint64_t zeroCode = codeEnds & zeroBack & ~digit2;
        const std::uint64_t afterZero = bytesBack<1>(zeroCode, before.zeroCode) | bytesBack<2>(zeroCode, before.zeroCode);
        const std::uint64_t loud = (codeText & ~(digit | m[kBlank]))           // a sign, point, tab...
                                   | (codeText & m[kBlank] & digit1)           // a blank after a digit
                                   | (codeText & fiveDigits)                   // may not fit 16 bits
                                   | (codeText & digit & zeroBack & ~digit2)   // a leading zero
                                   | (codeEnds & ~digit1)                      // empty, or a blank last
                                   | (lineStarts & valueLines & afterZero & (m[kActive] | cr | lf));
        // Where the pairs before the loud one end: the last code line start at or before it.
        const std::uint64_t upTo = loud != 0 ? loud ^ (loud - 1) : ~std::uint64_t{0};
        const std::uint64_t codeStarts = lineStarts & ~valueLines & upTo;
        if (codeStarts != 0) {
            const auto last = static_cast<unsigned>(63 - __builtin_clzll(codeStarts));
            whole = {lines + __builtin_popcountll(lineStarts & upToBit(last)), block + last};
        }
        if (loud != 0) break;
        lines += __builtin_popcountll(lineStarts);
        before = {cr, lf, digit, zero, zeroCode,
                  static_cast<std::uint64_t>(static_cast<std::int64_t>(valueLines) >> 63)};
    }
    return whole;
}

PairMasks pairBytesPortable(const char* p) noexcept { return byte_classes::classifyPortable<kPairBytes>(p); }

// Each run is one function, its classifier inlined (flatten).
__attribute__((flatten)) PassedOver quietRunPortable(const char* data, std::size_t begin, std::size_t end) {
    return quietRun<pairBytesPortable, prefixXorByShifts>(data, begin, end);
}

#if DXF2CSV_X86
PairMasks pairBytesSse2(const char* p) noexcept { return byte_classes::classifySse2<kPairBytes>(p); }

__attribute__((flatten)) PassedOver quietRunSse2(const char* data, std::size_t begin, std::size_t end) {
    return quietRun<pairBytesSse2, prefixXorByShifts>(data, begin, end);
}

__attribute__((target("avx2"))) PairMasks pairBytesAvx2(const char* p) noexcept {
    return byte_classes::classifyAvx2<kPairBytes>(p);
}

/// With the instructions of processors that have AVX2 (and so PCLMULQDQ, POPCNT and LZCNT).
__attribute__((target("avx2,pclmul,popcnt,lzcnt,bmi"), flatten)) PassedOver
quietRunAvx2(const char* data, std::size_t begin, std::size_t end) {
    return quietRun<pairBytesAvx2, prefixXorByClmul>(data, begin, end);
}

__attribute__((target("avx512f,avx512bw"))) PairMasks pairBytesAvx512(const char* p) noexcept {
    return byte_classes::classifyAvx512<kPairBytes>(p);
}

__attribute__((target("avx512f,avx512bw,avx2,pclmul,popcnt,lzcnt,bmi"), flatten)) PassedOver
quietRunAvx512(const char* data, std::size_t begin, std::size_t end) {
    return quietRun<pairBytesAvx512, prefixXorByClmul>(data, begin, end);
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) PairMasks pairBytesAvx512Vbmi(const char* p) noexcept {
    return byte_classes::classifyAvx512Vbmi<kPairBytes>(p);
}

__attribute__((target("avx512f,avx512bw,avx512vbmi,avx2,pclmul,popcnt,lzcnt,bmi"), flatten)) PassedOver
quietRunAvx512Vbmi(const char* data, std::size_t begin, std::size_t end) {
    return quietRun<pairBytesAvx512Vbmi, prefixXorByClmul>(data, begin, end);
}
#endif

} // namespace

LineSkipper quietPairSkipper() noexcept {
    switch (widestInstructionSet()) {
#if DXF2CSV_X86
    case InstructionSet::Avx512Vbmi: return quietRunAvx512Vbmi;
    case InstructionSet::Avx512: return quietRunAvx512;
    case InstructionSet::Avx2: return quietRunAvx2;
    case InstructionSet::Sse2: return quietRunSse2;
#endif
    default: return quietRunPortable;
    }
}

} // namespace dxf2csv
