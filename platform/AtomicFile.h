// Writing a file so that a crash or a full disk never leaves it half written: the
// bytes go to a temporary file beside the target, are flushed to the disk and the
// temporary file is renamed over the target.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

// Replaces the file at path with the bytes. On failure (a short or refused write
// included) the old file is untouched, no temporary file is left behind and false
// is returned. The folder must exist. A file that is replaced keeps its mode; a new
// one gets `newFileMode` less the umask. A link is written through and stays a link.
// A target that exists but is no regular file (a device, a pipe) is written in
// place, every byte checked.
bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size,
                         mode_t newFileMode = 0666);

// The same through a temporary file of a fixed name (beside the target). One that
// a killed write left behind is removed first, so such leftovers never pile up.
bool writeFileAtomicallyThrough(const std::string& path, const std::string& temporary, const void* bytes,
                                std::size_t size, mode_t newFileMode = 0666);

// The same for text; a new file is private to the user (0600).
bool writeFileAtomically(const std::string& path, const std::string& contents);

// Puts a temporary file that a writer filled (a picture an encoder wrote, say)
// in place of the target: flushed to the disk, renamed over the target and the
// folder synced. On failure the temporary file is removed, the target is left
// as it was and false is returned. Both names must lie in the same folder. A
// link at the target is replaced itself, never written through; a folder or
// a special file there is refused.
bool moveIntoPlace(const std::string& temporary, const std::string& path);

// A free name of this writer's own kind beside the target, ending in the
// target's extension, for a writer that fills its temporary file itself (an
// encoder, which chooses its format by the extension) before `moveIntoPlace`.
// No file is made.
std::string temporaryPathBeside(const std::string& path);

// Replaces the destination with a copy of the source's bytes and mode, the
// way the writers above replace a file.
// Only a regular source is copied (a FIFO in its place is refused without
// waiting). On failure the old destination is whole and false is returned. A
// destination is replaced as `moveIntoPlace` replaces a target.
bool copyFileAtomically(const std::string& source, const std::string& destination);

// Whether the name is one this writer gives its temporary files; one found
// where no write runs was left by a process that was killed.
bool isAtomicWriteTemporaryName(const std::string& name);

// Flushes a folder's entries to the disk, so that a rename in it survives a
// power cut.
void syncFolder(const std::string& folder);

// The same for text without the flush to the disk: a reader never sees the file
// half written, but a crash of the machine may lose the last write. For files a
// running process rewrites many times a second for others to read while it runs.
bool replaceFileUnflushed(const std::string& path, const std::string& contents);

}  // namespace platform
