// The pack handles and the pack_ builtins, called as the dispatcher calls them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host/files/pack_table.h"
#include "host/settings.h"
#include "tests/host/files/failing_writes.h"
#include "tests/host/files/files_test_support.h"

namespace {

// Drives the pack_ builtins through small wrappers that lay each argument, pointers included, in
// an array of 32-bit words. The tests work on one table of handles, which the fixture empties
// before each test. The handle numbers they expect therefore follow from the order of opens and
// closes inside that test alone.
uint32_t Word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

int32_t Open(const std::string& path) {
  uint32_t args[] = {Word(path.c_str())};
  return Builtin_pack_open(args);
}
int32_t Close(uint32_t handle) {
  uint32_t args[] = {handle};
  return Builtin_pack_close(args);
}
int32_t Read(uint32_t handle, void* buffer, int32_t count) {
  uint32_t args[] = {handle, Word(buffer), static_cast<uint32_t>(count)};
  return Builtin_pack_read(args);
}
int32_t Seek(uint32_t handle, int32_t offset, int32_t origin) {
  uint32_t args[] = {handle, static_cast<uint32_t>(offset), static_cast<uint32_t>(origin)};
  return Builtin_pack_seek(args);
}
int32_t Size(uint32_t handle) {
  uint32_t args[] = {handle};
  return Builtin_pack_size(args);
}
// The length is passed apart from the data, so a test can ask for the first 5 bytes of a longer
// string, or for 0.
int32_t Save(const std::string& path, const std::string& data, uint32_t length) {
  uint32_t args[] = {Word(path.c_str()), Word(data.data()), length};
  return Builtin_pack_save(args);
}

class PackHandles : public testing::Test {
 protected:
  // The old setting is kept before it is changed. There are 17 files for 16 handles, so f16 is the
  // one that finds the table full.
  void SetUp() override {
    saved_ = g_fileSystem;
    g_fileSystem = 3;
    InitPacks();
    for (int i = 0; i < 17; ++i) folder_.Write("f" + std::to_string(i), "file " + std::to_string(i));
  }
  // Packs are closed here, before folder_ is destroyed with the fixture, because an open plain
  // file stays held on disk.
  void TearDown() override {
    CloseAllPacks();
    g_fileSystem = saved_;
  }
  ScratchFolder folder_{"pack_handles"};
  int32_t saved_ = 0;
};

TEST_F(PackHandles, SixteenHandlesTheLowestFreeFirst) {
  // Handles count from 1, as 0 means a failed open: f0 gets 1 and f15 gets 16.
  for (int i = 0; i < 16; ++i) ASSERT_EQ(Open("f" + std::to_string(i)), i + 1);
  EXPECT_EQ(Open("f16"), 0);
  EXPECT_EQ(Close(5), 1);
  EXPECT_EQ(Close(9), 1);
  EXPECT_EQ(Open("f16"), 5);
  EXPECT_EQ(Open("f16"), 9);
  EXPECT_EQ(Open("f16"), 0);
  char buffer[16];
  // Handle 5 first stood for f4, so "file 16" shows that the reused slot serves the new file.
  // Handle 16 must still read f15.
  EXPECT_EQ(Read(5, buffer, sizeof buffer), 7);
  EXPECT_EQ(std::string(buffer, 7), "file 16");
  EXPECT_EQ(Read(16, buffer, sizeof buffer), 7);
  EXPECT_EQ(std::string(buffer, 7), "file 15");
  // A failed open takes no handle.
  EXPECT_EQ(Close(3), 1);
  // Handle 3 is the only free one at this point. Had the failed open kept it, the next open would
  // return 0.
  EXPECT_EQ(Open("missing"), 0);
  EXPECT_EQ(Open("f0"), 3);
}

TEST_F(PackHandles, BadAndEmptyHandlesAreRejected) {
  ASSERT_EQ(Open("f0"), 1);
  char buffer[4];
  // Handles outside 1..16, and 2, which is empty.
  for (uint32_t handle : {0u, 17u, 0xFFFFFFFFu, 0x80000000u, 2u}) {
    // These three report errors as -1, since 0 is a valid byte count, position or size. Open and
    // close use 0 for failure.
    EXPECT_EQ(Read(handle, buffer, 4), -1) << handle;
    EXPECT_EQ(Seek(handle, 0, 0), -1) << handle;
    EXPECT_EQ(Size(handle), -1) << handle;
  }
  for (uint32_t handle : {0u, 17u, 0xFFFFFFFFu, 0x80000000u}) EXPECT_EQ(Close(handle), 0) << handle;
  EXPECT_EQ(Close(2), 1);  // empty, but a handle
  EXPECT_EQ(Read(1, nullptr, 4), -1);
  EXPECT_EQ(Close(1), 1);
  // Closing twice still succeeds, but the handle no longer reads.
  EXPECT_EQ(Close(1), 1);
  EXPECT_EQ(Read(1, buffer, 4), -1);
}

TEST_F(PackHandles, ReadSeekAndSizeOfAnOpenHandle) {
  ASSERT_EQ(Save("saved.pak", "0123456789", 10), 1);
  // A plain file and a pack file must behave alike. Each pass closes its handle, so both get
  // handle 1.
  for (const char* path : {"f1", "saved.pak"}) {
    const int32_t h = Open(path);
    ASSERT_EQ(h, 1) << path;
    const int32_t size = Size(h);
    EXPECT_EQ(Seek(h, 0, 2), size) << path;
    char buffer[32];
    EXPECT_EQ(Read(h, buffer, sizeof buffer), 0) << path;
    // Origin 2 counts from the end and 0 from the start. For f1, which holds 6 bytes, this gives
    // position 3 and leaves 3 bytes to read.
    EXPECT_EQ(Seek(h, -3, 2), size - 3);
    EXPECT_EQ(Read(h, buffer, sizeof buffer), 3);
    EXPECT_EQ(Seek(h, 0, 0), 0);
    EXPECT_EQ(Read(h, buffer, sizeof buffer), size);
    EXPECT_EQ(Close(h), 1);
  }
}

TEST_F(PackHandles, SaveWritesAPackFileAndReportsFailures) {
  const std::string data = RandomBytes(40000, 5) + RepetitiveText(40000);
  ASSERT_EQ(Save("out.pak", data, static_cast<uint32_t>(data.size())), 1);
  EXPECT_EQ(folder_.Read("out.pak"), PackBytes(data));
  const int32_t h = Open("out.pak");
  ASSERT_NE(h, 0);
  // The 10 spare bytes let the read ask for more than there is; the count returned must stop at
  // the data's size.
  std::string back(data.size() + 10, '\0');
  EXPECT_EQ(Read(h, back.data(), static_cast<int32_t>(back.size())), static_cast<int32_t>(data.size()));
  back.resize(data.size());
  EXPECT_EQ(back, data);
  EXPECT_EQ(Close(h), 1);
  // Saving over a file that is held open fails; a pack file is not held, it lies in memory.
  const int32_t plain = Open("f1");
  ASSERT_NE(plain, 0);
  EXPECT_EQ(Save("f1", data, 5), 0);
  EXPECT_EQ(Close(plain), 1);
  EXPECT_EQ(Save("f1", data, 5), 1);
  // A length of 0 fails and leaves no file, nor a file that was there cut short.
  EXPECT_EQ(Save("empty.pak", data, 0), 0);
  EXPECT_EQ(GetFileAttributesA("empty.pak"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Open("empty.pak"), 0);
  EXPECT_EQ(Save("out.pak", data, 0), 0);
  EXPECT_EQ(folder_.Read("out.pak"), PackBytes(data));
  EXPECT_EQ(Save("no\\such\\folder.pak", data, 5), 0);
  // A write that fails half way (a full disk) leaves the old file whole.
  for (uint32_t budget : {0u, 9u, 20000u}) {
    FailingWrites failing(budget);
    // The new data differs from the old, so even a partly replaced file would show in the
    // comparison.
    EXPECT_EQ(Save("out.pak", RandomBytes(60000, 6), 60000), 0) << budget;
    EXPECT_EQ(folder_.Read("out.pak"), PackBytes(data)) << budget;
  }
  // No temporary file may be left by the failed saves. The name is printed only when the check
  // fails, and then a file was found and the record is filled.
  WIN32_FIND_DATAA found;
  EXPECT_EQ(FindFirstFileA("~*.tmp", &found), INVALID_HANDLE_VALUE) << found.cFileName;
}

}  // namespace
