#include "tool_support.h"

#include <cstdarg>

#include "host/error_message.h"

// The cores report their failures through the runtime's message routine; a tool prints
// them instead.
int ShowErrorMessage(uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return 0;
}

static int32_t ReadFileSource(void* context, void* buffer, int32_t count) {
  std::FILE* file = static_cast<std::FILE*>(context);
  const size_t n = std::fread(buffer, 1, static_cast<size_t>(count), file);
  if (n == 0 && std::ferror(file)) return -1;
  return static_cast<int32_t>(n);
}

static int WriteFileSink(void* context, const void* data, int32_t count) {
  return std::fwrite(data, 1, static_cast<size_t>(count), static_cast<std::FILE*>(context)) ==
         static_cast<size_t>(count);
}

ByteSource MakeFileSource(std::FILE* file) { return ByteSource{ReadFileSource, file}; }
ByteSink MakeFileSink(std::FILE* file) { return ByteSink{WriteFileSink, file}; }

bool ReadWholeFile(const char* path, std::string* data) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  data->clear();
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) data->append(chunk, n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

int Fail(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
  return 1;
}
