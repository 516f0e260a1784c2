#pragma once
// A file read from its start to its end, as the bytes on disk (no text-mode translation).

#include "platform/system_error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dxf2csv::platform {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// Opens `path` (UTF-8) for reading. A directory is refused (FileStep::IsDirectory).
    SystemError open(const std::string& path);
    /// Reads the process's standard input, as bytes; it stays open when this ends.
    SystemError openStandardInput();

    /// Reads up to `size` bytes; `got` is 0 only at the end of the file. A read interrupted
    /// by a signal is tried again.
    SystemError read(char* buffer, std::size_t size, std::size_t& got);

    /// The whole file mapped read-only into memory, when it is a regular file of at least
    /// `smallest` bytes and the system maps it; empty otherwise (a pipe, a terminal, a small
    /// file, a test's injected faults, Windows), and the file is to be read. The mapping starts
    /// on a page boundary and lasts while the file is open; the bytes from the file's end to
    /// the end of its last page read as zeros.
    std::string_view map(std::size_t smallest);
    /// The mapped bytes before `offset` are not needed any more: their pages leave this
    /// process's memory (the system's file cache keeps them), so that reading a large file
    /// takes no more memory than a window of it.
    void releaseMappedBefore(std::size_t offset);
    /// The mapped bytes from `from` to `to` are not needed any more (a second reader of the
    /// mapping, reading a later part of it, releases its own bytes so): the whole pages among
    /// them leave this process's memory.
    void releaseMappedBetween(std::size_t from, std::size_t to);
    /// True when the file became shorter while it was mapped: the pages past its new end read
    /// as zeros instead of ending the process, and what was read from them is no drawing.
    bool mappingCut() const;

private:
    std::intptr_t handle_ = -1; ///< the system's handle of the open file; -1 when none
    bool owned_ = true;         ///< closed at the end (standard input is not)
    std::uint64_t bytesRead_ = 0;
    void* mapped_ = nullptr; ///< the mapping's start, when the file is mapped
    std::size_t mappedSize_ = 0;
    std::size_t released_ = 0; ///< the mapped bytes before this are released
    void* span_ = nullptr;     ///< where the bus-error handler finds the mapping
};

} // namespace dxf2csv::platform
