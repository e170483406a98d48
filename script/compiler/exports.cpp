// The export table of extern functions, kept across compiles, and the references that keep
// the images they lie in alive.
//
// A unit's exports are staged during its emitting pass and entered only when the unit
// succeeds. Each entry holds a reference on its image, released when the entry is replaced
// or the table emptied; and an image that bound calls to exports of other images holds a
// reference on each of those until it is freed itself. An image thus stays while any entry
// or any importing image still names it. Imports always name older images, so no cycle of
// references can keep images alive for ever.
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/prepared_mutex.h"
#include "script/compiler/compiler.h"
#include "script/compiler/compiler_host.h"
#include "script/compiler/compiler_internal.h"

namespace compiler {

namespace {

constexpr int kMaxExports = 1024;
constexpr size_t kExportNameSize = 32;

struct ExportEntry {
  char name[kExportNameSize];
  int32_t type;       // a basic type; -1 (int) for any other return type
  uint32_t address;   // the function's first instruction
  ImageHold* hold;    // the reference on the image that holds it
};
ExportEntry g_exports[kMaxExports];
int g_exportCount;

struct StagedExport {
  std::string name;
  int32_t type;
  uint32_t address;
};
std::vector<StagedExport> g_staged;
// The entries whose addresses the unit's calls were bound to.
std::vector<int> g_bound;

// The references each importing image holds, by image. Images are freed on any thread.
std::mutex g_linksLock;
const bool kLinksLockReady = PrepareMutex(g_linksLock);
std::vector<std::pair<const uint8_t*, ImageHold*>> g_links;

int FindExport(const char* name) {
  for (int i = 0; i < g_exportCount; ++i)
    if (std::strcmp(g_exports[i].name, name) == 0) return i;
  return -1;
}

bool IsStaged(const char* name) {
  for (const StagedExport& s : g_staged)
    if (s.name == name) return true;
  return false;
}

}  // namespace

void BeginExports() {
  g_staged.clear();
  g_bound.clear();
}

int32_t ExportedReturnType(const char* name) {
  const int i = FindExport(name);
  return i < 0 ? 0 : g_exports[i].type;
}

bool BindExport(const char* name, uint32_t* address) {
  const int i = FindExport(name);
  if (i < 0) return false;
  *address = g_exports[i].address;
  g_bound.push_back(i);
  return true;
}

void StageExport(const char* name, int32_t type, uint32_t address) {
  if (std::strlen(name) >= kExportNameSize) CompileError(ERR_DECLARATION);
  if (FindExport(name) < 0 && !IsStaged(name)) {
    int fresh = 0;
    for (const StagedExport& s : g_staged)
      if (FindExport(s.name.c_str()) < 0) ++fresh;
    if (g_exportCount + fresh >= kMaxExports) CompileError(ERR_DECLARATION);
  }
  g_staged.push_back({name, type >= TYPE_FLOAT && type <= TYPE_INT ? type : TYPE_INT, address});
}

void CommitExports(const uint8_t* image, uint32_t size) {
  // The image keeps the images its calls were bound to.
  std::vector<const uint8_t*> held;
  for (int i : g_bound) {
    const ExportEntry& e = g_exports[i];
    bool seen = false;
    for (const uint8_t* h : held) seen = seen || h == ImageOfHold(e.hold);
    if (seen || !e.hold) continue;
    held.push_back(ImageOfHold(e.hold));
    ImageHold* hold = CopyImageHold(e.hold);
    if (!hold) continue;
    const std::lock_guard<std::mutex> lock(g_linksLock);
    g_links.emplace_back(image, hold);
  }
  for (const StagedExport& s : g_staged) {
    int i = FindExport(s.name.c_str());
    if (i < 0) {
      if (g_exportCount == kMaxExports) continue;
      i = g_exportCount++;
      g_exports[i] = ExportEntry{};
      std::memcpy(g_exports[i].name, s.name.c_str(), s.name.size() + 1);
    }
    ImageHold* hold = HoldImage(image, size);
    if (!hold) continue;  // no memory for the reference: the entry keeps its old image
    ImageHold* previous = g_exports[i].hold;
    g_exports[i].type = s.type;
    g_exports[i].address = s.address;
    g_exports[i].hold = hold;
    ReleaseImageHold(previous);
  }
  BeginExports();
}

void ClearExports() {
  for (int i = 0; i < g_exportCount; ++i) {
    ImageHold* hold = g_exports[i].hold;
    g_exports[i] = ExportEntry{};
    ReleaseImageHold(hold);
  }
  g_exportCount = 0;
  BeginExports();
}

// One link at a time, and nothing allocated: a program is freed at exit too, when a script
// may have taken all the memory there is.
void ReleaseLinksOf(const uint8_t* image) {
  for (;;) {
    ImageHold* hold = nullptr;
    {
      const std::lock_guard<std::mutex> lock(g_linksLock);
      for (size_t i = 0; i < g_links.size(); ++i) {
        if (g_links[i].first != image) continue;
        hold = g_links[i].second;
        g_links[i] = g_links.back();
        g_links.pop_back();
        break;
      }
    }
    if (!hold) return;
    // Outside the lock: a released image may be freed now and release its own links.
    ReleaseImageHold(hold);
  }
}

}  // namespace compiler

void ClearExportTable() { compiler::ClearExports(); }

void ReleaseImageLinks(const uint8_t* image) { compiler::ReleaseLinksOf(image); }
