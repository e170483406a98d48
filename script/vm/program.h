// Program images, execution contexts and the extern heap.
#pragma once

#include <cstdint>

struct ScriptContext;

int DeleteContext(ScriptContext* context);
int AllocExternHeap(uint32_t bytes);
int FreeExternHeap();
