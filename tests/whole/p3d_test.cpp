// game.exe rendering a 3D scene through the p3d_ builtins into a plane, whose dump at
// graphics stop must equal the same scene rendered here by calling the renderer directly:
// the whole path of handles, records, float arguments, model files and textures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/blend/tables.h"
#include "graphics/planes/plane.h"
#include "graphics/planes/plane_table.h"
#include "p3d/p3d.h"
#include "tests/support/game_runner.h"
#include "tests/support/plane_dump_reader.h"

namespace {

// Low byte first, so 12 is stored as 0C 00. Bits above the sixteenth fall away in the casts, so v
// has to stay below 65536.
void U16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void F32(std::string& out, float f) {
  char b[4];
  std::memcpy(b, &f, 4);
  out.append(b, 4);
}

// A cube of edge 2 about its origin: two faces per side, wound so that they face outward,
// side k with material id k, texture coordinates running to 1.5.
std::string CubeFile() {
  const float corner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                              {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  // A row walks round one side, and its index is the material id: row 0 is z = -1, row 1 z = 1,
  // rows 2 and 3 x = -1 and 1, rows 4 and 5 y = -1 and 1. Reversing a row would turn that side's
  // faces inward.
  const int side[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                          {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}};
  std::string out;
  // The counts come first: 8 corners, 12 faces. With the float after them the head is 8 bytes; the
  // corners take 8 * 12 and the faces 12 * 31 (three indices, six floats, one id), 476 bytes in
  // all.
  U16(out, 8);
  U16(out, 12);
  F32(out, 1.75f);
  for (const auto& c : corner) {
    for (float f : c) F32(out, f);
  }
  // One row per triangle of the split below. The first and third corners of a side lie in both
  // triangles and get (0, 0) and (1.5, 1.5) in each, so the texture runs on across the diagonal.
  const float uv[2][6] = {{0, 0, 1.5f, 0, 1.5f, 1.5f}, {0, 0, 1.5f, 1.5f, 0, 1.5f}};
  for (int s = 0; s < 6; ++s) {
    const int tris[2][3] = {{side[s][0], side[s][1], side[s][2]}, {side[s][0], side[s][2], side[s][3]}};
    for (int t = 0; t < 2; ++t) {
      for (int v : tris[t]) U16(out, static_cast<uint32_t>(v));
      for (float f : uv[t]) F32(out, f);
      out += static_cast<char>(s);
    }
  }
  return out;
}

// ReferenceRender repeats this scene step for step, so a change here needs the same change there.
// The float values are all exact in binary (0.375, 2.5), so the script's compiler and the C++ one
// have nothing to round differently. The textures are filled before p3d_tex gets them, and target
// is reported because the test finds the dump by its slot number.
const char kScript[] = R"(#include "builtins.h"
struct Vec { float x; float y; float z; };
struct Light { float b; float g; float r; float range; char kind; };
struct Material { int color; void *texture; char mode; };
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };
int report(char *key, int value) { return ini_seti("R", key, value, ".\\result.ini"); }
void fill(int plane, int bytes)
{
	struct PlaneInfo info;
	char *row;
	char *p;
	int x, y;
	ginfo(plane, &info);
	row = info.top;
	for (y = 0; y < info.height; y++) {
		p = row;
		for (x = 0; x < info.width; x++) {
			p[0] = x * 32;
			p[1] = y * 32;
			p[2] = (x ^ y) * 16;
			if (bytes == 4) p[3] = x * 60 + 15;
			p += bytes;
		}
		row += info.step;
	}
}
int material(void *model, int id, int color, void *texture, int mode)
{
	struct Material m;
	m.color = color;
	m.texture = texture;
	m.mode = mode;
	return p3d_material(model, id, &m);
}
int main()
{
	struct Vec eye;
	struct Vec angles;
	struct Vec pos;
	struct Vec turn;
	struct Light light;
	int target, tex24, tex32;
	void *cube;
	target = 0;
	galloc(&target, 64, 48, 32);
	tex24 = 0;
	galloc(&tex24, 8, 8, 24);
	tex32 = 0;
	galloc(&tex32, 4, 4, 32);
	report("target", target);
	fill(tex24, 3);
	fill(tex32, 4);
	report("init", p3d_init(target, 48.0, 1.0, 100.0));
	cube = p3d_load("cube.bin");
	report("loaded", cube != 0);
	material(cube, 0, 0x8040C0, 0, 0);
	material(cube, 1, 0x20A0F0, 0, 1);
	material(cube, 2, 0xF0F0F0, 0, 2);
	material(cube, 3, 0x000000, p3d_tex(tex24), 6);
	material(cube, 4, 0x101010, p3d_tex(tex32), 7);
	report("material", material(cube, 5, 0x000000, p3d_tex(tex24), 9));
	p3d_clear();
	eye.x = 0.0;
	eye.y = 0.5;
	eye.z = -1.0;
	angles.x = 0.125;
	angles.y = 0.0;
	angles.z = 0.0;
	p3d_view(&eye, &angles);
	p3d_env(0.25, 0.375, 0.5);
	light.b = 0.75;
	light.g = 0.5;
	light.r = 0.25;
	light.range = 0.0;
	light.kind = 0;
	p3d_light(&light, 0.5, 0.25, 0.0);
	light.b = 1.0;
	light.g = 1.0;
	light.r = 1.0;
	light.range = 20.0;
	light.kind = 1;
	p3d_light(&light, 2.0, 3.0, 2.0);
	pos.x = -1.5;
	pos.y = 0.0;
	pos.z = 6.0;
	turn.x = 0.5;
	turn.y = 0.75;
	turn.z = 0.25;
	p3d_setobj(cube, &pos, &turn);
	pos.x = 1.5;
	turn.x = -0.5;
	turn.y = 2.5;
	turn.z = 1.0;
	p3d_setobj(cube, &pos, &turn);
	report("render", p3d_render());
	exit();
}
)";

