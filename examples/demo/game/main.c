// The demo game: a landscape painted pixel by pixel through ginfo, saved as a PNG file and
// loaded again as the backdrop; a turning pyramid rendered over it each second, Japanese
// text (anti-aliased and plain) over both, shown with update; sprites over the backdrop (a
// rolling ball, a larger one scaled and spinning, a translucent panel) moved 25 times a
// second, sp_draw restoring and redrawing only what changed, and a mouse click on the ball
// or the panel found through their hit areas; a counter thread beside the main script, the
// caption and a line of the screen counting down, the debug output (F8) collecting the
// lines, a chord streamed in a loop with a chime each second, and the end by exit.
#include "builtins.h"

struct Vec { float x; float y; float z; };
struct Light { float b; float g; float r; float range; char kind; };
struct Material { int color; void *texture; char mode; };
struct PlaneInfo { int width; int height; int bits; char *top; int step; int *palette; };
struct FontDesc { char face[32]; int height; int escapement; int flags; int weight; };
struct Cursor { int x; int y; int wheel; int bits; };

// Text colour words: an index of the palette in force (3:3:2), the background index
// in bits 8 to 15, and whether the box is filled with it.
#define WHITE 255
#define YELLOW 252
#define NAVY 2
#define OPAQUE 0x40000000

// The plane the landscape is painted into, and the plane it is shown from: the PNG file
// loaded again, or the painted plane when the file could not be made.
#define PAINTED 1
#define LOADED 2
int g_backdrop;

// The sprites' images, and the words of a sprite record the demo writes: kind, layer and
// flags in word 0 (flags in its top half), x and y, the pivot, the scale, the angle and
// the first word of the blend record (mode, sub, alpha, level).
#define BALL 4
#define PANEL 5
#define CHANGED 0x10000
#define X 4
#define Y 5
#define PIVOT_X 6
#define PIVOT_Y 7
#define SCALE_X 8
#define SCALE_Y 9
#define ANGLE 12
#define BLEND 17
int *g_ball;
int *g_bigBall;
int *g_panel;
int *g_ballArea;
int *g_panelArea;
int g_ballStep;
int g_panelAlpha;

int g_ticks;
int g_hills[640];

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

// An evening sky, a sun and two rows of hills on the painted plane (24 bits).
void paint()
{
	struct PlaneInfo info;
	char *row;
	char *p;
	int x, y, dx, dy, top, shade;

	ginfo(PAINTED, &info);
	for (x = 0; x < info.width; x++) {
		dx = x - 200;
		g_hills[x] = 330 + dx * dx / 900;
		if (g_hills[x] > 400) g_hills[x] = 400 - (x - 400) * (x - 400) / 1500;
	}
	row = info.top;
	for (y = 0; y < info.height; y++) {
		p = row;
		dy = y - 215;
		for (x = 0; x < info.width; x++) {
			top = g_hills[x];
			dx = x - 480;
			if (y >= top) {
				shade = 40 + (y - top) / 2;
				p[0] = 20;
				p[1] = 160 - shade / 2;
				p[2] = 30 + shade / 3;
			} else if (dx * dx + dy * dy < 3600) {
				p[0] = 60;
				p[1] = 220;
				p[2] = 255;
			} else {
				p[0] = 200 - y * 2 / 5;
				p[1] = 60 + y / 3;
				p[2] = 40 + y * 2 / 5;
			}
			p += 3;
		}
		row += info.step;
	}
}

// The pixels of the screen page that the pyramid and the sprites changed.
int pyramid_pixels()
{
	struct PlaneInfo screen;
	struct PlaneInfo back;
	int y, n;
	char *a;
	char *b;
	int x;
	ginfo(0, &screen);
	ginfo(g_backdrop, &back);
	n = 0;
	for (y = 0; y < screen.height; y++) {
		a = screen.top + y * screen.step;
		b = back.top + y * back.step;
		for (x = 0; x < screen.width * 3; x += 3)
			if (a[x] != b[x] || a[x + 1] != b[x + 1] || a[x + 2] != b[x + 2]) n++;
	}
	return n;
}

// A ball with a light and a dark half on black, which the key blend leaves out.
void paint_ball()
{
	struct PlaneInfo info;
	char *row;
	char *p;
	int x, y, dx, dy, d;
	ginfo(BALL, &info);
	row = info.top;
	for (y = 0; y < info.height; y++) {
		p = row;
		for (x = 0; x < info.width; x++) {
			dx = x * 2 - 31;
			dy = y * 2 - 31;
			d = dx * dx + dy * dy;
			p[0] = 0; p[1] = 0; p[2] = 0;
			if (d < 900) {
				p[0] = 40;
				p[1] = 120 + (x + y) * 2;
				p[2] = 250;
				if (dx + dy > 0) { p[0] = 200; p[1] = 80; p[2] = 30 + y * 3; }
			}
			p += 3;
		}
		row += info.step;
	}
}

