// Pointers, arrays, structures and initializers. check(line, expected, actual) is builtin 0.
#trap
int check(int line, int expected, int actual);

struct node {
    struct node *next;
    int value;
};

union word {
    int i;
    char c[4];
};

typedef struct node Node;

// The empty slot is 0, so the sum checked below is 1 + 2 + 0 + 4 = 7.
int table[4] = { 1, 2, , 4 };
char *names[2] = { "zero", "one" };
Node nodes[3];
int (*pick)();

int second() { return 2; }

int sum(Node *n)
{
    int s;
    for (s = 0; n; n = n->next) s += n->value;
    return s;
}

main()
{
    int a[3][2];
    int *p;
    union word w;
    char text[8] = "hi";

    a[2][1] = 7;
    p = &a[0][0];
    // Rows of two ints lie end to end, so a[2][1] is element 2 * 2 + 1 = 5.
    check(1, 7, p[5]);
    check(2, 24, sizeof a);
    check(3, 8, sizeof(Node));
    check(4, 7, table[0] + table[1] + table[2] + table[3]);
    check(5, 'o', names[1][0]);
    nodes[0].next = &nodes[1];
    nodes[1].next = &nodes[2];
    nodes[0].value = 1;
    nodes[1].value = 2;
    nodes[2].value = 3;
    check(6, 6, sum(nodes));
    w.i = 0x41424344;
    // The lowest byte comes first in memory.
    check(7, 0x44, w.c[0]);
    check(8, 'i', text[1]);
    pick = second;
    check(9, 2, (*pick)());
    // The difference counts ints, not bytes: element 5 minus element 2.
    check(10, 3, &a[2][1] - &a[1][0]);
    return 0;
}