// The script's fill of a texture.
void FillTexture(Plane* plane) {
  const int bytes = plane->header->biBitCount / 8;
  for (int y = 0; y < plane->header->biHeight; ++y) {
    // Rows are stored bottom up: in an 8-high texture, y = 0 is stored row 7. The script reaches
    // the same row through info.top and info.step.
    uint8_t* p = plane->bits + (plane->header->biHeight - 1 - y) * plane->stride;
    for (int x = 0; x < plane->header->biWidth; ++x, p += bytes) {
      p[0] = static_cast<uint8_t>(x * 32);
      p[1] = static_cast<uint8_t>(y * 32);
      p[2] = static_cast<uint8_t>((x ^ y) * 16);
      if (bytes == 4) p[3] = static_cast<uint8_t>(x * 60 + 15);
    }
  }
}

// The script's scene, by direct calls; the target's rows from the top down.
std::vector<uint8_t> ReferenceRender(const std::string& cube_file) {
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // function has to return one.
  EXPECT_EQ(InitTables(), 1);
  Plane* target = CreateDibPlane(64, 48, 32);
  Plane* tex24 = CreateDibPlane(8, 8, 24);
  Plane* tex32 = CreateDibPlane(4, 4, 32);
  ReplaceSlotPlane(1, target);
  ReplaceSlotPlane(2, tex24);
  ReplaceSlotPlane(3, tex32);
  FillTexture(tex24);
  FillTexture(tex32);
  Init3D(target, 48.0f, 1.0f, 100.0f);
  P3dModel* cube = LoadModelFromBytes(reinterpret_cast<const uint8_t*>(cube_file.data()),
                                      cube_file.size());
  EXPECT_NE(cube, nullptr);
  // The index is the cube side. Colours, textures and modes follow the script's material() calls;
  // sides 3 and 5 share tex24.
  const P3dMaterial materials[6] = {{0x8040C0, nullptr, 0},  {0x20A0F0, nullptr, 1},
                                    {0xF0F0F0, nullptr, 2},  {0x000000, tex24, 6},
                                    {0x101010, tex32, 7},    {0x000000, tex24, 9}};
  for (int id = 0; id < 6; ++id) SetMaterial(cube, id, &materials[id]);
  ClearScene();
  const Vec3 eye = {0.0f, 0.5f, -1.0f}, angles = {0.125f, 0.0f, 0.0f};
  SetSceneView(&eye, &angles);
  SetAmbientLight(0.25f, 0.375f, 0.5f);
  P3dLightParams light = {{0.75f, 0.5f, 0.25f}, 0.0f, 0};
  AddLight(&light, 0.5f, 0.25f, 0.0f);
  light = {{1.0f, 1.0f, 1.0f}, 20.0f, 1};
  AddLight(&light, 2.0f, 3.0f, 2.0f);
  Vec3 position = {-1.5f, 0.0f, 6.0f}, turn = {0.5f, 0.75f, 0.25f};
  AddModelToScene(cube, &position, &turn);
  position.x = 1.5f;
  turn = {-0.5f, 2.5f, 1.0f};
  AddModelToScene(cube, &position, &turn);
  RenderScene();
  // Copied out before the shutdown and the emptying of the slots below. A row adds just its 256
  // pixel bytes, so pixel (x, y) starts at (y * 64 + x) * 4.
  std::vector<uint8_t> rows;
  for (int y = 0; y < 48; ++y) {
    const uint8_t* row = target->bits + (47 - y) * target->stride;
    rows.insert(rows.end(), row, row + 64 * 4);
  }
  Shutdown3D();
  for (uint32_t n = 1; n <= 3; ++n) ReplaceSlotPlane(n, nullptr);
  FreeTables();
  return rows;
}

