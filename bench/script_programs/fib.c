// Recursive fib(30): calls, frames and returns.
#include "builtins.h"

int fib(int n)
{
	if (n < 2) return n;
	// The calls number 2 * fib(n + 1) - 1, so fib(30) = 832040 takes 2692537 of them.
	return fib(n - 1) + fib(n - 2);
}

int main()
{
	int result;
	int ms;

	setcount(0, 0);
	result = fib(30);
	ms = getcount(0);
	ini_seti("R", "ms", ms, ".\\result.ini");
	ini_seti("R", "result", result, ".\\result.ini");
	exit();
	return 0;
}
