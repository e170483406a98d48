// The libraries the runtime links are there and answer: the image, sound and
// regular-expression libraries, and zlib behind libpng.
#include <cstdio>

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <oniguruma.h>
#include <png.h>
#include <vorbis/codec.h>
#include <zlib.h>

TEST(Libraries, LinkAndReportTheirVersions) {
  EXPECT_GE(png_access_version_number(), 10600u);
  EXPECT_STRNE(zlibVersion(), "");
  EXPECT_STRNE(vorbis_version_string(), "");
  EXPECT_STRNE(onig_version(), "");
  jpeg_error_mgr errors;
  EXPECT_EQ(jpeg_std_error(&errors), &errors);
}