TEST(P3d, AScriptsSceneEqualsTheSameSceneRenderedDirectly) {
  GameFolder folder("P3d.Scene");
  folder.Write("configure.cfg",
               TestSettings("FileSystem=3\r\n", "[Screen]\r\nWidth=40\r\nHeight=30\r\nDepth=24\r\n"));
  folder.Write("game\\builtins.h", ReadWholeFile(HostPath(GAME_SCRIPT_HEADER)));
  folder.Write("game\\main.c", kScript);
  const std::string cube = CubeFile();
  folder.Write("cube.bin", cube);
  // The game inherits this variable when it starts. It is cleared before the ASSERT on started,
  // which could otherwise leave the test with the variable still set for later ones.
  SetEnvironmentVariableA("GAME_PLANE_DUMP", "1023");
  GameProcess game;
  const bool started = game.Start(folder);
  SetEnvironmentVariableA("GAME_PLANE_DUMP", nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(game.WaitForExit(), 0);
  // The dump variable and the dump's file name both use slot 1023, so the script's first galloc
  // has to land there.
  EXPECT_EQ(Result(folder, "target"), 1023);
  EXPECT_EQ(Result(folder, "init"), 1);
  EXPECT_EQ(Result(folder, "loaded"), 1);
  EXPECT_EQ(Result(folder, "material"), 1);
  EXPECT_EQ(Result(folder, "render"), 1);

  PlaneDump dump;
  ASSERT_TRUE(ReadPlaneDump(folder.File("plane_1023.dump"), &dump));
  ASSERT_EQ(dump.width, 64);
  ASSERT_EQ(dump.height, 48);
  ASSERT_EQ(dump.bitCount, 32);
  const std::vector<uint8_t> expected = ReferenceRender(cube);
  ASSERT_EQ(dump.rows.size(), expected.size());
  int drawn = 0;
  // Counts the pixels whose fourth byte is not zero. Without this check, two empty images would
  // pass as equal.
  for (size_t i = 0; i < expected.size(); i += 4) drawn += expected[i + 3] != 0;
  EXPECT_GT(drawn, 300);  // both cubes are on the target
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint32_t want;
      std::memcpy(&want, &expected[(y * 64 + x) * 4], 4);
      ASSERT_EQ(dump.Pixel(x, y), want) << x << "," << y;
    }
  }
}

}  // namespace
