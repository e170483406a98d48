#!/usr/bin/env bash
# The authors' tools of the build machine, used as the README shows, make a game that the
# runtime runs: game.exe (under Wine, archives only) compiles its script from game.bin and
# reads its data from data.bin, a packed file expanded and a file of a Japanese name found.
# What arctool extracts is what went in, and the Windows arctool makes the same archive.
#   native_tools_test.sh BIN_DIR BUILTIN_HEADER WORK_DIR
set -euo pipefail
bin=$1 header=$2 work=$3
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/game" "$work/data/文書"
cd "$work"
cp "$bin/game.exe" .
printf '[General]\r\nError=0\r\nMultiInstance=1\r\nInheritance=0\r\nFileSystem=1\r\n[Option]\r\nConfirmation=0\r\n' >configure.cfg
cp "$header" game/builtins.h
iconv -f UTF-8 -t CP932 >game/main.c <<'SCRIPT'
#include "builtins.h"
int report(char *key, int value) { return ini_seti("R", key, value, ".\\result.ini"); }
int main()
{
	char *text;
	char *packed;
	text = mload("data\\文書\\説明.txt", 0, 0);
	report("text", text != 0 && memcmp(text, "説明書", 6) == 0);
	packed = mload("data\\packed.dat", 0, 0);
	report("packed", packed != 0 && packed[0] == 'x' && packed[3999] == 'x' && memcmp(packed + 4000, "END", 3) == 0);
	exit();
	return 0;
}
SCRIPT
printf '説明書' | iconv -f UTF-8 -t CP932 >"data/文書/説明.txt"
{ head -c 4000 /dev/zero | tr '\0' x; printf END; } >packed.src
"$bin/packtool" c packed.src data/packed.dat
"$bin/arctool" c game.bin game >/dev/null
"$bin/arctool" c data.bin data >/dev/null
"$bin/arctool" l data.bin | grep -q '文書\\説明.txt' || fail "arctool l does not list the Japanese name"
"$bin/arctool" x data.bin extracted
diff -r data extracted || fail "arctool x gives other files than went in"
wine "$bin/arctool.exe" c windows.bin data >/dev/null
cmp -s data.bin windows.bin || fail "the Windows arctool makes another archive of the same folder"

# Only the archives can answer the runtime.
mv game game.loose
mv data data.loose
timeout 60 wine game.exe || fail "game.exe did not end"
tr -d '\r' <result.ini | grep -qx 'text=1' || fail "the script did not read its data file: $(cat result.ini)"
tr -d '\r' <result.ini | grep -qx 'packed=1' || fail "the script did not read the packed file: $(cat result.ini)"
echo "native tools and the runtime agree"