// The sprites: the ball rolls on the hills, the big ball spins on the left and the panel
// floats right of the pyramid; the ball and the panel have hit areas of their own size.
void make_sprites()
{
	char key[12];
	char alpha[12];
	int i;
	galloc(BALL, 32, 32, 24);
	paint_ball();
	galloc(PANEL, 170, 40, 24);
	gclear(PANEL, 0, 0x203070);
	gtext(PANEL, 12, 10, WHITE, "クリックしてね");
	for (i = 0; i < 12; i++) { key[i] = 0; alpha[i] = 0; }
	key[0] = 1;  // the key blend, key colour black
	alpha[0] = 3;  // constant alpha
	g_panelAlpha = 128;
	alpha[2] = g_panelAlpha;
	sp_flag(0);  // sprites are redrawn when the demo marks them changed
	sp_setbg(g_backdrop);
	g_ball = sp_set(0, 2, 20, 366, BALL, 0, key);
	g_bigBall = sp_set(1, 2, 80, 200, BALL, 0, key);
	g_bigBall[PIVOT_X] = 16;
	g_bigBall[PIVOT_Y] = 16;
	g_bigBall[SCALE_X] = 0x20000;
	g_bigBall[SCALE_Y] = 0x20000;
	g_panel = sp_set(2, 2, 340, 280, PANEL, 0, alpha);
	g_ballArea = hit_set(0, 1, g_ball, 0, 1);
	g_panelArea = hit_set(1, 1, g_panel, 0, 2);
	g_ballStep = 8;
}

// One frame: a click on the ball turns it round, a click on the panel changes its
// opacity; the sprites move, and the changed part of the page is shown.
void frame(int t)
{
	struct Cursor cursor;
	int rect[4];
	int *hit;
	getpoint(&cursor);
	if (cursor.bits & 0x10000) {
		hit = hit_point(cursor.x, cursor.y, -1);
		if (hit == g_ballArea) {
			g_ballStep = -g_ballStep;
			log_out("ボールをクリックしました。");
		}
		if (hit == g_panelArea) {
			g_panelAlpha = 352 - g_panelAlpha;
			g_panel[BLEND] = 3 | g_panelAlpha << 16;
			g_panel[0] = g_panel[0] | CHANGED;
			log_out("パネルをクリックしました (不透明度 %d)。", g_panelAlpha);
		}
	}
	g_ball[X] = g_ball[X] + g_ballStep;
	if (g_ball[X] > 590 || g_ball[X] < 10) g_ballStep = -g_ballStep;
	g_ball[0] = g_ball[0] | CHANGED;
	g_bigBall[ANGLE] = t * 40;
	g_bigBall[Y] = 200 + (t % 50 - 25) * (t % 50 - 25) / 12 - 25;
	g_bigBall[0] = g_bigBall[0] | CHANGED;
	g_panel[X] = 340 + t % 100 * (100 - t % 100) / 40;
	g_panel[0] = g_panel[0] | CHANGED;
	sp_draw(-1, rect);
	if (rect[2] > rect[0]) update(rect);
}

int main()
{
	char text[256];
	int left, saved, loaded, t, i;
	void *pyramid;
	struct Vec eye;
	struct Vec angles;
	struct Vec pos;
	struct Vec turn;
	struct Light light;
	struct Material m;
	struct FontDesc font;

	thd_begin(count, 1, 0, 0);
	log_out("デモを開始しました。");
	galloc(PAINTED, 640, 480, 24);
	paint();
	saved = gsave("demo.png", PAINTED, 0);
	loaded = gload(LOADED, "demo.png");
	log_out("画像 demo.png を保存: %d、読み込み: %d (%d x %d)", saved, loaded, 640, 480);
	g_backdrop = PAINTED;
	if (loaded) g_backdrop = LOADED;
	// Slot 0: large anti-aliased bold text; slot 1: plain text.
	font_get(0, &font);
	strcpy(font.face, "IPAゴシック");
	font.height = 44;
	font.flags = 0x11;
	font_set(0, &font);
	font.height = 20;
	font.flags = 0;
	font_set(1, &font);

	snd_load(0, "se.wav");
	if (snd_loads(1, "bgm.ogg")) {
		snd_setvol(1, 70);
		snd_play(1, 1);
		if (snd_gettext(1, text)) log_out("音楽: %s", text);
	}
	// A small plane turned onto the page once (the loop paints the page over it).
	galloc(3, 64, 32, 24);
	log_out("画像を 45 度回して描画: %d", gblit(0, 0, 3, 0, 0, 256));
	log_out("画像を滑らかに 30 度回して描画: %d", gblita(0, 0, 3, 0, 0, 171));
	font_use(1);
	make_sprites();
	t = 0;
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
		// The whole page from the backdrop with every sprite, then the pyramid and the text.
		sp_redraw(-1);
		sp_draw(-1, 0);
		p3d_clear();
		p3d_view(&eye, &angles);
		p3d_env(0.2, 0.2, 0.2);
		p3d_light(&light, 0.6, 0.5, 0.0);
		turn.y = left * 0.5;
		p3d_setobj(pyramid, &pos, &turn);
		p3d_render();
		log_out("ピラミッドとスプライトを描きました (%d 画素)。", pyramid_pixels());
		font_use(0);
		gtext(0, 40, 40, WHITE, "ゲームランタイムのデモ");
		font_use(1);
		gtext(0, 42, 100, YELLOW, "平面に描いた絵と文字を Direct3D で表示しています。");
		gtextf(0, 44, 432, OPAQUE | NAVY << 8 | WHITE, " あと %d 秒で終わります ", left);
		update(0);
		sprintf(text, "デモ - あと %d 秒 (カウンタ %d)", left, g_ticks);
		caption(text);
		log_out("%s", text);
		for (i = 0; i < 25; i++) {
			frame(t);
			t++;
			sleep(40);
		}
	}
	p3d_uninit();
	log_out("終わります。");
	exit();
	return 0;
}
