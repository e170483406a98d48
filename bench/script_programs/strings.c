// 10^6 turns over short strings: copy, append one of eight words, measure, compare.
// The result is the sum of the lengths plus 1000 for each match.
#include "builtins.h"

char *words[8] = { "", "a", "de", "def", "wxyz", "hello", "abcdef", "x" };

int main()
{
	char buf[64];
	int k;
	int total;
	int hits;
	int ms;

	setcount(0, 0);
	total = 0;
	hits = 0;
	for (k = 0; k < 1000000; k++) {
		strcpy(buf, "abc");
		strcat(buf, words[k & 7]);
		total += strlen(buf);
		if (strcmp(buf, "abcdef") == 0) hits++;
	}
	ms = getcount(0);
	ini_seti("R", "ms", ms, ".\\result.ini");
	ini_seti("R", "result", total + 1000 * hits, ".\\result.ini");
	exit();
	return 0;
}
