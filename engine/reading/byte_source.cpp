/*
 * Supplies the reader's bytes either from a file, opened on construction, or from bytes already
 * held in memory.
 */
#include "reading/byte_source.h"

#include "messages/run_failure.h"
#include "messages/system_failure.h"

#include <cstring>

namespace dxf2csv {

// A failed open throws at once, so a FileSource that exists always has its file open. The system's
// error becomes the failure's detail and arguments.
FileSource::FileSource(const std::string& path) {
    if (const platform::SystemError error = file_.open(path)) {
        SystemDetail told = systemDetail(error);
        throw RunFailure(FailureKind::InputCannotBeOpened, path, 0, told.detail, std::move(told.args));
    }
}

FileSource::FileSource(const StandardInput& input) {
    if (const platform::SystemError error = file_.openStandardInput()) {
        SystemDetail told = systemDetail(error);
        throw RunFailure(FailureKind::InputCannotBeOpened, input.name, 0, told.detail, std::move(told.args));
    }
}

ReadResult FileSource::read(char* buffer, std::size_t size) {
    ReadResult result;
    result.error = file_.read(buffer, size, result.size).message;
    return result;
}

std::string_view FileSource::mapped() { return file_.map(kSmallestMapped); }

void FileSource::releaseMappedBefore(std::size_t offset) { file_.releaseMappedBefore(offset); }

// Copies at most size bytes from the front of the view and drops them from it. Ten bytes read four
// at a time give 4, 4, 2, then 0, with no error.
ReadResult MemorySource::read(char* buffer, std::size_t size) {
    const std::size_t n = size < bytes_.size() ? size : bytes_.size();
    std::memcpy(buffer, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return {n, {}};
}

} // namespace dxf2csv
