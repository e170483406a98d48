// The JPEG reader and writer over libjpeg (the version 6 interface).
//
// The library reports errors through JpegErrorExit, which jumps back to a setjmp. As with
// PNG, what changes after the setjmp lives in a record that the function calling setjmp
// only points to, and no object with a destructor lies between the two.
#include <csetjmp>
#include <cstdio>
#include <cstring>

// clang-format off: jpeglib.h needs size_t and FILE first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "graphics/planes/image_codecs.h"

namespace {
constexpr size_t SOURCE_BUFFER_BYTES = 4096;

// The standard error manager followed by the return point.
struct JpegErrors {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// Formats the message and drops it: the library never prints.
void JpegOutputMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX > 200 ? JMSG_LENGTH_MAX : 200];
  (*cinfo->err->format_message)(cinfo, text);
}

// Returns to the return point with the message code.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  longjmp(errors->jump, errors->pub.msg_code ? errors->pub.msg_code : 1);
}

void SetJpegErrors(JpegErrors* errors) {
  jpeg_std_error(&errors->pub);
  errors->pub.error_exit = JpegErrorExit;
  errors->pub.output_message = JpegOutputMessage;
}

// The source manager over a byte source, with its buffer from the permanent pool.
struct JpegSource {
  jpeg_source_mgr pub;
  ByteSource* source;
  JOCTET* buffer;
  boolean start_of_file;
};

void InitJpegSource(j_decompress_ptr cinfo) {
  reinterpret_cast<JpegSource*>(cinfo->src)->start_of_file = TRUE;
}

// Refills the buffer. An empty file is an error; data that ends later is completed by an
// end-of-image marker, with the library's warning.
boolean FillJpegBuffer(j_decompress_ptr cinfo) {
  JpegSource* src = reinterpret_cast<JpegSource*>(cinfo->src);
  const uint32_t got = ReadFully(src->source, src->buffer, SOURCE_BUFFER_BYTES);
  if (got == 0) {
    if (src->start_of_file) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = 2;
    return TRUE;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = got;
  src->start_of_file = FALSE;
  return TRUE;
}

void SkipJpegData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    (*src->fill_input_buffer)(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermJpegSource(j_decompress_ptr) {}

void SetJpegSource(j_decompress_ptr cinfo, ByteSource* source) {
  if (!cinfo->src) {
    JpegSource* src = static_cast<JpegSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, SOURCE_BUFFER_BYTES));
    cinfo->src = &src->pub;
  }
  JpegSource* src = reinterpret_cast<JpegSource*>(cinfo->src);
  src->pub.init_source = InitJpegSource;
  src->pub.fill_input_buffer = FillJpegBuffer;
  src->pub.skip_input_data = SkipJpegData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermJpegSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  src->source = source;
}

struct JpegRead {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  Plane* plane;
};

