// Room for C++ exceptions when a script has taken all the memory there is.
//
// A thrown exception lives in a block of the C runtime's heap, the heap that scripts
// allocate from. When that heap has nothing left, the C++ runtime falls back on an
// emergency pool, but the pool's lock, like every lock of the platform's thread library,
// allocates its state at its first use; that fails too and throws again, and the thread ends
// in a stack overflow. The compiler reports its errors by exception, so a script that runs
// out of memory and then calls another script would hang the game.
//
// So a few blocks of the heap are kept aside. The allocation of an exception (wrapped at
// link time) first checks that the heap can still give one; if not, it hands a kept block
// back, and the exception takes its place. When an exception is freed, the kept blocks are
// made up again.
#include <atomic>
#include <cstddef>
#include <cstdlib>

extern "C" void* __real___cxa_allocate_exception(std::size_t size) noexcept;
extern "C" void __real___cxa_free_exception(void* exception) noexcept;

namespace {
constexpr int kKeptBlocks = 8;
constexpr std::size_t kKeptBlockBytes = 4096;
// Room for the C++ runtime's header in front of the exception.
constexpr std::size_t kHeaderBytes = 256;

std::atomic<void*> g_kept[kKeptBlocks];

void MakeUpKeptBlocks() {
  for (std::atomic<void*>& slot : g_kept) {
    if (slot.load()) continue;
    void* block = std::malloc(kKeptBlockBytes);
    if (!block) return;
    void* empty = nullptr;
    if (!slot.compare_exchange_strong(empty, block)) std::free(block);
  }
}

void HandBackKeptBlock() {
  for (std::atomic<void*>& slot : g_kept) {
    if (void* block = slot.exchange(nullptr)) {
      std::free(block);
      return;
    }
  }
}

const bool kBlocksKept = (MakeUpKeptBlocks(), true);
}  // namespace

extern "C" void* __wrap___cxa_allocate_exception(std::size_t size) noexcept {
  if (size <= kKeptBlockBytes - kHeaderBytes) {
    if (void* probe = std::malloc(size + kHeaderBytes))
      std::free(probe);
    else
      HandBackKeptBlock();
  }
  return __real___cxa_allocate_exception(size);
}

extern "C" void __wrap___cxa_free_exception(void* exception) noexcept {
  __real___cxa_free_exception(exception);
  MakeUpKeptBlocks();
}
