// The JPEG reader over any bytes. Headers that state more than 4 megapixels are passed
// by: libjpeg decodes such an image from a few bytes (the missing data become an
// end-of-image marker), which is right but takes seconds under the sanitizers.
#include <csetjmp>
#include <cstdio>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "tests/fuzz/images_fuzz_support.h"

namespace {
struct HeaderErrors {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// The pixels the header states; 0 when it cannot be read.
uint64_t StatedPixels(const uint8_t* data, size_t size) {
  jpeg_decompress_struct cinfo;
  HeaderErrors errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<HeaderErrors*>(c->err)->jump, 1); };
  errors.pub.output_message = [](j_common_ptr) {};
  uint64_t pixels = 0;
  jpeg_create_decompress(&cinfo);
  if (setjmp(errors.jump) == 0) {
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    pixels = static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height;
  }
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && StatedPixels(data, size) > (4u << 20)) return 0;
  MemorySource memory{data, size, 0};
  ByteSource source = MakeMemorySource(&memory);
  Plane* plane = ReadJpegPlane(&source);
  CheckPlane(plane);
  DeletePlane(plane);
  return 0;
}
