#include "platform/input_file.h"

#include "platform/io_faults.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dxf2csv::platform {
namespace {

int fdOf(std::intptr_t handle) { return static_cast<int>(handle); }

/// ::read, with the faults a test asked for.
ssize_t readWithFaults(int fd, char* buffer, std::size_t size, std::uint64_t alreadyRead) {
    IoFaults& faults = ioFaultsForTesting();
    if (faults.interruptedReads > 0) {
        --faults.interruptedReads;
        errno = EINTR;
        return -1;
    }
    const auto allowed = bytesBeforeFault(faults.readFailsAfter, alreadyRead, size);
    if (!allowed) {
        if (++faults.readFailures > IoFaults::kGivingUp) return 0;
        errno = EIO;
        return -1;
    }
    return ::read(fd, buffer, *allowed);
}

// A mapped file that another program makes shorter while it is read (a drawing saved again
// over the one being converted) would end the process with SIGBUS at the first page past its
// new end. The bus-error handler below puts zero-filled pages in place of the lost ones and
// marks the mapping cut; the reader then fails the run, so that no output is made from what
// the zeros gave.

/// One mapping in use: [begin, end) page-rounded, and whether pages of it were lost.
struct MappedSpan {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};

// A few files may be mapped at once (a process that converts on several threads); one more is
// read in blocks instead.
constexpr std::size_t kMappedSpans = 8;
MappedSpan mappedSpans[kMappedSpans];
struct sigaction previousBusAction {};
std::uintptr_t pageSize = 0;

void onBusError(int, siginfo_t* info, void*) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (MappedSpan& span : mappedSpans) {
        const std::uintptr_t begin = span.begin.load(), end = span.end.load();
        if (begin == 0 || at < begin || at >= end) continue;
        const std::uintptr_t page = at & ~(pageSize - 1);
        // mmap is a plain system call here, safe in a handler: the faulting page and all after
        // it read as zeros from now on.
        if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1,
                   0) != MAP_FAILED) {
            span.cut.store(true);
            return;
        }
    }
    // Not a page of ours: the handler that was there before takes the fault when it repeats.
    ::sigaction(SIGBUS, &previousBusAction, nullptr);
}

/// Claims a span for [at, at + size); nullptr when all are taken.
MappedSpan* claimSpan(void* at, std::size_t size) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousBusAction);
    });
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    for (MappedSpan& span : mappedSpans) {
        std::uintptr_t free = 0;
        if (!span.begin.compare_exchange_strong(free, begin)) continue;
        span.cut.store(false);
        span.end.store((begin + size + pageSize - 1) & ~(pageSize - 1));
        return &span;
    }
    return nullptr;
}

void releaseSpan(MappedSpan* span) {
    if (span == nullptr) return;
    span->end.store(0);
    span->begin.store(0);
}

} // namespace

InputFile::~InputFile() {
    releaseSpan(static_cast<MappedSpan*>(span_));
    if (mapped_ != nullptr) ::munmap(mapped_, mappedSize_);
    if (handle_ >= 0 && owned_) ::close(fdOf(handle_));
}

std::string_view InputFile::map(std::size_t smallest) {
    const IoFaults& faults = ioFaultsForTesting();
    if (handle_ < 0 || mapped_ != nullptr || bytesRead_ != 0 || faults.readFailsAfter || faults.interruptedReads > 0)
        return {};
    struct stat info {};
    if (::fstat(fdOf(handle_), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return {};
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < smallest || static_cast<std::size_t>(size) != size) return {};
    void* at = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fdOf(handle_), 0);
    if (at == MAP_FAILED) return {};
    span_ = claimSpan(at, static_cast<std::size_t>(size));
    if (span_ == nullptr) {
        ::munmap(at, static_cast<std::size_t>(size));
        return {};
    }
    mapped_ = at;
    mappedSize_ = static_cast<std::size_t>(size);
    return {static_cast<const char*>(at), mappedSize_};
}

bool InputFile::mappingCut() const {
    return span_ != nullptr && static_cast<const MappedSpan*>(span_)->cut.load();
}

void InputFile::releaseMappedBefore(std::size_t offset) {
    if (mapped_ == nullptr) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t end = offset / page * page;
    if (end <= released_) return;
    ::madvise(static_cast<char*>(mapped_) + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

void InputFile::releaseMappedBetween(std::size_t from, std::size_t to) {
    if (mapped_ == nullptr) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t first = (from + page - 1) / page * page;
    const std::size_t end = std::min(to, mappedSize_) / page * page;
    if (end > first) ::madvise(static_cast<char*>(mapped_) + first, end - first, MADV_DONTNEED);
}

SystemError InputFile::openStandardInput() {
    handle_ = STDIN_FILENO;
    owned_ = false;
    return {};
}

SystemError InputFile::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::strerror(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        SystemError error = S_ISDIR(info.st_mode) ? SystemError({}, FileStep::IsDirectory) : SystemError{std::strerror(errno)};
        ::close(fd);
        return error;
    }
#if defined(POSIX_FADV_SEQUENTIAL)
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    handle_ = fd;
    return {};
}

SystemError InputFile::read(char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = readWithFaults(fdOf(handle_), buffer, size, bytesRead_);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            bytesRead_ += got;
            return {};
        }
        if (errno != EINTR) return {std::strerror(errno)};
    }
}

} // namespace dxf2csv::platform
