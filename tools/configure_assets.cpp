// Draws the pictures of the settings tool and writes them as the files that its resource
// script takes: the program icon, the hand cursor of the link label and the bitmap of the
// sample text. It runs under Wine with the IPA fonts (or on Windows with them installed):
//   wine build/bin/configure_assets.exe configure/res
// and its output is committed, so that a build needs neither Wine nor the fonts.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
const char kFace[] = "IPAゴシック";

// A 24-bit picture drawn with GDI, rows bottom-up as in bitmap files.
struct Canvas {
  int width, height, stride;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  uint8_t* bits;

  Canvas(int w, int h) : width(w), height(h), stride((w * 3 + 3) & ~3) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* data = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &data, nullptr, 0);
    bits = static_cast<uint8_t*>(data);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // The pixel at (x, y) from the top left, as 0x00RRGGBB.
  uint32_t Pixel(int x, int y) const {
    GdiFlush();
    const uint8_t* p = bits + (height - 1 - y) * stride + x * 3;
    return p[2] << 16 | p[1] << 8 | p[0];
  }
  void Fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  // Antialiased text of the face at a pixel height, centred in the rectangle.
  void Text(const char* text, int pixel_height, int weight, COLORREF colour, RECT box) {
    HFONT font = CreateFontA(-pixel_height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             FIXED_PITCH | FF_MODERN, kFace);
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old_font);
    DeleteObject(font);
  }
};

void Put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::string InfoHeader(int width, int height, int bits, uint32_t image_size) {
  std::string h;
  Put32(h, 40);
  Put32(h, width);
  Put32(h, height);
  Put16(h, 1);
  Put16(h, bits);
  Put32(h, 0);  // BI_RGB
  Put32(h, image_size);
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  return h;
}

// Rows of a 24-bit picture, bottom-up, padded to 4 bytes.
std::string Rows24(const Canvas& c) {
  std::string rows;
  for (int y = c.height - 1; y >= 0; --y) {
    for (int x = 0; x < c.width; ++x) {
      const uint32_t p = c.Pixel(x, y);
      rows += static_cast<char>(p & 0xFF);
      rows += static_cast<char>((p >> 8) & 0xFF);
      rows += static_cast<char>((p >> 16) & 0xFF);
    }
    rows.append((4 - c.width * 3 % 4) % 4, '\0');
  }
  return rows;
}

// Rows of a 1-bit mask, bottom-up, padded to 4 bytes; set(x, y) gives a set bit.
template <typename Set>
std::string Rows1(int width, int height, Set set) {
  const int stride = (width + 31) / 32 * 4;
  std::string rows;
  for (int y = height - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x)
      if (set(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    rows += row;
  }
  return rows;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The sample text, white with grey antialiased edges on black, 144 x 24.
std::string SampleBitmap() {
  Canvas c(144, 24);
  c.Fill(RGB(0, 0, 0));
  c.Text("＠１Ａあア安", 22, FW_NORMAL, RGB(255, 255, 255), RECT{0, 0, 144, 24});
  const std::string rows = Rows24(c);
  std::string file = "BM";
  Put32(file, 14 + 40 + rows.size());
  Put32(file, 0);
  Put32(file, 14 + 40);
  return file + InfoHeader(144, 24, 24, rows.size()) + rows;
}

// The program icon: the character for settings in white on a blue rounded square, with
// transparent corners. One image of an icon file: the colour rows, then the mask rows.
std::string IconImage(int size) {
  const uint32_t kOutside = 0xFF00FF;
  Canvas c(size, size);
  c.Fill(RGB(255, 0, 255));
  HBRUSH blue = CreateSolidBrush(RGB(32, 72, 160));
  HPEN edge = CreatePen(PS_SOLID, 1, RGB(16, 40, 96));
  HGDIOBJ old_brush = SelectObject(c.dc, blue), old_pen = SelectObject(c.dc, edge);
  RoundRect(c.dc, 0, 0, size, size, size / 3, size / 3);
  SelectObject(c.dc, old_brush);
  SelectObject(c.dc, old_pen);
  DeleteObject(blue);
  DeleteObject(edge);
  c.Text("設", size * 3 / 4, FW_BOLD, RGB(255, 255, 255), RECT{0, 0, size, size});
  std::vector<bool> outside(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) outside[y * size + x] = c.Pixel(x, y) == kOutside;
  // Transparent pixels are black in the colour rows and set in the mask.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (outside[y * size + x]) SetPixelV(c.dc, x, y, RGB(0, 0, 0));
  const std::string colour = Rows24(c);
  const std::string mask = Rows1(size, size, [&](int x, int y) { return outside[y * size + x]; });
  return InfoHeader(size, size * 2, 24, colour.size() + mask.size()) + colour + mask;
}

// An icon or cursor file of images; a cursor's entries hold its hot spot where an icon's
// hold planes and bits.
struct DirectoryEntry {
  int width, height, colours, field1, field2;
  std::string image;
};
std::string IconFile(int type, const std::vector<DirectoryEntry>& entries) {
  std::string file;
  Put16(file, 0);
  Put16(file, type);
  Put16(file, static_cast<int>(entries.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
  for (const DirectoryEntry& e : entries) {
    file += static_cast<char>(e.width);
    file += static_cast<char>(e.height);
    file += static_cast<char>(e.colours);
    file += '\0';
    Put16(file, e.field1);
    Put16(file, e.field2);
    Put32(file, static_cast<uint32_t>(e.image.size()));
    Put32(file, offset);
    offset += static_cast<uint32_t>(e.image.size());
  }
  for (const DirectoryEntry& e : entries) file += e.image;
  return file;
}

// The hand of the link label, pointing up; its hot spot is the tip of the finger.
// '#' black, '.' white, ' ' transparent.
const char* const kHand[] = {
    "     ##",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..###",
    "    #..#..###",
    "    #..#..#..###",
    "    #..#..#..#..#",
    " ## #..#..#..#..#",
    "#..##..#..#..#..#",
    "#...#...........#",
    " #..............#",
    "  #.............#",
    "  #.............#",
    "   #...........#",
    "   #...........#",
    "    #.........#",
    "    #.........#",
    "    ###########",
};
const int kHotX = 5, kHotY = 0;

char HandAt(int x, int y) {
  if (y >= static_cast<int>(sizeof kHand / sizeof kHand[0])) return ' ';
  const std::string row = kHand[y];
  return x < static_cast<int>(row.size()) ? row[x] : ' ';
}

// A 32 x 32 two-colour cursor: a black and white palette, the colour bits (1 white), then
// the mask bits (1 transparent).
std::string HandCursor() {
  const int size = 32;
  const std::string colour = Rows1(size, size, [](int x, int y) { return HandAt(x, y) == '.'; });
  const std::string mask = Rows1(size, size, [](int x, int y) { return HandAt(x, y) == ' '; });
  std::string image = InfoHeader(size, size * 2, 1, colour.size() + mask.size());
  Put32(image, 0x000000);
  Put32(image, 0xFFFFFF);
  return IconFile(2, {{size, size, 2, kHotX, kHotY, image + colour + mask}});
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: configure_assets OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string icon = IconFile(1, {{32, 32, 0, 1, 24, IconImage(32)}, {16, 16, 0, 1, 24, IconImage(16)}});
  const bool ok = WriteFile(folder + "\\sample.bmp", SampleBitmap()) &&
                  WriteFile(folder + "\\configure.ico", icon) &&
                  WriteFile(folder + "\\hand.cur", HandCursor());
  if (!ok) std::fprintf(stderr, "configure_assets: cannot write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
