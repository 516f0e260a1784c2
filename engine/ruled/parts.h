#pragma once
// Work over many independent items shared among the processor's threads: the finder's
// searches for each rule piece and its work on each group of rules read what is shared and
// write only their own items, so that parts of them run side by side.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace dxf2csv::ruled {

/// The threads that work on parts at most: beyond a few, a sheet's parts are too small for
/// more to pay.
inline constexpr unsigned kMostThreads = 8;

/// How many parts inParts() cuts `count` items into when each part is to hold `smallest`
/// items at least: one per thread of the processor, fewer for few items, 1 at least.
inline std::size_t partsFor(std::size_t count, std::size_t smallest) {
    const std::size_t threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    return std::max<std::size_t>(1, std::min(threads, count / std::max<std::size_t>(smallest, 1)));
}

/// Calls body(part, begin, end) for the parts of [0, count) that partsFor(count, smallest)
/// gives, in threads of their own but the first, which runs on the calling thread; returns
/// when all are done. The first exception a part throws is thrown again here, once every part
/// has ended. A thread that cannot be started leaves its part to the calling thread.
template <class Body>
void inParts(std::size_t count, std::size_t smallest, Body body) {
    const std::size_t parts = partsFor(count, smallest);
    auto begin = [&](std::size_t part) { return count * part / parts; };
    std::vector<std::exception_ptr> failed(parts);
    auto run = [&](std::size_t part) {
        try {
            body(part, begin(part), begin(part + 1));
        } catch (...) {
            failed[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<std::size_t> leftOver;
    for (std::size_t part = 1; part < parts; ++part) {
        try {
            threads.emplace_back(run, part);
        } catch (const std::system_error&) {
            leftOver.push_back(part);
        }
    }
    run(0);
    for (const std::size_t part : leftOver) run(part);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

} // namespace dxf2csv::ruled