void DecodeJpeg(JpegRead* r, ByteSource* source) {
  j_decompress_ptr cinfo = &r->cinfo;
  jpeg_create_decompress(cinfo);
  SetJpegSource(cinfo, source);
  jpeg_read_header(cinfo, TRUE);
  cinfo->dct_method = JDCT_FLOAT;
  // Grey files become 8-bit grey planes and colour files 24-bit planes, the library
  // delivering blue, green, red; CMYK (YCCK comes out as CMYK) is converted to 24 bits.
  int32_t bits = 24;
  bool cmyk = false;
  if (cinfo->out_color_space == JCS_GRAYSCALE && cinfo->num_components == 1) {
    bits = 8;
  } else if (cinfo->out_color_space == JCS_RGB && cinfo->num_components == 3) {
    cinfo->out_color_space = JCS_EXT_BGR;
  } else if (cinfo->out_color_space == JCS_CMYK && cinfo->num_components == 4) {
    cmyk = true;
  } else {
    ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
  }
  jpeg_calc_output_dimensions(cinfo);
  const JDIMENSION width = cinfo->output_width, height = cinfo->output_height;
  if (width > static_cast<JDIMENSION>(MAX_IMAGE_SIDE) || height > static_cast<JDIMENSION>(MAX_IMAGE_SIDE))
    ERREXIT(cinfo, JERR_IMAGE_TOO_BIG);
  r->plane = CreateDibPlane(static_cast<int32_t>(width), static_cast<int32_t>(height), bits);
  if (!r->plane) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  if (bits == 8) {
    uint32_t grey[256];
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i << 16 | i << 8 | i;
    SetPlanePalette(r->plane, 0, 256, grey);
  }
  jpeg_start_decompress(cinfo);
  // Each scanline must fit the row it is read into.
  const size_t line_bytes = static_cast<size_t>(cinfo->output_width) * cinfo->output_components;
  if (cinfo->output_width != width || line_bytes > (cmyk ? 4 * static_cast<size_t>(width)
                                                           : static_cast<size_t>(r->plane->stride)))
    ERREXIT(cinfo, JERR_BAD_STATE);
  JSAMPARRAY line = nullptr;
  if (cmyk)
    line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                       static_cast<JDIMENSION>(line_bytes), 1);
  while (cinfo->output_scanline < height) {
    const int32_t y = static_cast<int32_t>(cinfo->output_scanline);
    JSAMPROW row = r->plane->bits + static_cast<size_t>(height - 1 - y) * r->plane->stride;
    if (!cmyk) {
      jpeg_read_scanlines(cinfo, &row, 1);
      continue;
    }
    jpeg_read_scanlines(cinfo, line, 1);
    // Adobe files store inverted inks: red = C x K / 255 on the stored values, and so on.
    const JSAMPLE* in = line[0];
    for (JDIMENSION x = 0; x < width; ++x, in += 4, row += 3) {
      const uint32_t k = in[3];
      row[0] = static_cast<uint8_t>((in[2] * k + 127) / 255);
      row[1] = static_cast<uint8_t>((in[1] * k + 127) / 255);
      row[2] = static_cast<uint8_t>((in[0] * k + 127) / 255);
    }
  }
  jpeg_finish_decompress(cinfo);
}

bool RunJpegRead(JpegRead* r, ByteSource* source) {
  if (setjmp(r->errors.jump)) return false;
  DecodeJpeg(r, source);
  return true;
}

struct JpegWrite {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  FILE* file;
};

void EncodeJpeg(JpegWrite* w, const Plane* plane, const Rect& r, int32_t quality) {
  j_compress_ptr cinfo = &w->cinfo;
  jpeg_create_compress(cinfo);
  jpeg_stdio_dest(cinfo, w->file);
  cinfo->image_width = static_cast<JDIMENSION>(r.right - r.left);
  cinfo->image_height = static_cast<JDIMENSION>(r.bottom - r.top);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  JSAMPARRAY line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                cinfo->image_width * 3, 1);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    FillRgbRow(plane, r.left, y, r.right - r.left, line[0], false);
    jpeg_write_scanlines(cinfo, line, 1);
  }
  jpeg_finish_compress(cinfo);
}

bool RunJpegWrite(JpegWrite* w, const Plane* plane, const Rect& rect, int32_t quality) {
  if (setjmp(w->errors.jump)) return false;
  EncodeJpeg(w, plane, rect, quality);
  return true;
}
}  // namespace

Plane* ReadJpegPlane(ByteSource* source) {
  JpegRead r;
  std::memset(&r, 0, sizeof r);
  r.cinfo.err = &r.errors.pub;
  SetJpegErrors(&r.errors);
  if (!RunJpegRead(&r, source)) {
    DeletePlane(r.plane);
    r.plane = nullptr;
  }
  // Destroyed, never finished, after an error.
  jpeg_destroy_decompress(&r.cinfo);
  return r.plane;
}

int SaveJpegPlane(const char* path, const Plane* plane, const Rect* rect, int32_t quality) {
  Rect r;
  if (!path || !plane || !ClipSaveRect(plane, rect, &r)) return 0;
  JpegWrite w;
  std::memset(&w, 0, sizeof w);
  w.file = std::fopen(path, "wb");
  if (!w.file) return 0;
  w.cinfo.err = &w.errors.pub;
  SetJpegErrors(&w.errors);
  int result = RunJpegWrite(&w, plane, r, quality) ? 1 : 0;
  jpeg_destroy_compress(&w.cinfo);
  if (std::fclose(w.file) != 0) result = 0;
  return result;
}
