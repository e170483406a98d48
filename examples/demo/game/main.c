// The demo game: a counter thread beside the main script, the caption counting down, the
// debug output (F8) collecting the lines, a chord streamed in a loop with a chime each
// second, and the end by exit.
#include "builtins.h"

int g_ticks;

void count(int step)
{
	while (1) {
		g_ticks = g_ticks + step;
		sleep(100);
	}
}

int main()
{
	char text[256];
	int left;

	thd_begin(count, 1, 0, 0);
	log_out("デモを開始しました。");
	snd_load(0, "se.wav");
	if (snd_loads(1, "bgm.ogg")) {
		snd_setvol(1, 70);
		snd_play(1, 1);
		if (snd_gettext(1, text)) log_out("音楽: %s", text);
	}
	for (left = 5; left > 0; left--) {
		snd_play(0, 0);
		sprintf(text, "デモ - あと %d 秒 (カウンタ %d)", left, g_ticks);
		caption(text);
		log_out("%s", text);
		sleep(1000);
	}
	log_out("終わります。");
	exit();
	return 0;
}
