// The preprocessor inside a whole program. check(line, expected, actual) is builtin 0.
#trap
int check(int line, int expected, int actual);
#define SQUARE(x) ((x) * (x))
#define MAX(a, b) ((A) > (b) ? (a) : (B))
#define GREETING "n=%d"
#define JOIN(x) value_##x

int value_one = 1;

main()
{
    check(1, 49, SQUARE(3 + 4));
    check(2, 9, MAX(4, 9));
    check(3, 'n', GREETING[0]);
    check(4, 1, JOIN(one));
    check(5, 2, MAX(MAX(1, 2), MAX(0, 1)));
#asm
    this line is not compiled
#endasm
    return 0;
}
