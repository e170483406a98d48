// The PNG reader and writer over libpng.
//
// libpng reports errors by a long jump back to a setjmp. All that changes after the setjmp
// (the plane, the row pointers, the file) lives in a record that the function calling
// setjmp only points to, so that its values are sound after the jump; and no object with
// a destructor lies between the setjmp and the library calls, so that the jump skips
// nothing that needs undoing.
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "graphics/blend/host_seam.h"
#include "graphics/planes/image_codecs.h"

namespace {
struct PngRead {
  png_structp png;
  png_infop info;
  Plane* plane;
  uint8_t** rows;
};

// The library's read function: a short read is an error, so that a file that ends early
// is never decoded from stale bytes.
void ReadPngData(png_structp png, png_bytep buffer, size_t length) {
  ByteSource* source = static_cast<ByteSource*>(png_get_io_ptr(png));
  if (ReadFully(source, buffer, static_cast<uint32_t>(length)) != length)
    png_error(png, "the file ends early");
}

// The header block of a plane of `bits` for the file's header, its palette filled for the
// indexed planes: the file's palette (at most what the depth indexes), or a grey ramp of
// 1 << bits entries, entry i = 255 i / (entries - 1).
BitmapInfoHeader* MakePngHeader(PngRead* r, int32_t width, int32_t height, int32_t bits,
                                bool file_palette) {
  uint32_t entries = 0;
  png_colorp colors = nullptr;
  if (file_palette) {
    int count = 0;
    if (!png_get_PLTE(r->png, r->info, &colors, &count)) png_error(r->png, "no palette");
    entries = static_cast<uint32_t>(count);
    if (entries > (1u << bits)) entries = 1u << bits;
  } else if (bits <= 8) {
    entries = 1u << bits;
  }
  BitmapInfoHeader* h = AllocatePlaneHeader(bits, entries);
  if (!h) return nullptr;
  h->biSize = 40;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<uint16_t>(bits);
  h->biSizeImage = static_cast<uint32_t>(PlaneStride(width, bits) * height);
  h->biClrUsed = h->biClrImportant = entries;
  RgbQuad* palette = PlanePaletteEntries(h);
  for (uint32_t i = 0; i < entries; ++i) {
    if (colors) {
      palette[i] = RgbQuad{colors[i].blue, colors[i].green, colors[i].red, 0};
    } else {
      const uint8_t level = static_cast<uint8_t>(255 * i / (entries - 1));
      palette[i] = RgbQuad{level, level, level, 0};
    }
  }
  return h;
}

void DecodePng(PngRead* r) {
  png_structp png = r->png;
  png_read_info(png, r->info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, color_type = 0, interlace = 0;
  png_get_IHDR(png, r->info, &width, &height, &depth, &color_type, &interlace, nullptr, nullptr);
  const bool transparency = png_get_valid(png, r->info, PNG_INFO_tRNS) != 0;
  if (depth == 16) png_set_strip_16(png);
  int32_t bits = 32;
  bool file_palette = false;
  switch (color_type) {
    case PNG_COLOR_TYPE_PALETTE:
      if (transparency) {
        png_set_palette_to_rgb(png);
        png_set_tRNS_to_alpha(png);
      } else {
        if (depth == 2 || depth == 4) png_set_packing(png);
        bits = depth == 1 ? 1 : 8;
        file_palette = true;
      }
      break;
    case PNG_COLOR_TYPE_GRAY:
      // 2- and 4-bit samples are scaled to 8 bits, so that they match the 256-level ramp;
      // 1-bit grey stays a 1-bit plane.
      if (depth == 2 || depth == 4 || (transparency && depth == 1))
        png_set_expand_gray_1_2_4_to_8(png);
      if (transparency) {
        png_set_gray_to_rgb(png);
        png_set_tRNS_to_alpha(png);
      } else {
        bits = depth == 1 ? 1 : 8;
      }
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      break;
    case PNG_COLOR_TYPE_RGB:
      if (transparency)
        png_set_tRNS_to_alpha(png);
      else
        bits = 24;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      break;
    default:
      png_error(png, "unknown colour type");
  }
  if (bits >= 24) png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, r->info);
  if (width > static_cast<png_uint_32>(MAX_IMAGE_SIDE) ||
      height > static_cast<png_uint_32>(MAX_IMAGE_SIDE))
    png_error(png, "image too large");
  const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  if (!IsPlaneSizeAllowed(w, h, bits) ||
      png_get_rowbytes(png, r->info) > static_cast<size_t>(PlaneStride(w, bits)))
    png_error(png, "image too large");

  r->plane = CreatePlaneFromHeader(MakePngHeader(r, w, h, bits, file_palette));
  if (!r->plane) return;
  r->rows = static_cast<uint8_t**>(AllocGlobalMemory(sizeof(uint8_t*) * height));
  if (!r->rows) png_error(png, "out of memory");
  // From the top row downward: one row down is minus the stride.
  for (int32_t y = 0; y < h; ++y) r->rows[y] = r->plane->bits + static_cast<size_t>(h - 1 - y) * r->plane->stride;
  png_read_image(png, r->rows);
  png_read_end(png, nullptr);
}

struct PngWrite {
  png_structp png;
  png_infop info;
  FILE* file;
  uint8_t* row;  // a converted row, for planes whose rows are not PNG rows
};

void EncodePng(PngWrite* w, const Plane* plane, const Rect& r) {
  png_structp png = w->png;
  const int32_t bits = GetPlaneBitCount(plane);
  const int32_t width = r.right - r.left;
  const int color_type = bits <= 8    ? PNG_COLOR_TYPE_PALETTE
                         : bits == 32 ? PNG_COLOR_TYPE_RGB_ALPHA
                                      : PNG_COLOR_TYPE_RGB;
  png_init_io(png, w->file);
  png_set_IHDR(png, w->info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(r.bottom - r.top), 8, color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    png_color colors[256];
    uint32_t entries = CountPlaneColors(plane);
    if (entries > 256) entries = 256;
    if (entries == 0) entries = 1;
    const RgbQuad* palette = GetPlanePaletteEntries(plane);
    for (uint32_t i = 0; i < entries; ++i)
      colors[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
    png_set_PLTE(png, w->info, colors, static_cast<int>(entries));
  }
  png_write_info(png, w->info);
  // 8, 24 and 32 bits are written from the plane's rows (blue, green, red order); 1- and
  // 4-bit rows are widened to one index a byte, 16-bit rows converted to red, green, blue.
  const bool direct = bits == 8 || bits == 24 || bits == 32;
  if (direct && bits >= 24) png_set_bgr(png);
  if (!direct) {
    w->row = static_cast<uint8_t*>(AllocGlobalMemory(static_cast<size_t>(width) * 3));
    if (!w->row) png_error(png, "out of memory");
  }
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const uint8_t* row = GetPlanePixelAddress(plane, r.left, y);
    if (bits == 16) {
      FillRgbRow(plane, r.left, y, width, w->row, false);
      row = w->row;
    } else if (bits < 8) {
      const uint8_t* bytes = GetPlanePixelAddress(plane, 0, y);
      const uint32_t per_byte = 8 / bits, mask = (1u << bits) - 1;
      for (int32_t i = 0; i < width; ++i) {
        const uint32_t x = static_cast<uint32_t>(r.left + i);
        w->row[i] = static_cast<uint8_t>((bytes[x / per_byte] >> ((per_byte - 1 - x % per_byte) * bits)) & mask);
      }
      row = w->row;
    }
    png_write_row(png, row);
  }
  png_write_end(png, w->info);
}
// The return points: true when the work ended without a library error.
bool RunPngRead(PngRead* r) {
  if (setjmp(png_jmpbuf(r->png))) return false;
  DecodePng(r);
  return true;
}
bool RunPngWrite(PngWrite* w, const Plane* plane, const Rect& rect) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  EncodePng(w, plane, rect);
  return true;
}
}  // namespace

