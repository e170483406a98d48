// 10^8 turns of an integer loop with adds, xor, a shift and a branch; the sum wraps at 32 bits.
#include "builtins.h"

int main()
{
	int i;
	int acc;
	int ms;

	setcount(0, 0);
	acc = 0;
	for (i = 0; i < 100000000; i++) {
		acc += i;
		if (i & 1) acc ^= i << 1;
	}
	ms = getcount(0);
	ini_seti("R", "ms", ms, ".\\result.ini");
	ini_seti("R", "result", acc, ".\\result.ini");
	exit();
	return 0;
}
