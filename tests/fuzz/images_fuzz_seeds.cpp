// Writes the seed corpora of the image fuzz targets with the runtime's own writers and
// with the libraries' writers for the kinds ours never makes (grey, interlaced, with
// transparency; progressive, grey and CMYK JPEG), and a few difference images.
//   images_fuzz_seeds SEEDS_FOLDER   writes SEEDS_FOLDER/<target>/<seed>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "graphics/blend/host_seam.h"
#include "graphics/blend/tables.h"
#include "graphics/planes/image_codecs.h"

namespace {
// Pattern planes in six depths go through the runtime's encoders, two helpers drive libpng and
// libjpeg directly, and difference images are put together byte by byte. main must set this folder
// before the first call of Folder, which creates each target's subfolder under it. A failure ends
// the run with exit code 1, either by return from main or by exit inside a helper.
std::string g_folder;

std::string Folder(const char* target) {
  const std::string folder = g_folder + "/" + target;
  mkdir(folder.c_str(), 0755);
  return folder;
}
bool WriteFile(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  // The close comes first in the test, so it happens even when the write fell short.
  return std::fclose(f) == 0 && ok;
}

// Exits when no plane can be made, so callers may use the result unchecked.
Plane* Pattern(int32_t width, int32_t height, int32_t bits) {
  Plane* plane = CreateDibPlane(width, height, bits);
  if (!plane) std::exit(1);
  // Runs over whole strides, so row padding gets a defined value too and the files come out the
  // same each time.
  for (int64_t i = 0; i < static_cast<int64_t>(plane->stride) * height; ++i)
    plane->bits[i] = static_cast<uint8_t>(i * 37 / 5 + (i >> 7) * 11);
  return plane;
}

void WritePngWithLibpng(const std::string& path, int color_type, int depth, bool interlaced, bool transparency) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::exit(1);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here; the process then ends, so nothing is cleaned up.
  if (setjmp(png_jmpbuf(png))) std::exit(1);
  png_init_io(png, f);
  const int width = 9, height = 6;
  png_set_IHDR(png, info, width, height, depth, color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colors[16];
  for (int i = 0; i < 16; ++i) colors[i] = png_color{static_cast<png_byte>(i * 16), 80, static_cast<png_byte>(255 - i)};
  // The array holds 16 colours, enough for depths up to 4; the palette call below uses exactly 4.
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, colors, 1 << depth);
  if (transparency) {
    png_byte alphas[2] = {0, 128};
    png_color_16 key{};
    key.gray = 1;
    key.red = key.green = key.blue = 3;
    // A palette image takes alphas for its first two entries and leaves the rest opaque. Grey and
    // RGB images use the single key colour instead, hence the count of 0.
    png_set_tRNS(png, info, alphas, color_type == PNG_COLOR_TYPE_PALETTE ? 2 : 0, &key);
  }
  png_write_info(png, info);
  // Adam7 needs seven passes, and libpng picks out the pixels of each pass itself. It must
  // therefore be given all 6 rows every time, 42 in total.
  const int passes = interlaced ? png_set_interlace_handling(png) : 1;
  // The widest row used is 16-bit RGB: 9 pixels * 6 bytes = 54, which fits in 64.
  std::vector<png_byte> row(64, 0);
  for (int y = 0; y < height * passes; ++y) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<png_byte>((i + y) * 29);
    // A byte holds two 4-bit indexes, and the mask limits each to 0 to 3: 0x91 becomes 0x11.
    if (color_type == PNG_COLOR_TYPE_PALETTE)
      for (auto& b : row) b &= depth == 4 ? 0x33 : 0xFF;  // indexes below the palette's size
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void WriteJpegWithLibjpeg(const std::string& path, J_COLOR_SPACE space, int components, bool progressive) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::exit(1);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  // The error handler must be in place before the compressor is created. The standard one exits
  // the process on a fatal error, so no jump point is needed.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = 24;
  cinfo.image_height = 17;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  // Reads the input colour space set above and resets the other parameters, so quality and
  // progression have to follow it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 75, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(24 * components);
  // The library advances next_scanline with each row written. The height of 17 is no multiple of
  // 8, so the last row of blocks is only partly covered by the image.
  while (cinfo.next_scanline < cinfo.image_height) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<JSAMPLE>(i * 9 + cinfo.next_scanline * 13);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

// A difference-image seed: the target's 8 bytes (depth index, width, height, x, y, rect
// flag), the header, then the codes.
void WriteDiffSeed(const std::string& path, uint8_t depth_index, int32_t bpp, std::vector<uint8_t> codes) {
  // The target adds 1 to the sizes, so 15 and 7 make a 16 by 8 plane. The point is (1, 1), and the
  // odd sixth byte makes it pass a rectangle.
  std::vector<uint8_t> seed = {depth_index, 15, 7, 1, 1, 1, 0, 0};
  const uint8_t header[16] = {'D', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(bpp), 0, 0, 0};
  seed.insert(seed.end(), header, header + 16);
  const int32_t rect[4] = {0, 0, 6, 3};
  const uint8_t* r = reinterpret_cast<const uint8_t*>(rect);
  // Four 32-bit values in the machine's byte order. The codes then begin at byte 40 of the seed: 8
  // + 16 + 16.
  seed.insert(seed.end(), r, r + sizeof rect);
  seed.insert(seed.end(), codes.begin(), codes.end());
  if (!WriteFile(path, seed.data(), seed.size())) std::exit(1);
}
}  // namespace


