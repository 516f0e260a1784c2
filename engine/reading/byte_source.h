#pragma once
// Where a drawing's bytes come from: a file, or bytes already in memory.

#include "platform/input_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dxf2csv {

/// What one read gave: some bytes, the end of the input (0 bytes), or a failure.
struct ReadResult {
    std::size_t size = 0;
    std::string error; ///< why the read failed, in the system's words; empty when it did not
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    /// Reads up to `size` bytes into `buffer`.
    virtual ReadResult read(char* buffer, std::size_t size) = 0;
    /// All the bytes at once, in memory that starts on a 64-byte boundary, when the source can
    /// give them so (a large file mapped into memory) and nothing has been read yet; else
    /// empty, and the source is to be read.
    virtual std::string_view mapped() { return {}; }
    /// The mapped bytes before `offset` will not be looked at again.
    virtual void releaseMappedBefore(std::size_t /*offset*/) {}
    /// The mapped bytes from `from` to `to` will not be looked at again.
    virtual void releaseMappedBetween(std::size_t /*from*/, std::size_t /*to*/) {}
    /// True when the source lost mapped bytes to another program shortening the file: what
    /// was read stands on zeros in their place.
    virtual bool mappingCut() const { return false; }
};

/// A file opened for reading.
class FileSource final : public ByteSource {
public:
    /// Throws RunFailure(InputCannotBeOpened) when the path cannot be opened or names a directory.
    explicit FileSource(const std::string& path);
    /// The process's standard input; `name` names it in failures.
    struct StandardInput {
        std::string name;
    };
    explicit FileSource(const StandardInput& input);
    ReadResult read(char* buffer, std::size_t size) override;
    /// A regular file of at least kSmallestMapped bytes, mapped.
    std::string_view mapped() override;
    void releaseMappedBefore(std::size_t offset) override;
    void releaseMappedBetween(std::size_t from, std::size_t to) override { file_.releaseMappedBetween(from, to); }
    bool mappingCut() const override { return file_.mappingCut(); }

    /// Mapping a file costs a few system calls; below this size reading it is as quick.
    static constexpr std::size_t kSmallestMapped = std::size_t{1} << 20;

private:
    platform::InputFile file_;
};

/// The bytes of another source's mapping from `from` on, read by a second reader beside the
/// reader of the whole: it maps nothing of its own and releases only the bytes it read.
class MappedPart final : public ByteSource {
public:
    /// `from` is a multiple of 64 within `whole.mapped()`'s bytes, which `mapping` are.
    MappedPart(ByteSource& whole, std::string_view mapping, std::size_t from)
        : whole_(whole), bytes_(mapping.substr(from)), from_(from) {}
    ReadResult read(char*, std::size_t) override { return {}; } // everything is mapped
    std::string_view mapped() override { return bytes_; }
    void releaseMappedBefore(std::size_t offset) override {
        whole_.releaseMappedBetween(from_ + released_, from_ + offset);
        released_ = offset;
    }
    bool mappingCut() const override { return whole_.mappingCut(); }

private:
    ByteSource& whole_;
    std::string_view bytes_;
    std::size_t from_;
    std::size_t released_ = 0;
};

/// Bytes already in memory (tests, the fuzzer).
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    ReadResult read(char* buffer, std::size_t size) override;

private:
    std::string_view bytes_;
};

} // namespace dxf2csv
