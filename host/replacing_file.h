// Writes that never leave a file cut short. The bytes go to a new file beside the target,
// under a short name of its own; only when every write, the flush and the close have
// succeeded does that file replace the target (MoveFileEx with REPLACE_EXISTING and
// WRITE_THROUGH). On any failure the new file is deleted and the target is as it was.
// The new file is named through the long-path form, so a target path of up to 259 bytes
// always has room for it.
#pragma once

#include <cstddef>
#include <cstdint>

struct ReplacingFile;

// Creates the new file beside path: the handle, or null when it cannot be created.
ReplacingFile* BeginReplacingFile(const char* path);
// Appends bytes: 1, or 0 when the write fails; a failure is kept, later writes do nothing.
int WriteReplacingFile(ReplacingFile* file, const void* data, size_t size);
// Flushes and closes the new file and lets it replace the target: 1, or 0 when anything
// failed (the new file is then deleted). Frees the handle; 0 for null.
int CommitReplacingFile(ReplacingFile* file);
// Closes and deletes the new file; the target stays as it was. Nothing for null.
void AbandonReplacingFile(ReplacingFile* file);

// The whole file at once: 1, or 0 with the file as it was.
int SaveFileReplacing(const char* path, const void* data, size_t size);

// The one write of the new file's bytes (WriteFile): nonzero when it succeeded, with the
// count written. Tests put a failing one in its place.
extern int (*g_replacingFileWrite)(void* handle, const void* data, uint32_t size, uint32_t* written);
