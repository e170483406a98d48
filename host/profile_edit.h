// The text of a private-profile file (configure.cfg and the files of the ini_ builtins),
// changed one key at a time as the platform's profile writer changes it: sections begin
// with "[name]", keys are "name=value" lines, and names compare without regard to the
// case of ASCII letters (a double-byte character compares exactly). Every line that a
// change does not concern stays byte for byte as it was.
#pragma once

#include <string>

// One change, applied to the first section of that name and the first key of that name
// in it:
// - key and value given: the key's line becomes key=value, keeping the key as written in
//   the file; a missing key is added after the last non-blank line of its section, a
//   missing section at the end of the text;
// - value null: the key's line is removed;
// - key null: the section is removed, from its header to the next section's header.
// New lines end like the text's first line (CR LF when it has none). A null section
// changes nothing. A UTF-8 byte order mark at the start stays where it is.
void EditProfileText(std::string* text, const char* section, const char* key, const char* value);
