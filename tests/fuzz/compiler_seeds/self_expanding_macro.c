/* F(1) becomes f(1) F(1), since the inner F is not expanded again. */
#define F(x) f(x) F(x)
F(1)
