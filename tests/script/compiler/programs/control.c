// Statements: loops, switch, goto and calls. check(line, expected, actual) is builtin 0.
#trap
int check(int line, int expected, int actual);

int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }

int classify(int x)
{
    int r;
    r = 0;
    // Case 3 has no break and falls into default: 3 + 100 = 103.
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

// Old-style parameters: a has no declaration and is an int.
int count(a, b) char *b;
{
    int n;
    for (n = 0; b[n]; n++)
        ;
    return n + a;
}

// The copy loop whose case labels lie inside the do-while of the switch body.
void copy(char *to, char *from, int count)
{
    int n;
    // Rounds up, as the first pass may be partial: for 9, n is 2, the switch enters at case 1 for
    // one byte, and the second pass copies 8. The count must be at least 1, since 0 would enter at
    // case 0 and copy 8.
    n = (count + 7) / 8;
    switch (count % 8) {
    case 0: do { *to++ = *from++;
    case 7:      *to++ = *from++;
    case 6:      *to++ = *from++;
    case 5:      *to++ = *from++;
    case 4:      *to++ = *from++;
    case 3:      *to++ = *from++;
    case 2:      *to++ = *from++;
    case 1:      *to++ = *from++;
            } while (--n > 0);
    }
}

// The bytes that copy got wrong: the first count bytes copied, the rest untouched.
int copy_faults(int count)
{
    char from[24];
    char to[24];
    int i;
    int faults;
    for (i = 0; i < 24; i++) {
        // Source bytes are never 0, so a byte that was not copied shows.
        from[i] = i + 1;
        to[i] = 0;
    }
    copy(to, from, count);
    faults = 0;
    for (i = 0; i < 24; i++)
        if (to[i] != (i < count ? i + 1 : 0)) faults++;
    return faults;
}

int case_in_if(int x, int flag)
{
    int r;
    r = 0;
    // The flag counts only when entering at case 1. Cases 2 and 3 jump straight into a branch,
    // giving 10 + 1 and 20 + 1 whatever the flag is.
    switch (x) {
    case 1:
        if (flag) {
    case 2:
            r += 10;
        } else {
    case 3:
            r += 20;
        }
        r += 1;
        break;
    default:
        r = 99;
    }
    return r;
}

int case_in_block(int x)
{
    int r;
    r = 0;
    switch (x) {
    // Case 2 enters the block behind the assignments, so r is 100 there and 105 from case 1.
    case 1: {
        int t;
        t = 5;
        r = t;
    case 2:
        r += 100;
    }
        break;
    case 3:
        r = 3;
    }
    return r;
}

int default_in_loop(int x)
{
    int n;
    int m;
    n = 0;
    m = 0;
    // Default enters the loop body past the test and n++: m is 1 with n still 0, then three full
    // passes make m 4 and n 3, hence 43.
    switch (x) {
    case 1:
        while (n < 3) {
            n++;
    default:
            m++;
        }
    }
    return m * 10 + n;
}

main()
{
    int i;
    int s;
    s = 0;
    // Adds 0 to 4, 6 and 7, which is 23.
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
    for (i = 1; i < 24; i++)
        check(100 + i, 0, copy_faults(i));
    check(10, 11, case_in_if(1, 1));
    check(11, 21, case_in_if(1, 0));
    check(12, 11, case_in_if(2, 0));
    check(13, 21, case_in_if(3, 1));
    check(14, 99, case_in_if(4, 1));
    check(15, 105, case_in_block(1));
    check(16, 100, case_in_block(2));
    check(17, 3, case_in_block(3));
    check(18, 0, case_in_block(4));
    check(19, 33, default_in_loop(1));
    check(20, 43, default_in_loop(5));
    return 0;
}
