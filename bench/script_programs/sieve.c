// The sieve of Eratosthenes to 10^7 in one byte per number: the count of primes below it.
#include "builtins.h"

int main()
{
	char *mark;
	int n;
	int i;
	int j;
	int count;
	int ms;

	n = 10000000;
	setcount(0, 0);
	mark = malloc(n);
	memset(mark, 0, n);
	count = 0;
	for (i = 2; i < n; i++) {
		if (mark[i]) continue;
		count++;
		for (j = i + i; j < n; j += i) mark[j] = 1;
	}
	free(mark);
	ms = getcount(0);
	ini_seti("R", "ms", ms, ".\\result.ini");
	ini_seti("R", "result", count, ".\\result.ini");
	exit();
	return 0;
}
