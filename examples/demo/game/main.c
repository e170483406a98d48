// The demo game's main script.
int main()
{
	return 0;
}
