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
/// (As one 128-bit shift, the processor's double shift.)
template <unsigned K>
constexpr std::uint64_t bytesBack(std::uint64_t x, std::uint64_t below) noexcept {
#if defined(__SIZEOF_INT128__)
    return static_cast<std::uint64_t>(((static_cast<unsigned __int128>(x) << 64) | below) >> (64 - K));
#else
    return (x << K) | (below >> (64 - K));
#endif
}

/// What a block passes on to the next: the masks the next one looks back into (the bytes 1 to
/// 4 back), and the parity of the lines begun before it.
struct Carry {
    std::uint64_t cr = 0, lf = 0, digit = 0, zero = 0, zeroCode = 0;
    std::uint64_t parity = 0; ///< all ones when the block starts inside a value line
};

/// How far ahead of the block being decided its bytes are asked for: 32 blocks, about the time
/// memory takes to answer (1 KiB and 4 KiB measured alike, nothing ahead a third slower).
constexpr std::size_t kPrefetchAhead = 2048;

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
/// bytes        10^$1.5^$  0^$LINE^$  8^$0^$  0^$TEXT^$  5^$2A^$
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

template <PairMasks (*kClassify)(const char*), std::uint64_t (*kPrefixXor)(std::uint64_t)>
class QuietScan {
public:
    explicit QuietScan(std::size_t begin) noexcept : next_(begin) {}

    /// Decides the block at data + block, of which the bytes `valid` lie in the span (all of
    /// them unless kEdge). False when a loud pair starts in it or before it.
    template <bool kEdge>
    [[gnu::always_inline]] bool step(const char* data, std::size_t block, std::uint64_t valid) noexcept {
        // Memory the reader maps is read straight from the file cache: asking for the bytes
        // ahead keeps the processor from waiting for each block (a block takes longer to
        // decide than the hardware's own prefetching runs ahead).
        __builtin_prefetch(data + block + kPrefetchAhead);
        const PairMasks m = kClassify(data + block);
        const auto inSpan = [valid](std::uint64_t mask) { return kEdge ? mask & valid : mask; };
        const std::uint64_t cr = inSpan(m[kCr]);
        const std::uint64_t lf = inSpan(m[kLf]);
        const std::uint64_t digit = inSpan(m[kDigit]);
        const std::uint64_t zero = inSpan(m[kZero]);
        const std::uint64_t crBack = bytesBack<1>(cr, before_.cr);
        const std::uint64_t lineStarts = inSpan(bytesBack<1>(lf, before_.lf) | (crBack & ~lf));
        const std::uint64_t valueLines = kPrefixXor(lineStarts) ^ before_.parity;
        const std::uint64_t codeLines = inSpan(~valueLines);
        const std::uint64_t terminatorStarts = cr | (lf & ~crBack);
        const std::uint64_t digit1 = bytesBack<1>(digit, before_.digit);
        const std::uint64_t notDigit2 = ~bytesBack<2>(digit, before_.digit);
        const std::uint64_t zeroBack = bytesBack<1>(zero, before_.zero);
        const std::uint64_t codeEnds = codeLines & terminatorStarts;
        const std::uint64_t zeroCode = codeEnds & zeroBack & notDigit2;
        const std::uint64_t afterZero = bytesBack<1>(zeroCode, before_.zeroCode) | bytesBack<2>(zeroCode, before_.zeroCode);
        const std::uint64_t fiveDigits = digit1 & ~notDigit2 & bytesBack<3>(digit, before_.digit) &
                                         bytesBack<4>(digit, before_.digit);
        const std::uint64_t loudInCode = (~(digit | m[kBlank] | cr | lf))       // a sign, point, tab...
                                         | (m[kBlank] & digit1)                 // a blank after a digit
                                         | (digit & fiveDigits)                 // may not fit 16 bits
                                         | (digit & zeroBack & notDigit2)       // a leading zero
                                         | (terminatorStarts & ~digit1);        // empty, or a blank last
        const std::uint64_t loud = (codeLines & loudInCode) |
                                   (lineStarts & valueLines & afterZero & (m[kActive] | cr | lf));
        // The pairs before the loud one end at the last code line start at or before it.
        const std::uint64_t upTo = loud ^ (loud - 1); // all bits when loud is 0
        const std::uint64_t codeStarts = lineStarts & ~valueLines & upTo;
        codeStarts_ += __builtin_popcountll(codeStarts);
        if (codeStarts != 0) next_ = block + static_cast<unsigned>(63 - __builtin_clzll(codeStarts));
        before_ = {cr, lf, digit, zero, zeroCode, static_cast<std::uint64_t>(static_cast<std::int64_t>(valueLines) >> 63)};
        return loud == 0;
    }

    /// The code lines after `begin` start every other line, so each passes over a pair.
    PassedOver passed() const noexcept { return {2 * codeStarts_, next_}; }

private:
    Carry before_;
    std::int64_t codeStarts_ = 0; ///< code line starts found after `begin`
    std::size_t next_;            ///< the last of them, or `begin`
};

template <PairMasks (*kClassify)(const char*), std::uint64_t (*kPrefixXor)(std::uint64_t)>
inline PassedOver quietRun(const char* data, std::size_t begin, std::size_t end) noexcept {
    QuietScan<kClassify, kPrefixXor> scan(begin);
    std::size_t block = begin & ~std::size_t{63};
    // The first block may start before the span and the last end after it; those between are
    // whole.
    if (block < begin || end - block < 64) {
        if (!scan.template step<true>(data, block, (~std::uint64_t{0} << (begin - block)) & firstBytes(end - block)))
            return scan.passed();
        block += 64;
    }
    for (; block + 64 <= end; block += 64)
        if (!scan.template step<false>(data, block, ~std::uint64_t{0})) return scan.passed();
    if (block < end) scan.template step<true>(data, block, firstBytes(end - block));
    return scan.passed();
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
