// Arithmetic, conversions and floats. check(line, expected, actual) is builtin 0.
#trap
int check(int line, int expected, int actual);
#define CHECK(e, x) check(__LINE, (e), (x))
#define __LINE 0

int g;
unsigned u;
float gf = 1.5;

int square(int x) { return x * x; }

main()
{
    char c;
    unsigned char uc;
    short s;
    float f;
    int i;

    CHECK(14, 2 + 3 * 4);
    CHECK(-3, -7 / 2);
    CHECK(-1, -7 % 2);
    CHECK(31, 0x1F);
    CHECK(5, 0b101);
    CHECK(17, 017);
    CHECK(101, '\101');
    CHECK(65, '\0101');
    u = 0x80000000;
    CHECK(0x08000000, u >> 4);
    i = 0x80000000;
    CHECK(0xF8000000, i >> 4);
    c = -1;
    CHECK(1, c < 0);
    uc = 255;
    CHECK(1, uc < -1);
    // The assignment yields the unconverted 300, while c itself keeps only the low byte, 300 - 256
    // = 44.
    CHECK(300, (c = 300));
    CHECK(44, c);
    s = 65535;
    CHECK(-1, s);
    f = 2.5;
    CHECK(5, (int)(f * 2));
    CHECK(3, (int)(gf * 2));
    f = f + 1;
    CHECK(35, (int)(f * 10));
    // Comparing does not convert the int operand, so 1.0 and 1 differ until the cast; the addition
    // f + 1 does convert.
    CHECK(0, 1.0 == 1);
    CHECK(1, (float)1 == 1.0);
    CHECK(49, square(7));
    g = 10;
    // From 10 the steps give 15, 14, 28, 4 and 1.
    g += 5; g -= 1; g *= 2; g /= 7; g %= 3;
    CHECK(1, g);
    CHECK(3000000, (int)(3000000000.0 / 1000));
    return 0;
}
