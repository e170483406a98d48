// The 16 pack handles of the scripts: any file (loose, in an archive, packed or plain)
// opened through the file layer. Slots are 0 to 15; a script sees slot + 1, and 0 is the
// failure of pack_open.
#pragma once

#include <cstdint>

constexpr int kPackHandles = 16;

// The lowest empty slot, now holding the opened file; -1 when all are in use or the open
// fails.
int32_t OpenPack(const char* path);
// 0 for a slot outside 0..15, else 1 (also for an empty slot).
int32_t ClosePack(int32_t slot);
// Bytes read, or -1 for a bad or empty slot or a failed read.
int32_t ReadPack(int32_t slot, void* buffer, int32_t count);
// The new position, or -1 (also for a bad or empty slot).
int32_t SeekPack(int32_t slot, int32_t offset, int32_t origin);
// The size, or -1 for a bad or empty slot.
int32_t GetPackSize(int32_t slot);
int CloseAllPacks();
// Called when the script runtime starts: every slot empty.
int InitPacks();

int32_t Builtin_pack_save(uint32_t* args);
int32_t Builtin_pack_open(uint32_t* args);
int32_t Builtin_pack_close(uint32_t* args);
int32_t Builtin_pack_read(uint32_t* args);
int32_t Builtin_pack_seek(uint32_t* args);
int32_t Builtin_pack_size(uint32_t* args);
