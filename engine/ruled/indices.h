#pragma once
// The numbers the finder gives pieces, texts and cells: 32 bits, since a sheet holds fewer than
// 4 billion of each, and half the memory of a size_t where millions are sorted.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace dxf2csv::ruled {

using Index = std::uint32_t;

/// 0, 1, ..., count - 1: an order to sort.
inline std::vector<Index> indices(std::size_t count) {
    std::vector<Index> order(count);
    std::iota(order.begin(), order.end(), Index{0});
    return order;
}

/// A double's bits as an unsigned number in the same order: the sign bit set above every
/// positive number, the negative ones flipped whole so that the largest magnitude comes first.
/// Worked example: -2.0 is 0xC000000000000000, flipped 0x3FFFFFFFFFFFFFFF; -1.0 gives
/// 0x400FFFFFFFFFFFFF; 1.0 is 0x3FF0000000000000, with the sign bit 0xBFF0000000000000:
/// -2 < -1 < 1 as numbers and as keys. (-0.0 comes just before 0.0, which `<` takes as equal.)
inline std::uint64_t orderedBits(double value) noexcept {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

/// Sorts (key, index) pairs by their keys, equal keys in the order given, with a radix sort of
/// the keys' ordered bits a byte at a time: linear in the pairs where a comparison sort of a
/// sheet's hundreds of thousands of pieces is most of the grouping of rules. A byte that all
/// keys share (the sign and exponent of keys of one magnitude, mostly) costs no pass. Keys
/// must not be NaN.
inline void sortByKey(std::vector<std::pair<double, Index>>& keyed) {
    const std::size_t n = keyed.size();
    if (n < 64) {
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return;
    }
    // Every byte's counts in one pass over the keys.
    std::vector<std::uint32_t> counts(8 * 256, 0);
    for (const auto& item : keyed) {
        const std::uint64_t bits = orderedBits(item.first);
        for (unsigned byte = 0; byte < 8; ++byte) ++counts[byte * 256 + ((bits >> (8 * byte)) & 0xFF)];
    }
    std::vector<std::pair<double, Index>> spare(n);
    for (unsigned byte = 0; byte < 8; ++byte) {
        std::uint32_t* count = &counts[byte * 256];
        if (count[(orderedBits(keyed[0].first) >> (8 * byte)) & 0xFF] == n) continue; // every key shares it
        std::uint32_t at = 0;
        for (unsigned b = 0; b < 256; ++b) at += std::exchange(count[b], at);
        for (const auto& item : keyed) spare[count[(orderedBits(item.first) >> (8 * byte)) & 0xFF]++] = item;
        keyed.swap(spare);
    }
}

/// Indices 0, 1, ..., count - 1 sorted by key(index) with std::sort: in the very order that
/// std::sort(indices(count), by key) gives, ties too (std::sort's moves follow its comparisons
/// alone, and these compare the same keys), but each key is worked out and read once, next to
/// its index, instead of at every comparison from wherever its item lies. For an order whose
/// ties matter (which pieces are neighbours in a band).
template <class Key>
std::vector<Index> indicesByKey(std::size_t count, Key key) {
    std::vector<std::pair<double, Index>> keyed(count);
    for (std::size_t k = 0; k < count; ++k) keyed[k] = {key(static_cast<Index>(k)), static_cast<Index>(k)};
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Index> order(count);
    for (std::size_t k = 0; k < count; ++k) order[k] = keyed[k].second;
    return order;
}

/// Indices 0, 1, ..., count - 1 sorted by key(index), equal keys in increasing index order, by
/// sortByKey: for the orders whose ties change nothing, at a fraction of a comparison sort's time.
template <class Key>
std::vector<Index> indicesByKeyStable(std::size_t count, Key key) {
    std::vector<std::pair<double, Index>> keyed(count);
    for (std::size_t k = 0; k < count; ++k) keyed[k] = {key(static_cast<Index>(k)), static_cast<Index>(k)};
    sortByKey(keyed);
    std::vector<Index> order(count);
    for (std::size_t k = 0; k < count; ++k) order[k] = keyed[k].second;
    return order;
}

} // namespace dxf2csv::ruled