Plane* ReadPngPlane(ByteSource* source) {
  uint8_t signature[8];
  if (ReadFully(source, signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) return nullptr;
  PngRead r{};
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!r.png) return nullptr;
  r.info = png_create_info_struct(r.png);
  if (!r.info) {
    png_destroy_read_struct(&r.png, nullptr, nullptr);
    return nullptr;
  }
  png_set_user_limits(r.png, MAX_IMAGE_SIDE, MAX_IMAGE_SIDE);
  png_set_read_fn(r.png, source, ReadPngData);
  png_set_sig_bytes(r.png, 8);
  if (!RunPngRead(&r)) {
    DeletePlane(r.plane);
    r.plane = nullptr;
  }
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  FreeGlobalMemory(r.rows);
  return r.plane;
}

int SavePngPlane(const char* path, const Plane* plane, const Rect* rect) {
  Rect r;
  if (!path || !plane || !ClipSaveRect(plane, rect, &r)) return 0;
  PngWrite w{};
  w.file = std::fopen(path, "wb");
  if (!w.file) return 0;
  int result = 0;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (w.png) w.info = png_create_info_struct(w.png);
  if (w.info) result = RunPngWrite(&w, plane, r);
  png_destroy_write_struct(&w.png, &w.info);
  FreeGlobalMemory(w.row);
  if (std::fclose(w.file) != 0) result = 0;
  return result;
}
