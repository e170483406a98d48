// Seeds of the renderer's fuzz target, written into <folder>/p3d_model_fuzz/: small model
// files (a tetrahedron, a quad with texture coordinates past one repeat) each followed by
// bytes from which the target takes its view, lights and materials.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Bytes {
  std::vector<uint8_t> b;
  // Low byte first, and only the low 16 bits are kept: 0x1234 goes out as 34 12.
  void U16(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  void F32(float f) {
    uint8_t x[4];
    std::memcpy(x, &f, 4);
    b.insert(b.end(), x, x + 4);
  }
};

// Two counts and the radius take 8 bytes, then each vertex takes 12 and each triangle 31, so the
// tetrahedron is 8 + 4 * 12 + 4 * 31 = 180 bytes. Both list lengths must be multiples of three.
Bytes Model(const std::vector<float>& xyz, const std::vector<int>& corners, float radius,
            float uv_scale) {
  Bytes m;
  m.U16(static_cast<uint32_t>(xyz.size() / 3));
  m.U16(static_cast<uint32_t>(corners.size() / 3));
  m.F32(radius);
  for (float f : xyz) m.F32(f);
  for (size_t i = 0; i < corners.size(); i += 3) {
    for (int k = 0; k < 3; ++k) m.U16(static_cast<uint32_t>(corners[i + k]));
    // In the first triangle the factors are 0, 0.5, 1, 0.25, 0.75 and 0, so a scale of -3 spreads
    // the coordinates from 0 down to -3.
    for (int k = 0; k < 6; ++k) m.F32(uv_scale * static_cast<float>((k * 7 + i) % 5) / 4.0f);
    // The ids cycle through 0 to 3, the same range that the target passes to SetMaterial.
    m.b.push_back(static_cast<uint8_t>(i / 3 % 4));
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string folder = std::string(argv[1]) + "/p3d_model_fuzz";
  mkdir(argv[1], 0755);
  mkdir(folder.c_str(), 0755);
  const Bytes models[] = {
      Model({0, 1, 0, -1, -1, -1, 1, -1, -1, 0, -1, 1}, {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2}, 1.8f, 1),
      Model({-2, -2, 0, -2, 2, 0, 2, 2, 0, 2, -2, 0}, {0, 1, 2, 0, 2, 3}, 3, -3),
  };
  // The fixed seed makes every run write the same bytes.
  std::mt19937 random(27);
  int n = 0;
  for (const Bytes& model : models) {
    for (int tail = 0; tail < 12; ++tail) {
      std::vector<uint8_t> seed = model.b;
      for (int i = 0; i < 600; ++i) seed.push_back(static_cast<uint8_t>(random()));
      std::ofstream out(folder + "/seed" + std::to_string(n++), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
  }
  return 0;
}
