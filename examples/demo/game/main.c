// The demo game: a counter thread beside the main script, the caption counting down, the
// debug output (F8) collecting the lines, and the end by exit.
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
	for (left = 5; left > 0; left--) {
		sprintf(text, "デモ - あと %d 秒 (カウンタ %d)", left, g_ticks);
		caption(text);
		log_out("%s", text);
		sleep(1000);
	}
	log_out("終わります。");
	exit();
	return 0;
}
