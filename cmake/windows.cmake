# The Windows build: the runtime, the settings tool, the authors' tools, tests and benchmarks.
set(GAME_THIRD_PARTY_PREFIX "$ENV{HOME}/.cache/game-runtime/deps/mingw" CACHE PATH
    "Prefix of the cross-built libraries (scripts/setup.sh makes them)")
set(GAME_DEPS_PREFIX "${GAME_THIRD_PARTY_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${GAME_DEPS_PREFIX}")

# Japanese texts are written in UTF-8 and compiled to code page 932.
add_compile_options(${GAME_COMMON_FLAGS} -finput-charset=UTF-8 -fexec-charset=CP932 -fopenmp)
add_link_options(-static -fopenmp -Wl,--large-address-aware)
add_compile_definitions(WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501 WINVER=0x0501 NOMINMAX)

# Third-party libraries, cross-built by scripts/setup.sh.
function(game_import name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${GAME_DEPS_PREFIX}/lib/${file}"
                        INTERFACE_INCLUDE_DIRECTORIES "${GAME_DEPS_PREFIX}/include")
endfunction()
game_import(dep_png libpng16.a)
game_import(dep_jpeg libjpeg.a)
game_import(dep_onig libonig.a)
game_import(dep_vorbisfile libvorbisfile.a)
game_import(dep_vorbis libvorbis.a)
game_import(dep_ogg libogg.a)
target_compile_definitions(dep_onig INTERFACE ONIG_STATIC)
find_library(ZLIB_STATIC NAMES libz.a z REQUIRED)
target_link_libraries(dep_png INTERFACE ${ZLIB_STATIC})
target_link_libraries(dep_vorbisfile INTERFACE dep_vorbis)
target_link_libraries(dep_vorbis INTERFACE dep_ogg)

# One static library per subsystem folder. They call one another, so the runtime links
# them as one group.
set(GAME_SUBSYSTEMS host host_files script_compiler script_vm script_builtins
    graphics_planes graphics_blend graphics_copy graphics_rotate graphics_rotate_bilinear
    p3d media net)
function(game_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
endfunction()

add_subdirectory(host/files)
add_subdirectory(host)
add_subdirectory(script/compiler)
add_subdirectory(script/vm)
add_subdirectory(script/builtins)
add_subdirectory(graphics/planes)
add_subdirectory(graphics/blend)
add_subdirectory(graphics/copy)
add_subdirectory(graphics/rotate)
add_subdirectory(graphics/rotate_bilinear)
add_subdirectory(p3d)
add_subdirectory(media)
add_subdirectory(net)

# Every build checks the built libraries (cmake/library_check.cmake): no stand-in is left
# beside a real definition.
set(game_library_files "")
foreach(library IN LISTS GAME_SUBSYSTEMS ITEMS host_files_core)
  string(APPEND game_library_files "${library}=$<TARGET_FILE:${library}>|")
endforeach()
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/library_check.stamp"
  COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DLIBRARIES=${game_library_files}"
          -P "${CMAKE_SOURCE_DIR}/cmake/library_check.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${CMAKE_BINARY_DIR}/library_check.stamp"
  DEPENDS ${GAME_SUBSYSTEMS} host_files_core "${CMAKE_SOURCE_DIR}/cmake/library_check.cmake"
  COMMENT "Checking the libraries" VERBATIM)
add_custom_target(library_check ALL DEPENDS "${CMAKE_BINARY_DIR}/library_check.stamp")

set(GAME_SYSTEM_LIBS ole32 oleaut32 uuid shell32 shlwapi comdlg32 gdi32 user32 kernel32 winmm
    ws2_32 wsock32 ddraw d3d9 dsound dinput dxguid strmiids version advapi32 imm32)
add_library(game_core INTERFACE)
target_link_libraries(game_core INTERFACE
  "$<LINK_GROUP:RESCAN,${GAME_SUBSYSTEMS}>"
  dep_png dep_jpeg dep_onig dep_vorbisfile ${GAME_SYSTEM_LIBS})

# The runtime.
add_executable(game WIN32 host/main.cpp host/game.rc)
target_link_libraries(game PRIVATE game_core)
set_target_properties(game PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

add_subdirectory(configure)
add_subdirectory(tools)
add_subdirectory(examples)

enable_testing()
add_subdirectory(tests)
add_subdirectory(bench)
