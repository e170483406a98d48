// The regular-expression library's global state. The script runtime starts it with
// InitRegex and ends it with UninitRegex; the builtins start it on first use as well, so
// that they work before the runtime has started.
#pragma once

void InitRegex();
void UninitRegex();
