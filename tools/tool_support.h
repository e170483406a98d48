// What the authors' tools share: streams over C files, whole-file reads, and the folders
// and file names of the system they run on. They build as Windows programs and as
// programs of the build machine; names inside archives are code page 932 with '\' between
// folders either way, while the build machine names its files in UTF-8 with '/'.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/files/archive_builder.h"
#include "host/files/byte_stream.h"

ByteSource MakeFileSource(std::FILE* file);
ByteSink MakeFileSink(std::FILE* file);

bool ReadWholeFile(const char* path, std::string* data);

// Prints "tool: message" to stderr; returns 1, the exit code of a failed run.
int Fail(const char* tool, const std::string& message);

// Every file under the folder and its subfolders, named as the archive names it (the path
// below the folder). False with a reason when a folder cannot be read, a file is larger
// than 4 GiB or a name has no code page 932 form.
bool ListFolderFiles(const std::string& folder, std::vector<ArchiveItem>* items,
                     std::string* error);

// The parts of an archive name between its separators ('\' or '/', never a trail byte).
// False for a name that could leave the folder it is extracted to: an empty, "." or ".."
// part, or a drive (':').
bool SplitArchiveName(const char* name, std::vector<std::string>* parts);

// The system's path of the first `count` parts of an archive name under the folder; empty
// when a part has no form on this system.
std::string SystemPath(const std::string& folder, const std::vector<std::string>& parts,
                       size_t count);

// An archive name as the console shows it.
std::string DisplayName(const char* name);

// True when both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// Makes a folder; nothing when it exists.
void MakeFolder(const std::string& path);

// The size of an open file, and a seek from its start, with 64-bit offsets.
int64_t FileSize(std::FILE* file);
bool SeekFile(std::FILE* file, uint64_t offset);
