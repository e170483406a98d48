// What the file-layer cores need from the host in the native build: the settings they
// read and the message routine, which stays silent here.
#include "host/error_message.h"

int ShowErrorMessage(uint32_t, const char*, ...) { return 0; }
