// The demo game: a counter thread beside the main script, the caption counting down, the
// debug output (F8) collecting the lines, a chord streamed in a loop with a chime each
// second, an image saved and loaded again, a turning pyramid rendered into the screen
// page each second, and the end by exit.
#include "builtins.h"

struct Vec { float x; float y; float z; };
struct Light { float b; float g; float r; float range; char kind; };
struct Material { int color; void *texture; char mode; };
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };

int g_ticks;

void count(int step)
{
	while (1) {
		g_ticks = g_ticks + step;
		sleep(100);
	}
}

// A model file of a pyramid: 5 vertices, 6 faces, the base with material 1.
int put16(char *p, int v) { p[0] = v; p[1] = v >> 8; return 2; }
int putf(char *p, float f) { *(float *)p = f; return 4; }
int write_pyramid(char *path)
{
	char bytes[256];
	int faces[18];
	float xyz[15];
	int i, k, n;
	void *file;
	xyz[0] = 0.0; xyz[1] = 1.0; xyz[2] = 0.0;
	xyz[3] = -1.0; xyz[4] = -1.0; xyz[5] = -1.0;
	xyz[6] = 1.0; xyz[7] = -1.0; xyz[8] = -1.0;
	xyz[9] = 1.0; xyz[10] = -1.0; xyz[11] = 1.0;
	xyz[12] = -1.0; xyz[13] = -1.0; xyz[14] = 1.0;
	faces[0] = 0; faces[1] = 2; faces[2] = 1;
	faces[3] = 0; faces[4] = 3; faces[5] = 2;
	faces[6] = 0; faces[7] = 4; faces[8] = 3;
	faces[9] = 0; faces[10] = 1; faces[11] = 4;
	faces[12] = 1; faces[13] = 2; faces[14] = 3;
	faces[15] = 1; faces[16] = 3; faces[17] = 4;
	n = put16(bytes, 5);
	n += put16(bytes + n, 6);
	n += putf(bytes + n, 1.5);
	for (i = 0; i < 15; i++) n += putf(bytes + n, xyz[i]);
	for (i = 0; i < 6; i++) {
		for (k = 0; k < 3; k++) n += put16(bytes + n, faces[i * 3 + k]);
		for (k = 0; k < 6; k++) n += putf(bytes + n, 0.0);
		bytes[n] = i >= 4;
		n++;
	}
	file = fopen(path, "wb");
	if (file == 0) return 0;
	fwrite(bytes, 1, n, file);
	fclose(file);
	return 1;
}

// The pixels of the screen page that are not black.
int lit_pixels()
{
	struct PlaneInfo info;
	char *row;
	int x, y, k, n, bytes, lit;
	ginfo(0, &info);
	bytes = info.bits / 8;
	n = 0;
	row = info.top;
	for (y = 0; y < info.height; y++) {
		for (x = 0; x < info.width; x++) {
			lit = 0;
			for (k = 0; k < bytes; k++) if (row[x * bytes + k] != 0) lit = 1;
			n += lit;
		}
		row += info.step;
	}
	return n;
}

int main()
{
	char text[256];
	int left, saved, loaded;
	void *pyramid;
	struct Vec eye;
	struct Vec angles;
	struct Vec pos;
	struct Vec turn;
	struct Light light;
	struct Material m;

	thd_begin(count, 1, 0, 0);
	log_out("デモを開始しました。");
	snd_load(0, "se.wav");
	if (snd_loads(1, "bgm.ogg")) {
		snd_setvol(1, 70);
		snd_play(1, 1);
		if (snd_gettext(1, text)) log_out("音楽: %s", text);
	}
	galloc(1, 64, 32, 24);
	saved = gsave("demo.png", 1, 0);
	loaded = gload(2, "demo.png");
	log_out("画像 demo.png を保存: %d、読み込み: %d (%d x %d)", saved, loaded, 64, 32);
	log_out("画像を 45 度回して描画: %d", gblit(0, 0, 2, 0, 0, 256));
	p3d_init(0, 400.0, 1.0, 100.0);
	pyramid = 0;
	if (write_pyramid("pyramid.bin")) pyramid = p3d_load("pyramid.bin");
	m.texture = 0;
	m.color = 0x40A0E0;
	m.mode = 1;
	p3d_material(pyramid, 0, &m);
	m.color = 0xE06020;
	m.mode = 0;
	p3d_material(pyramid, 1, &m);
	eye.x = 0.0; eye.y = 0.0; eye.z = -6.0;
	angles.x = 0.0; angles.y = 0.0; angles.z = 0.0;
	pos.x = 0.0; pos.y = 0.0; pos.z = 0.0;
	turn.x = 0.4; turn.y = 0.0; turn.z = 0.0;
	light.b = 0.8; light.g = 0.8; light.r = 0.8; light.range = 0.0; light.kind = 0;
	for (left = 5; left > 0; left--) {
		snd_play(0, 0);
		p3d_clear();
		p3d_view(&eye, &angles);
		p3d_env(0.2, 0.2, 0.2);
		p3d_light(&light, 0.6, 0.5, 0.0);
		turn.y = left * 0.5;
		p3d_setobj(pyramid, &pos, &turn);
		p3d_render();
		sprintf(text, "デモ - あと %d 秒 (カウンタ %d)", left, g_ticks);
		caption(text);
		log_out("%s", text);
		log_out("ピラミッドを描きました (%d 画素)。", lit_pixels());
		sleep(1000);
	}
	p3d_uninit();
	log_out("終わります。");
	exit();
	return 0;
}