int main(int argc, char** argv) {
  if (argc != 2) return 2;
  g_folder = argv[1];
  mkdir(g_folder.c_str(), 0755);
  if (InitTables() != 1) return 1;
  const std::string bmp = Folder("bmp_reader_fuzz"), png = Folder("png_reader_fuzz"),
                    jpeg = Folder("jpeg_reader_fuzz"), diff = Folder("diff_image_fuzz");
  // A width of 13 leaves rows that do not end evenly: 1-bit rows use 13 of 16 bits, and 24-bit
  // rows take 39 bytes, padded to 40 in a BMP.
  for (int32_t bits : {1, 4, 8, 16, 24, 32}) {
    Plane* plane = Pattern(13, 5, bits);
    const std::string name = "/" + std::to_string(bits) + "bits";
    uint32_t size = 0;
    uint8_t* file = EncodeBmpFile(plane, nullptr, &size);
    if (!file || !WriteFile(bmp + name + ".bmp", file, size)) return 1;
    // The same without its file header.
    if (!WriteFile(bmp + name + "-bare.bmp", file + 14, size - 14)) return 1;
    // Freed only after both writes, since the bare variant is written from inside the same block.
    FreeGlobalMemory(file);
    if (!SavePngPlane((png + name + ".png").c_str(), plane, nullptr)) return 1;
    if (!SaveJpegPlane((jpeg + name + ".jpg").c_str(), plane, nullptr, 90)) return 1;
    DeletePlane(plane);
  }
  WritePngWithLibpng(png + "/grey1.png", PNG_COLOR_TYPE_GRAY, 1, false, false);
  WritePngWithLibpng(png + "/grey4-interlaced.png", PNG_COLOR_TYPE_GRAY, 4, true, false);
  WritePngWithLibpng(png + "/grey16-key.png", PNG_COLOR_TYPE_GRAY, 16, false, true);
  WritePngWithLibpng(png + "/grey-alpha16.png", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false);
  WritePngWithLibpng(png + "/palette4-alpha.png", PNG_COLOR_TYPE_PALETTE, 4, false, true);
  WritePngWithLibpng(png + "/rgb16-key-interlaced.png", PNG_COLOR_TYPE_RGB, 16, true, true);
  WriteJpegWithLibjpeg(jpeg + "/progressive.jpg", JCS_RGB, 3, true);
  WriteJpegWithLibjpeg(jpeg + "/grey.jpg", JCS_GRAYSCALE, 1, false);
  WriteJpegWithLibjpeg(jpeg + "/cmyk.jpg", JCS_CMYK, 4, false);
  // The depth index must agree with the bit count beside it: in the target's table 2 selects 8, 4
  // selects 24 and 5 selects 32.
  WriteDiffSeed(diff + "/8bits", 2, 8, {2, 0, 4, 1, 2, 3, 0, 0, 0, 3, 9, 9, 0, 1});
  WriteDiffSeed(diff + "/24bits", 4, 24, {1, 0, 3, 1, 2, 3, 4, 5, 6, 0, 0, 5, 0, 1});
  WriteDiffSeed(diff + "/32bits", 5, 32, {0, 2, 1, 2, 3, 4, 0, 0, 0, 0, 0, 1});
  return 0;
}
