// Statements: loops, switch, goto and calls. check(line, expected, actual) is builtin 0.
#trap
int check(int line, int expected, int actual);

int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }

int classify(int x)
{
    int r;
    r = 0;
    switch (x) {
    case 1:
    case 2:
        r = 12;
        break;
    case 3:
        r = 3;
    default:
        r = r + 100;
    }
    return r;
}

int count(a, b) char *b;
{
    int n;
    for (n = 0; b[n]; n++)
        ;
    return n + a;
}

main()
{
    int i;
    int s;
    s = 0;
    for (i = 0; i < 10; i++) {
        if (i == 5) continue;
        if (i == 8) break;
        s += i;
    }
    check(1, 23, s);
    i = 0;
    do i++; while (i < 5);
    check(2, 5, i);
    i = 0;
again:
    if (++i < 4) goto again;
    check(3, 4, i);
    check(4, 12, classify(2));
    check(5, 103, classify(3));
    check(6, 100, classify(9));
    check(7, 55, fib(10));
    check(8, 5, count(2, "abc"));
    i = 0;
    while (i < 100 && i * i < 50) i++;
    check(9, 8, i);
    return 0;
}
