// Image loading: PNG and JPEG files of 1280 x 720 and 1920 x 1080 read through the file
// layer and our callbacks beside the same library decoding the same bytes from memory;
// JPEG's floating-point DCT beside the integer one; BMP loading beside a memcpy of its
// pixel bytes. Rates are megapixels per second. The loads are also shown less the time of
// making their plane, which the bare decodes, writing into a buffer they reuse, never pay.
#include <windows.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "bench/bench.h"
#include "graphics/planes/image_codecs.h"
#include "graphics/planes/image_files.h"
#include "host/settings.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A picture with smooth areas, edges and some noise, much as a game's backgrounds.
Plane* Picture(int32_t width, int32_t height) {
  Plane* plane = CreateDibPlane(width, height, 24);
  if (!plane) std::exit(1);
  uint32_t seed = 12345;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* p = GetPlanePixelAddress(plane, 0, y);
    for (int32_t x = 0; x < width; ++x, p += 3) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t noise = (seed >> 24) & 7;
      p[0] = static_cast<uint8_t>(x * 255 / width + noise);
      p[1] = static_cast<uint8_t>(((x / 64 + y / 64) & 1 ? 200 : 40) + noise);
      p[2] = static_cast<uint8_t>(y * 255 / height);
    }
  }
  return plane;
}

Bytes ReadAll(const char* path) {
  Bytes bytes;
  if (FILE* f = std::fopen(path, "rb")) {
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

struct MemoryReader {
  const Bytes* bytes;
  size_t at;
};
void ReadMemory(png_structp png, png_bytep out, size_t length) {
  auto* m = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (m->bytes->size() - m->at < length) png_error(png, "short");
  std::memcpy(out, m->bytes->data() + m->at, length);
  m->at += length;
}

// libpng alone: the same file from memory into rows of one buffer, blue, green, red.
void BarePngDecode(const Bytes& file, Bytes* pixels) {
  MemoryReader reader{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::exit(1);
  png_set_read_fn(png, &reader, ReadMemory);
  png_read_info(png, info);
  png_set_bgr(png);
  png_read_update_info(png, info);
  const size_t row_bytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels->resize(row_bytes * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels->data() + y * row_bytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

// libjpeg alone from memory, blue, green, red, with the given DCT.
void BareJpegDecode(const Bytes& file, J_DCT_METHOD method, Bytes* pixels) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), file.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.dct_method = method;
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  const size_t row_bytes = static_cast<size_t>(cinfo.output_width) * 3;
  pixels->resize(row_bytes * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels->data() + cinfo.output_scanline * row_bytes;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

template <typename Load>
double Rate(double pixels, Load load, int repeats) {
  return pixels / 1e6 / bench::BestSeconds(load, repeats);
}

void RunSize(int32_t width, int32_t height) {
  Plane* picture = Picture(width, height);
  const std::string tag = std::to_string(width) + "x" + std::to_string(height);
  const std::string png = "images_bench_" + tag + ".png", jpg = "images_bench_" + tag + ".jpg",
                    bmp = "images_bench_" + tag + ".bmp";
  if (!SavePngPlane(png.c_str(), picture, nullptr) || !SaveJpegPlane(jpg.c_str(), picture, nullptr, 90) ||
      !SaveBmpPlane(bmp.c_str(), picture, nullptr))
    std::exit(1);
  const double pixels = static_cast<double>(width) * height;
  Bytes scratch;
  // Making the plane (a DIB section, zero-filled by the system, whose pages fault in at
  // their first write) is part of every load; the loads are also shown without it, which
  // leaves what the file layer and callbacks add.
  const double create = bench::BestSeconds([&] {
    Plane* plane = CreateDibPlane(width, height, 24);
    std::memset(plane->bits, 1, static_cast<size_t>(plane->stride) * height);
    DeletePlane(plane);
  }, 9);
  const auto without_create = [&](double rate) { return pixels / 1e6 / (pixels / 1e6 / rate - create); };

  const Bytes png_bytes = ReadAll(png.c_str());
  const double png_ours = Rate(pixels, [&] { DeletePlane(LoadPngPlane(png.c_str())); }, 9);
  const double png_bare = Rate(pixels, [&] { BarePngDecode(png_bytes, &scratch); }, 9);
  bench::Report(("PNG " + tag + " through the file layer").c_str(), png_ours, "libpng from memory", png_bare, "Mpx/s");
  bench::Report(("PNG " + tag + ", less making the plane").c_str(), without_create(png_ours), "libpng from memory", png_bare, "Mpx/s");

  const Bytes jpg_bytes = ReadAll(jpg.c_str());
  const double jpg_ours = Rate(pixels, [&] { DeletePlane(LoadJpegPlane(jpg.c_str())); }, 9);
  const double jpg_bare = Rate(pixels, [&] { BareJpegDecode(jpg_bytes, JDCT_FLOAT, &scratch); }, 9);
  bench::Report(("JPEG " + tag + " through the file layer").c_str(), jpg_ours, "libjpeg from memory", jpg_bare, "Mpx/s");
  bench::Report(("JPEG " + tag + ", less making the plane").c_str(), without_create(jpg_ours), "libjpeg from memory", jpg_bare, "Mpx/s");
  const double jpg_islow = Rate(pixels, [&] { BareJpegDecode(jpg_bytes, JDCT_ISLOW, &scratch); }, 9);
  bench::Report(("JPEG " + tag + " floating-point DCT").c_str(), jpg_bare, "integer DCT (JDCT_ISLOW)", jpg_islow, "Mpx/s");

  const Bytes bmp_bytes = ReadAll(bmp.c_str());
  Bytes copy(bmp_bytes.size() - 54);
  const double bmp_ours = Rate(pixels, [&] { DeletePlane(LoadBmpPlane(bmp.c_str())); }, 9);
  const double bmp_copy = Rate(pixels, [&] { std::memcpy(copy.data(), bmp_bytes.data() + 54, copy.size()); }, 9);
  bench::Report(("BMP " + tag + " through the file layer").c_str(), bmp_ours, "memcpy of its pixel bytes", bmp_copy, "Mpx/s");

  DeletePlane(picture);
  DeleteFileA(png.c_str());
  DeleteFileA(jpg.c_str());
  DeleteFileA(bmp.c_str());
}
}  // namespace

int main() {
  g_fileSystem = 2;
  RunSize(1280, 720);
  RunSize(1920, 1080);
  return 0;
}
