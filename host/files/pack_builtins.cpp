// The pack handle table and the pack_ builtins. Builtins run under the builtin lock, so
// the table needs no lock of its own.
#include "host/files/exp_file.h"
#include "host/files/pack_file.h"
#include "host/files/pack_table.h"
#include "script/builtins/builtin.h"

static ExpFile* g_packTable[kPackHandles];

static ExpFile* PackAt(int32_t slot) {
  return static_cast<uint32_t>(slot) < kPackHandles ? g_packTable[slot] : nullptr;
}

int32_t OpenPack(const char* path) {
  for (int32_t slot = 0; slot < kPackHandles; ++slot) {
    if (g_packTable[slot]) continue;
    g_packTable[slot] = OpenExpFile(path);
    return g_packTable[slot] ? slot : -1;
  }
  return -1;
}

int32_t ClosePack(int32_t slot) {
  if (static_cast<uint32_t>(slot) >= kPackHandles) return 0;
  CloseExpFile(g_packTable[slot]);
  g_packTable[slot] = nullptr;
  return 1;
}

int32_t ReadPack(int32_t slot, void* buffer, int32_t count) {
  ExpFile* file = PackAt(slot);
  uint32_t n = 0;
  if (!file || !ReadExpFile(file, buffer, count, &n)) return -1;
  return static_cast<int32_t>(n);
}

int32_t SeekPack(int32_t slot, int32_t offset, int32_t origin) {
  ExpFile* file = PackAt(slot);
  return file ? SeekExpFile(file, offset, origin) : -1;
}

int32_t GetPackSize(int32_t slot) {
  ExpFile* file = PackAt(slot);
  return file ? GetExpFileSize(file) : -1;
}

int CloseAllPacks() {
  for (int32_t slot = 0; slot < kPackHandles; ++slot) ClosePack(slot);
  return 1;
}

int InitPacks() { return CloseAllPacks(); }

// Script handles are slot + 1; the subtraction is unsigned so that any word maps to a slot
// number, bad ones outside 0..15.
static int32_t SlotOf(const uint32_t* args) { return static_cast<int32_t>(ArgWord(args, 0) - 1); }

int32_t Builtin_pack_save(uint32_t* args) {
  return SavePackFile(ArgPtr(args, 0), ArgPtr<const uint8_t>(args, 1), ArgWord(args, 2));
}
int32_t Builtin_pack_open(uint32_t* args) { return OpenPack(ArgPtr(args, 0)) + 1; }
int32_t Builtin_pack_close(uint32_t* args) { return ClosePack(SlotOf(args)); }
int32_t Builtin_pack_read(uint32_t* args) {
  return ReadPack(SlotOf(args), ArgPtr<void>(args, 1), ArgInt(args, 2));
}
int32_t Builtin_pack_seek(uint32_t* args) {
  return SeekPack(SlotOf(args), ArgInt(args, 1), ArgInt(args, 2));
}
int32_t Builtin_pack_size(uint32_t* args) { return GetPackSize(SlotOf(args)); }
