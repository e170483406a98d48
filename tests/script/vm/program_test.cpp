// Program images, contexts and the extern heap.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <thread>
#include <vector>

#include "script/vm/program.h"

namespace {

// True for a length of zero, since no byte is read.
bool AllZero(uint32_t address, uint32_t bytes) {
  const uint8_t* p = ScriptPointer(address);
  for (uint32_t i = 0; i < bytes; ++i) {
    if (p[i]) return false;
  }
  return true;
}

TEST(ProgramTest, CreateProgramMakesAZeroFilledImageWithCountOneAfterIt) {
  // An odd size puts the count at an unaligned address.
  ScriptContext* c = CreateProgram(1001, 512);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->state, SCRIPT_STATE_RUNNING);
  EXPECT_EQ(c->pc, c->imageBase);
  EXPECT_EQ(c->imageSize, 1001u);
  // The count is found by its address in script memory, directly behind the last image byte, and
  // not by a field of the context that made it.
  EXPECT_EQ(c->refCount, c->imageBase + 1001);
  int32_t count;
  // Copied bytewise because an int32_t must not be read through a misaligned pointer.
  std::memcpy(&count, ScriptPointer(c->refCount), 4);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(AllZero(c->imageBase, 1001));
  EXPECT_EQ(c->stackSize, 512u);
  EXPECT_TRUE(AllZero(c->stackBase, 512));
  // The stack grows down and a push subtracts 4 before it writes, so an empty stack has r7 one
  // past its end.
  EXPECT_EQ(c->r[7], c->stackBase + 512);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c->r[i], 0u);
  EXPECT_EQ(c->flagZ | c->flagL | c->flagB, 0);
  EXPECT_EQ(DeleteContext(c), 1);
}

TEST(ProgramTest, ImpossibleSizesGiveNull) {
  // With the 4-byte count added, this size wraps to 2 in 32 bits, so an unchecked sum would ask
  // for a tiny block.
  EXPECT_EQ(CreateProgram(0xFFFFFFFEu, 16), nullptr);
  EXPECT_EQ(CreateProgram(16, 0xF0000000u), nullptr);
}

TEST(ProgramTest, ClonesShareTheImageAndOwnTheirStack) {
  ScriptContext* main = CreateProgram(256, 1024);
  main->pc = main->imageBase + 17;
  main->slot = 3;
  main->r[0] = 5;
  struct Case {
    int32_t size;
    uint32_t expected;
  };
  std::vector<ScriptContext*> clones;
  // A positive size is taken as given, while zero and negative sizes fall back to the 1024 bytes
  // of the source context.
  for (const Case& k : {Case{2048, 2048}, Case{0, 1024}, Case{-5, 1024}}) {
    ScriptContext* clone = CloneContext(main, k.size);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->imageBase, main->imageBase);
    EXPECT_EQ(clone->imageSize, main->imageSize);
    EXPECT_EQ(clone->refCount, main->refCount);
    EXPECT_NE(clone->stackBase, main->stackBase);
    EXPECT_EQ(clone->stackSize, k.expected);
    EXPECT_EQ(clone->r[7], clone->stackBase + k.expected);
    // The position, slot and registers set in main above must not carry over, so whoever starts a
    // clone has to give it a pc.
    EXPECT_EQ(clone->pc, 0u);
    EXPECT_EQ(clone->slot, 0u);
    EXPECT_EQ(clone->r[0], 0u);
    clones.push_back(clone);
  }
  // One reference for main and one for each of the three clones.
  EXPECT_EQ(ImageReferenceCount(main), 4);
  EXPECT_EQ(CloneContext(nullptr, 0), nullptr);
  // The image outlives the context that created it.
  DeleteContext(main);
  EXPECT_EQ(ImageReferenceCount(clones[0]), 3);
  // Written through one clone and read back below through another after two more deletes, which
  // shows that the image stayed in place and was not copied.
  ScriptPointer(clones[0]->imageBase)[0] = 0x42;
  DeleteContext(clones[0]);
  DeleteContext(clones[1]);
  EXPECT_EQ(ImageReferenceCount(clones[2]), 1);
  EXPECT_EQ(ScriptPointer(clones[2]->imageBase)[0], 0x42);
  DeleteContext(clones[2]);
  // Deleting null reports success, like a real delete.
  EXPECT_EQ(DeleteContext(nullptr), 1);
}

// Threads start (clone) and end (delete) concurrently without a common lock; no change
// of the count may be lost.
TEST(ProgramTest, ConcurrentClonesAndDeletesKeepTheCount) {
  ScriptContext* main = CreateProgram(64, 64);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([main] {
      // Each pass adds one reference and drops it again. The reference held by main keeps the
      // count above zero, so no delete here can free the image under another thread.
      for (int i = 0; i < 2000; ++i) DeleteContext(CloneContext(main, 16));
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(ImageReferenceCount(main), 1);
  DeleteContext(main);
}

TEST(ProgramTest, ExternHeap) {
  EXPECT_EQ(AllocExternHeap(4096), 1);
  ASSERT_NE(g_externHeap, nullptr);
  EXPECT_EQ(g_externHeapSize, 4096u);
  EXPECT_TRUE(AllZero(ScriptAddress(g_externHeap), 4096));
  // A size of zero succeeds and leaves no heap, replacing the 4096 bytes from before.
  EXPECT_EQ(AllocExternHeap(0), 1);
  EXPECT_EQ(g_externHeap, nullptr);
  EXPECT_EQ(g_externHeapSize, 0u);
  // A failed allocation must leave the size at 0, so that it never describes memory that is not
  // there.
  EXPECT_EQ(AllocExternHeap(0xF0000000u), 0);
  EXPECT_EQ(g_externHeapSize, 0u);
  // Freeing with no heap allocated still reports success.
  EXPECT_EQ(FreeExternHeap(), 1);
  EXPECT_EQ(g_externHeap, nullptr);
}

}  // namespace
