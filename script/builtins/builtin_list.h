// The builtins of the runtime, declared once. The builtin table, the declaration of every
// handler and the script-side builtin header are all made from this list, so they cannot
// drift apart.
//
// X(number, name, argument count, yield, prototype), one row per builtin:
//   number          the trap number, which is the row's position: the index into the
//                   table and the order of the #trap lines of the script header (checked
//                   at compile time);
//   name            the script's name; its handler `int32_t Builtin_<name>(uint32_t* args)`
//                   is written in its subsystem's module, which includes
//                   script/builtins/builtin.h (it declares every handler from this list,
//                   so a wrong signature does not compile; a missing one does not link);
//   argument count  the 32-bit argument words the caller passes, or -1 for a variable
//                   count (the debug-mode check skips those);
//   yield           1: the calling thread's time slice ends after the call; 0: the thread
//                   goes on in the same slice;
//   prototype       the declaration that the script header puts on the line after the
//                   builtin's #trap.
#pragma once

// clang-format off
#define BUILTIN_LIST(X)                                                                             \
  X(  0, jump,               1, 1, "int jump(char *path);")                                         \
  X(  1, call,               1, 1, "int call(char *path);")                                         \
  X(  2, exit,               0, 1, "int exit();")                                                   \
  X(  3, setjmp,             1, 1, "int setjmp(void *buffer);")                                     \
  X(  4, longjmp,            2, 1, "int longjmp(void *buffer, int value);")                         \
  X(  5, thd_begin,          4, 1, "int thd_begin(void *function, int argument, int suspended, int stack_size);") \
  X(  6, thd_end,            1, 1, "int thd_end(int slot);")                                        \
  X(  7, thd_suspend,        1, 1, "int thd_suspend(int slot);")                                    \
  X(  8, thd_resume,         1, 1, "int thd_resume(int slot);")                                     \
  X(  9, sleep,              1, 1, "int sleep(int ms);")                                            \
  X( 10, ini_seti,           4, 1, "int ini_seti(char *section, char *key, int value, char *file);") \
  X( 11, ini_sets,           4, 1, "int ini_sets(char *section, char *key, char *text, char *file);") \
  X( 12, ini_geti,           4, 1, "int ini_geti(char *section, char *key, int fallback, char *file);") \
  X( 13, ini_gets,           6, 1, "int ini_gets(char *section, char *key, char *fallback, char *buffer, int size, char *file);") \
  X( 14, pal_map,            1, 1, "int pal_map(void *palette);")                                   \
  X( 15, pal_load,           4, 1, "int pal_load(int plane, int first, int plane_first, int count);") \
  X( 16, pal_set,            2, 1, "int pal_set(int index, int color);")                            \
  X( 17, pal_get,            1, 1, "int pal_get(int index);")                                       \
  X( 18, pal_sets,           3, 1, "int pal_sets(int first, int count, void *colors);")             \
  X( 19, pal_gets,           3, 1, "int pal_gets(int first, int count, void *out);")                \
  X( 20, pal_change,         0, 1, "int pal_change();")                                             \
  X( 21, getpixel,           3, 1, "int getpixel(int plane, int x, int y);")                        \
  X( 22, rgbtohsv,           1, 1, "int rgbtohsv(int rgb);")                                        \
  X( 23, hsvtorgb,           1, 1, "int hsvtorgb(int hsv);")                                        \
  X( 24, gclip,              2, 1, "int gclip(int plane, void *rect);")                             \
  X( 25, ginit,              0, 1, "int ginit();")                                                  \
  X( 26, galloc,             4, 1, "int galloc(int plane, int width, int height, int bits);")       \
  X( 27, gfree,              1, 1, "int gfree(int plane);")                                         \
  X( 28, gload,              2, 1, "int gload(int plane, char *path);")                             \
  X( 29, gsave,              3, 1, "int gsave(char *path, int plane, void *rect);")                 \
  X( 30, gcopy,              6, 1, "int gcopy(int dst, int x, int y, int src, void *rect, void *blend);") \
  X( 31, gblit,              6, 1, "int gblit(int dst, void *dst_rect, int src, void *src_rect, void *blend, int angle);") \
  X( 32, gblita,             6, 1, "int gblita(int dst, void *dst_rect, int src, void *src_rect, void *blend, int angle);") \
  X( 33, gclear,             3, 1, "int gclear(int plane, void *rect, int pixel);")                 \
  X( 34, gfill,              6, 1, "int gfill(int plane, int x, int y, int width, int height, int color);") \
  X( 35, gline,              6, 1, "int gline(int plane, int x0, int y0, int x1, int y1, int color);") \
  X( 36, gpoly,              4, 1, "int gpoly(int plane, void *points, int count, int color);")     \
  X( 37, gattach,            2, 1, "int gattach(int plane, int attached);")                         \
  X( 38, gdetach,            1, 1, "int gdetach(int plane);")                                       \
  X( 39, ggetpal,            4, 1, "int ggetpal(int plane, int first, int count, void *out);")      \
  X( 40, gsetpal,            4, 1, "int gsetpal(int plane, int first, int count, void *colors);")   \
  X( 41, ginfo,              2, 1, "int ginfo(int plane, void *info);")                             \
  X( 42, dload,              5, 1, "int dload(int plane, int x, int y, char *path, void *rect_out);") \
  X( 43, dcopy,              5, 1, "int dcopy(int plane, int x, int y, void *data, void *rect_out);") \
  X( 44, p3d_tex,            1, 1, "void *p3d_tex(int plane);")                                     \
  X( 45, p3d_init,           4, 1, "int p3d_init(int plane, float focal, float near, float far);")  \
  X( 46, p3d_uninit,         0, 1, "int p3d_uninit();")                                             \
  X( 47, p3d_load,           1, 1, "void *p3d_load(char *path);")                                   \
  X( 48, p3d_free,           1, 1, "int p3d_free(void *model);")                                    \
  X( 49, p3d_normal,         1, 1, "int p3d_normal(void *model);")                                  \
  X( 50, p3d_clear,          0, 1, "int p3d_clear();")                                              \
  X( 51, p3d_view,           2, 1, "int p3d_view(void *eye, void *angles);")                        \
  X( 52, p3d_env,            3, 1, "int p3d_env(float r, float g, float b);")                       \
  X( 53, p3d_light,          4, 1, "int p3d_light(void *params, float a, float b, float c);")       \
  X( 54, p3d_material,       3, 1, "int p3d_material(void *model, int id, void *material);")        \
  X( 55, p3d_setobj,         3, 1, "int p3d_setobj(void *model, void *position, void *angles);")    \
  X( 56, p3d_render,         0, 1, "int p3d_render();")                                             \
  X( 57, sp_flag,            1, 0, "int sp_flag(int flags);")                                       \
  X( 58, sp_init,            1, 1, "int sp_init(int layers);")                                      \
  X( 59, sp_setbg,           1, 1, "int sp_setbg(int plane);")                                      \
  X( 60, sp_getbg,           0, 0, "int sp_getbg();")                                               \
  X( 61, sp_redraw,          1, 1, "int sp_redraw(int layers);")                                    \
  X( 62, sp_set,             7, 0, "void *sp_set(int layer, int kind, int x, int y, int plane, void *rect, void *blend);") \
  X( 63, sp_reset,           1, 0, "int sp_reset(void *sprite);")                                   \
  X( 64, sp_link,            2, 0, "int sp_link(void *parent, void *child);")                       \
  X( 65, sp_unlink,          1, 0, "int sp_unlink(void *sprite);")                                  \
  X( 66, sp_draw,            2, 1, "int sp_draw(int layers, void *rect);")                          \
  X( 67, sp_bgorg,           2, 0, "int sp_bgorg(int x, int y);")                                   \
  X( 68, sp_org,             3, 0, "int sp_org(int layers, int x, int y);")                         \
  X( 69, sp_sort,            2, 1, "int sp_sort(int layers, int flags);")                           \
  X( 70, sp_rect,            2, 0, "int sp_rect(void *sprite, void *rect);")                        \
  X( 71, hit_init,           1, 1, "int hit_init(int groups);")                                     \
  X( 72, hit_set,            5, 1, "void *hit_set(int group, int mask, void *sprite, void *rect, int value);") \
  X( 73, hit_reset,          1, 1, "int hit_reset(void *area);")                                    \
  X( 74, hit_check,          1, 1, "void *hit_check(void *area);")                                  \
  X( 75, hit_rect,           2, 1, "void *hit_rect(void *rect, int groups);")                       \
  X( 76, hit_point,          3, 1, "void *hit_point(int x, int y, int groups);")                    \
  X( 77, setorg,             2, 1, "int setorg(int x, int y);")                                     \
  X( 78, vpage,              1, 1, "int vpage(int plane);")                                         \
  X( 79, apage,              1, 1, "int apage(int plane);")                                         \
  X( 80, update,             1, 1, "int update(void *rect);")                                       \
  X( 81, font_list,          2, 1, "int font_list(void *names, int max);")                          \
  X( 82, font_use,           1, 1, "int font_use(int slot);")                                       \
  X( 83, font_set,           2, 1, "int font_set(int slot, void *desc);")                           \
  X( 84, font_get,           2, 1, "int font_get(int slot, void *desc);")                           \
  X( 85, font_abc,           3, 1, "int font_abc(int slot, int ch, void *widths);")                 \
  X( 86, font_kern,          3, 1, "int font_kern(int slot, int pair, void *kern);")                \
  X( 87, gtext,              5, 1, "int gtext(int plane, int x, int y, int color, char *text);")    \
  X( 88, gtextf,            -1, 1, "int gtextf(int plane, int x, int y, int color, char *format);") \
  X( 89, drt_init,           0, 1, "int drt_init();")                                               \
  X( 90, drt_set,            1, 1, "int drt_set(void *rect);")                                      \
  X( 91, drt_copy,           5, 1, "int drt_copy(int dst, int x, int y, int src, void *rect);")     \
  X( 92, midi_load,          1, 1, "int midi_load(char *path);")                                    \
  X( 93, midi_free,          0, 1, "int midi_free();")                                              \
  X( 94, midi_play,          1, 1, "int midi_play(int x);")                                         \
  X( 95, midi_stop,          1, 1, "int midi_stop(int x);")                                         \
  X( 96, midi_pause,         0, 1, "int midi_pause();")                                             \
  X( 97, midi_replay,        0, 1, "int midi_replay();")                                            \
  X( 98, midi_setvol,        1, 1, "int midi_setvol(int percent);")                                 \
  X( 99, midi_getvol,        0, 1, "int midi_getvol();")                                            \
  X(100, midi_isplay,        0, 1, "int midi_isplay();")                                            \
  X(101, midi_getpos,        0, 1, "int midi_getpos();")                                            \
  X(102, midi_repeat,        1, 1, "int midi_repeat(int flag);")                                    \
  X(103, snd_load,           2, 1, "int snd_load(int slot, char *path);")                           \
  X(104, snd_loads,          2, 1, "int snd_loads(int slot, char *path);")                          \
  X(105, snd_free,           1, 1, "int snd_free(int slot);")                                       \
  X(106, snd_play,           2, 1, "int snd_play(int slot, int loop);")                             \
  X(107, snd_stop,           1, 1, "int snd_stop(int slot);")                                       \
  X(108, snd_pause,          1, 1, "int snd_pause(int slot);")                                      \
  X(109, snd_replay,         1, 1, "int snd_replay(int slot);")                                     \
  X(110, snd_setvol,         2, 1, "int snd_setvol(int slot, int percent);")                        \
  X(111, snd_getvol,         1, 1, "int snd_getvol(int slot);")                                     \
  X(112, snd_setpan,         2, 1, "int snd_setpan(int slot, int pan);")                            \
  X(113, snd_getpan,         1, 1, "int snd_getpan(int slot);")                                     \
  X(114, snd_setfreq,        2, 1, "int snd_setfreq(int slot, int hz);")                            \
  X(115, snd_getfreq,        1, 1, "int snd_getfreq(int slot);")                                    \
  X(116, snd_isplay,         1, 1, "int snd_isplay(int slot);")                                     \
  X(117, snd_setloop,        2, 1, "int snd_setloop(int slot, int ms);")                            \
  X(118, snd_setpos,         2, 1, "int snd_setpos(int slot, int ms);")                             \
  X(119, snd_getpos,         1, 1, "int snd_getpos(int slot);")                                     \
  X(120, snd_getlen,         1, 1, "int snd_getlen(int slot);")                                     \
  X(121, snd_gettext,        2, 1, "int snd_gettext(int slot, char *buffer);")                      \
  X(122, snd_setmargin,      1, 1, "int snd_setmargin(int ms);")                                    \
  X(123, snd_setchorus,      2, 1, "int snd_setchorus(int slot, void *params);")                    \
  X(124, snd_setcompressor,  2, 1, "int snd_setcompressor(int slot, void *params);")                \
  X(125, snd_setdistortion,  2, 1, "int snd_setdistortion(int slot, void *params);")                \
  X(126, snd_setecho,        2, 1, "int snd_setecho(int slot, void *params);")                      \
  X(127, snd_setflanger,     2, 1, "int snd_setflanger(int slot, void *params);")                   \
  X(128, snd_setgargle,      2, 1, "int snd_setgargle(int slot, void *params);")                    \
  X(129, snd_setparameq,     2, 1, "int snd_setparameq(int slot, void *params);")                   \
  X(130, snd_setreverb,      2, 1, "int snd_setreverb(int slot, void *params);")                    \
  X(131, cd_play,            2, 1, "int cd_play(int track, int fade);")                             \
  X(132, cd_stop,            1, 1, "int cd_stop(int fade);")                                        \
  X(133, cd_pause,           0, 1, "int cd_pause();")                                               \
  X(134, cd_replay,          0, 1, "int cd_replay();")                                              \
  X(135, cd_setvol,          1, 1, "int cd_setvol(int percent);")                                   \
  X(136, cd_getvol,          0, 1, "int cd_getvol();")                                              \
  X(137, cd_isplay,          0, 1, "int cd_isplay();")                                              \
  X(138, cd_getpos,          1, 1, "int cd_getpos(int type);")                                      \
  X(139, cd_getlen,          1, 1, "int cd_getlen(int track);")                                     \
  X(140, cd_repeat,          1, 1, "int cd_repeat(int mode);")                                      \
  X(141, cd_eject,           0, 1, "int cd_eject();")                                               \
  X(142, media_open,         1, 1, "int media_open(char *path);")                                   \
  X(143, media_close,        0, 1, "int media_close();")                                            \
  X(144, media_play,         0, 1, "int media_play();")                                             \
  X(145, media_stop,         0, 1, "int media_stop();")                                             \
  X(146, media_pause,        0, 1, "int media_pause();")                                            \
  X(147, media_replay,       0, 1, "int media_replay();")                                           \
  X(148, media_isplay,       0, 1, "int media_isplay();")                                           \
  X(149, media_repeat,       1, 1, "int media_repeat(int flag);")                                   \
  X(150, media_size,         1, 1, "int media_size(void *rect);")                                   \
  X(151, media_setvol,       1, 1, "int media_setvol(int percent);")                                \
  X(152, getkey,             1, 1, "int getkey(void *state);")                                      \
  X(153, getjoy,             2, 1, "int getjoy(int n, void *state);")                               \
  X(154, getmouse,           1, 1, "int getmouse(void *state);")                                    \
  X(155, getpoint,           1, 1, "int getpoint(void *state);")                                    \
  X(156, cur_set,            1, 1, "int cur_set(int mode);")                                        \
  X(157, cur_clip,           1, 1, "int cur_clip(void *rect);")                                     \
  X(158, cur_setpos,         2, 1, "int cur_setpos(int x, int y);")                                 \
  X(159, getcount,           1, 1, "int getcount(int counter);")                                    \
  X(160, setcount,           2, 1, "int setcount(int counter, int value);")                         \
  X(161, gettime,            1, 1, "int gettime(void *date);")                                      \
  X(162, fps,                0, 1, "int fps();")                                                    \
  X(163, reg_new,            2, 1, "void *reg_new(char *pattern, int options);")                    \
  X(164, reg_free,           1, 1, "int reg_free(void *handle);")                                   \
  X(165, reg_search,         7, 1, "int reg_search(void *handle, char *text, int length, int start, int range, int *region, int options);") \
  X(166, reg_match,          6, 1, "int reg_match(void *handle, char *text, int length, int at, int *region, int options);") \
  X(167, match_new,          0, 1, "int *match_new();")                                             \
  X(168, match_free,         1, 1, "int match_free(int *region);")                                  \
  X(169, match_clear,        1, 1, "int match_clear(int *region);")                                 \
  X(170, pack_save,          3, 1, "int pack_save(char *path, char *data, int length);")            \
  X(171, pack_open,          1, 1, "int pack_open(char *path);")                                    \
  X(172, pack_close,         1, 1, "int pack_close(int handle);")                                   \
  X(173, pack_read,          3, 1, "int pack_read(int handle, char *buffer, int count);")           \
  X(174, pack_seek,          3, 1, "int pack_seek(int handle, int offset, int origin);")            \
  X(175, pack_size,          1, 1, "int pack_size(int handle);")                                    \
  X(176, fopen,              2, 1, "void *fopen(char *path, char *mode);")                          \
  X(177, fclose,             1, 1, "int fclose(void *file);")                                       \
  X(178, fread,              4, 1, "int fread(char *buffer, int size, int count, void *file);")     \
  X(179, fwrite,             4, 1, "int fwrite(char *buffer, int size, int count, void *file);")    \
  X(180, fseek,              3, 1, "int fseek(void *file, int offset, int origin);")                \
  X(181, ftell,              1, 1, "int ftell(void *file);")                                        \
  X(182, fgets,              3, 1, "char *fgets(char *buffer, int size, void *file);")              \
  X(183, fputs,              2, 1, "int fputs(char *text, void *file);")                            \
  X(184, sysfile,            3, 1, "int sysfile(char *path, char *buffer, int size);")              \
  X(185, sysio,              1, 1, "int sysio(int write);")                                         \
  X(186, mload,              3, 1, "char *mload(char *path, int offset, int size);")                \
  X(187, malloc,             1, 1, "char *malloc(int size);")                                       \
  X(188, realloc,            2, 1, "char *realloc(char *block, int size);")                         \
  X(189, free,               1, 1, "int free(char *block);")                                        \
  X(190, memcpy,             3, 1, "int memcpy(char *dst, char *src, int count);")                  \
  X(191, memmove,            3, 1, "int memmove(char *dst, char *src, int count);")                 \
  X(192, memset,             3, 1, "int memset(char *dst, int byte, int count);")                   \
  X(193, memcmp,             3, 1, "int memcmp(char *a, char *b, int count);")                      \
  X(194, memswap,            3, 1, "int memswap(char *a, char *b, int count);")                     \
  X(195, srand,              1, 0, "int srand(int seed);")                                          \
  X(196, rand,               0, 0, "int rand();")                                                   \
  X(197, abs,                1, 0, "int abs(int n);")                                               \
  X(198, sgn,                1, 0, "int sgn(int n);")                                               \
  X(199, tsin,               1, 0, "int tsin(int angle);")                                          \
  X(200, tcos,               1, 0, "int tcos(int angle);")                                          \
  X(201, tatan,              2, 0, "int tatan(int x, int y);")                                      \
  X(202, random,             0, 0, "float random();")                                               \
  X(203, fabs,               1, 0, "float fabs(float x);")                                          \
  X(204, sqrt,               1, 0, "float sqrt(float x);")                                          \
  X(205, pow,                2, 0, "float pow(float x, float y);")                                  \
  X(206, log,                1, 0, "float log(float x);")                                           \
  X(207, exp,                1, 0, "float exp(float x);")                                           \
  X(208, floor,              1, 0, "float floor(float x);")                                         \
  X(209, ceil,               1, 0, "float ceil(float x);")                                          \
  X(210, sin,                1, 0, "float sin(float x);")                                           \
  X(211, cos,                1, 0, "float cos(float x);")                                           \
  X(212, tan,                1, 0, "float tan(float x);")                                           \
  X(213, asin,               1, 0, "float asin(float x);")                                          \
  X(214, acos,               1, 0, "float acos(float x);")                                          \
  X(215, atan,               2, 0, "float atan(float y, float x);")                                 \
  X(216, ftoa,               2, 0, "int ftoa(char *buffer, float x);")                              \
  X(217, perlin_init,        2, 0, "int perlin_init(int octaves, float persistence);")              \
  X(218, perlin_noise,       3, 0, "float perlin_noise(float x, float y, float z);")                \
  X(219, bezier,             4, 0, "float bezier(float a, float b, float c, float t);")             \
  X(220, neville,            4, 0, "float neville(float a, float b, float c, float t);")            \
  X(221, linear,             3, 0, "float linear(float a, float b, float t);")                      \
  X(222, kf_setkey,          3, 0, "int kf_setkey(void *key, float x, float y);")                   \
  X(223, kf_calc,            2, 0, "int kf_calc(void *keys, int count);")                           \
  X(224, kf_getindex,        3, 0, "int kf_getindex(void *keys, int count, float x);")              \
  X(225, kf_getkey,          4, 0, "float kf_getkey(void *keys, int count, float x, int type);")    \
  X(226, find_first,         2, 1, "int find_first(char *pattern, void *record);")                  \
  X(227, find_next,          2, 1, "int find_next(int handle, void *record);")                      \
  X(228, find_close,         1, 1, "int find_close(int handle);")                                   \
  X(229, rc_empty,           1, 0, "int rc_empty(void *rect);")                                     \
  X(230, rc_set,             5, 0, "int rc_set(void *rect, int left, int top, int right, int bottom);") \
  X(231, rc_setwh,           5, 0, "int rc_setwh(void *rect, int x, int y, int width, int height);") \
  X(232, rc_copy,            2, 0, "int rc_copy(void *dst, void *src);")                            \
  X(233, rc_move,            3, 0, "int rc_move(void *rect, int dx, int dy);")                      \
  X(234, rc_intersect,       3, 0, "int rc_intersect(void *dst, void *a, void *b);")                \
  X(235, rc_union,           3, 0, "int rc_union(void *dst, void *a, void *b);")                    \
  X(236, rc_inflate,         3, 0, "int rc_inflate(void *rect, int dx, int dy);")                   \
  X(237, rc_in,              3, 0, "int rc_in(void *rect, int x, int y);")                          \
  X(238, rc_check,           1, 0, "int rc_check(void *rect);")                                     \
  X(239, strlen,             1, 0, "int strlen(char *text);")                                       \
  X(240, strclen,            1, 0, "int strclen(char *text);")                                      \
  X(241, strcpy,             2, 0, "char *strcpy(char *dst, char *src);")                           \
  X(242, strncpy,            3, 0, "char *strncpy(char *dst, char *src, int n);")                   \
  X(243, strcat,             2, 0, "char *strcat(char *dst, char *src);")                           \
  X(244, strcmp,             2, 0, "int strcmp(char *a, char *b);")                                 \
  X(245, strcmpi,            2, 0, "int strcmpi(char *a, char *b);")                                \
  X(246, strlwr,             1, 0, "char *strlwr(char *text);")                                     \
  X(247, strupr,             1, 0, "char *strupr(char *text);")                                     \
  X(248, strchr,             2, 0, "char *strchr(char *text, int ch);")                             \
  X(249, strtok,             2, 0, "char *strtok(char *text, char *delimiters);")                   \
  X(250, strcspn,            2, 0, "int strcspn(char *text, char *set);")                           \
  X(251, strspn,             2, 0, "int strspn(char *text, char *set);")                            \
  X(252, strstr,             2, 0, "char *strstr(char *text, char *pattern);")                      \
  X(253, strpbrk,            2, 0, "char *strpbrk(char *text, char *set);")                         \
  X(254, strdup,             1, 0, "char *strdup(char *text);")                                     \
  X(255, strndup,            2, 0, "char *strndup(char *text, int n);")                             \
  X(256, strtol,             3, 0, "int strtol(char *text, char **end, int base);")                 \
  X(257, strtoul,            3, 0, "unsigned strtoul(char *text, char **end, int base);")           \
  X(258, strtof,             2, 0, "float strtof(char *text, char **end);")                         \
  X(259, sprintf,           -1, 0, "int sprintf(char *buffer, char *format);")                      \
  X(260, splitpath,          5, 0, "int splitpath(char *path, char *drive, char *dir, char *name, char *ext);") \
  X(261, makepath,           5, 0, "int makepath(char *path, char *drive, char *dir, char *name, char *ext);") \
  X(262, hash32,             1, 0, "unsigned hash32(char *text);")                                  \
  X(263, dir_getpath,        2, 1, "int dir_getpath(int folder, char *buffer);")                    \
  X(264, dir_getcur,         1, 1, "int dir_getcur(char *buffer);")                                 \
  X(265, dir_setcur,         1, 1, "int dir_setcur(char *path);")                                   \
  X(266, dir_create,         1, 1, "int dir_create(char *path);")                                   \
  X(267, dir_delete,         1, 1, "int dir_delete(char *path);")                                   \
  X(268, file_copy,          3, 1, "int file_copy(char *src, char *dst, int fail_if_exists);")      \
  X(269, file_move,          2, 1, "int file_move(char *src, char *dst);")                          \
  X(270, file_delete,        1, 1, "int file_delete(char *path);")                                  \
  X(271, file_size,          1, 1, "int file_size(char *path);")                                    \
  X(272, file_check,         1, 1, "int file_check(char *path);")                                   \
  X(273, file_getattr,       1, 1, "int file_getattr(char *path);")                                 \
  X(274, file_setattr,       2, 1, "int file_setattr(char *path, int attributes);")                 \
  X(275, file_gettime,       4, 1, "int file_gettime(char *path, void *creation, void *access, void *write);") \
  X(276, file_settime,       4, 1, "int file_settime(char *path, void *creation, void *access, void *write);") \
  X(277, wallpaper,          2, 1, "int wallpaper(char *path, int style);")                         \
  X(278, shell,              3, 1, "int shell(char *verb, char *file, char *parameters);")          \
  X(279, exec,               1, 1, "int exec(char *command);")                                      \
  X(280, getsystem,          1, 1, "int getsystem(char *name);")                                    \
  X(281, setsystem,          2, 1, "int setsystem(char *name, int value);")                         \
  X(282, mbox,               3, 1, "int mbox(int type, char *caption, char *text);")                \
  X(283, caption,            1, 1, "int caption(char *text);")                                      \
  X(284, freemap,            5, 1, "int freemap(int dst, void *corners, int src, void *src_rect, int key);") \
  X(285, smooth,             5, 1, "int smooth(int dst, void *dst_rect, int src, void *src_rect, int key);") \
  X(286, rotate,             6, 1, "int rotate(int dst, void *dst_rect, int src, void *src_rect, int angle, int key);") \
  X(287, tiled,              6, 1, "int tiled(int dst, void *dst_rect, int src, void *src_rect, int angle, int scale);") \
  X(288, scroll,             4, 1, "int scroll(int plane, void *rect, int dx, int dy);")            \
  X(289, noise,              3, 1, "int noise(int plane, void *rect, int amount);")                 \
  X(290, slice,              3, 1, "int slice(int plane, void *rect, int amount);")                 \
  X(291, gradation,          5, 1, "int gradation(int dst, int x, int y, int src, void *src_rect);") \
  X(292, mosaic,             7, 1, "int mosaic(int dst, int x, int y, int src, void *src_rect, int cell_width, int cell_height);") \
  X(293, monotone,           4, 1, "int monotone(int plane, void *rect, int color_a, int color_b);") \
  X(294, blur,               6, 1, "int blur(int dst, int x, int y, int src, void *src_rect, int amount);") \
  X(295, fire,               2, 1, "int fire(int plane, void *rect);")                              \
  X(296, ef_init,            5, 1, "void *ef_init(int slot, int dst, void *dst_rect, int src, void *src_rect);") \
  X(297, ef_free,            1, 1, "int ef_free(int slot);")                                        \
  X(298, ef_copy,            1, 1, "int ef_copy(int slot);")                                        \
  X(299, ef_info,            2, 1, "int ef_info(int slot, int *out);")                              \
  X(300, ef_rotate,          5, 1, "int ef_rotate(int slot, int cx, int cy, int scale, int angle);") \
  X(301, ef_land,            4, 1, "int ef_land(int slot, int distance, int heading, int tilt);")   \
  X(302, ef_ball,            4, 1, "int ef_ball(int slot, int radius, int a, int b);")              \
  X(303, ef_whirl,           2, 1, "int ef_whirl(int slot, int twist);")                            \
  X(304, ef_raster,          4, 1, "int ef_raster(int slot, int phase, int wavelength, int amplitude);") \
  X(305, ef_blob,            5, 1, "int ef_blob(int slot, int x, int y, int radius, int depth);")   \
  X(306, ef_water,           1, 1, "int ef_water(int slot);")                                       \
  X(307, key_init,           0, 1, "int key_init();")                                               \
  X(308, key_get,            0, 1, "int key_get();")                                                \
  X(309, clip_write,         1, 1, "int clip_write(char *text);")                                   \
  X(310, clip_read,          2, 1, "int clip_read(char *buffer, int size);")                        \
  X(311, net_open,           2, 1, "int net_open(char *host, int port);")                           \
  X(312, net_close,          0, 1, "int net_close();")                                              \
  X(313, net_send,           3, 1, "int net_send(int peer, char *data, int count);")                \
  X(314, net_recv,           3, 1, "int net_recv(int peer, char *buffer, int count);")              \
  X(315, net_state,          0, 1, "int net_state();")                                              \
  X(316, crc16,              2, 1, "int crc16(char *data, int length);")                            \
  X(317, crc32,              2, 1, "int crc32(char *data, int length);")                            \
  X(318, dll_load,           1, 1, "int dll_load(char *path);")                                     \
  X(319, dll_unload,         1, 1, "int dll_unload(int slot);")                                     \
  X(320, dll_proc,           2, 1, "void *dll_proc(int slot, char *name);")                         \
  X(321, dll_call,          -1, 1, "int dll_call(void *function);")                                 \
  X(322, log_clear,          0, 1, "int log_clear();")                                              \
  X(323, log_out,           -1, 1, "int log_out(char *format);")
// clang-format on
