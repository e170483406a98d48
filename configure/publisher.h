// The publisher's notice above the link label and the web address that the label shows and
// opens. Fixed when the program is built, never read from a file. (Shared by configure.rc,
// which reads the texts as UTF-8, and the code, which is compiled to code page 932.)
#pragma once

#define CONFIGURE_PUBLISHER_NOTICE "サポート情報"
#define CONFIGURE_LINK_ADDRESS "https://example.com/"
