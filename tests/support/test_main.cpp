// The main of every test program: checks that Wine runs with code page 932, as on a
// Japanese system, and keeps crash dialogs from blocking a headless run.
#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  if (GetACP() != 932) {
    std::fprintf(stderr,
                 "The ANSI code page is %u, not 932: run the tests with LC_ALL=ja_JP.UTF-8 "
                 "(./test.sh does).\n",
                 GetACP());
    return 2;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
