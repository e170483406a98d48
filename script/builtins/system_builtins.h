// The control, settings and system builtins: ini_ settings, system variables, the system
// file, native calls, typed characters, the clipboard, and the entries into the 3D
// renderer and the network.
#pragma once

#include <cstdint>

int32_t Builtin_ini_seti(uint32_t* args);
int32_t Builtin_ini_sets(uint32_t* args);
int32_t Builtin_ini_geti(uint32_t* args);
int32_t Builtin_ini_gets(uint32_t* args);

int32_t Builtin_getsystem(uint32_t* args);
int32_t Builtin_setsystem(uint32_t* args);

int32_t Builtin_sysfile(uint32_t* args);
int32_t Builtin_sysio(uint32_t* args);

int32_t Builtin_dll_call(uint32_t* args);

int32_t Builtin_key_init(uint32_t* args);
int32_t Builtin_key_get(uint32_t* args);

int32_t Builtin_clip_write(uint32_t* args);
int32_t Builtin_clip_read(uint32_t* args);

int32_t Builtin_p3d_tex(uint32_t* args);
int32_t Builtin_p3d_init(uint32_t* args);
int32_t Builtin_p3d_uninit(uint32_t* args);
int32_t Builtin_p3d_load(uint32_t* args);
int32_t Builtin_p3d_free(uint32_t* args);
int32_t Builtin_p3d_normal(uint32_t* args);
int32_t Builtin_p3d_clear(uint32_t* args);
int32_t Builtin_p3d_view(uint32_t* args);
int32_t Builtin_p3d_env(uint32_t* args);
int32_t Builtin_p3d_light(uint32_t* args);
int32_t Builtin_p3d_material(uint32_t* args);
int32_t Builtin_p3d_setobj(uint32_t* args);
int32_t Builtin_p3d_render(uint32_t* args);

int32_t Builtin_net_open(uint32_t* args);
int32_t Builtin_net_close(uint32_t* args);
int32_t Builtin_net_send(uint32_t* args);
int32_t Builtin_net_recv(uint32_t* args);
int32_t Builtin_net_state(uint32_t* args);
