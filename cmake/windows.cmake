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
game_import(dep_vorbisenc libvorbisenc.a)
game_import(dep_ogg libogg.a)
target_compile_definitions(dep_onig INTERFACE ONIG_STATIC)
find_library(ZLIB_STATIC NAMES libz.a z REQUIRED)
target_link_libraries(dep_png INTERFACE ${ZLIB_STATIC})
target_link_libraries(dep_vorbisfile INTERFACE dep_vorbis)
target_link_libraries(dep_vorbis INTERFACE dep_ogg)
target_link_libraries(dep_vorbisenc INTERFACE dep_vorbis)

# The subsystems: each folder makes its libraries with game_library (cmake/libraries.cmake),
# naming the libraries it depends on, and may give the runtime sources of its own. This one
# list enters the folders; the runtime on top links every library made there.
include(cmake/libraries.cmake)
set(GAME_SUBSYSTEMS host host/files script/vm script/compiler script/builtins
    graphics/planes graphics/blend graphics/copy graphics/effects graphics/rotate graphics/rotate_bilinear
    graphics/sprites
    p3d media net)
foreach(folder IN LISTS GAME_SUBSYSTEMS)
  add_subdirectory(${folder})
endforeach()
get_property(game_libraries GLOBAL PROPERTY GAME_LIBRARIES)
get_property(game_runtime_sources GLOBAL PROPERTY GAME_RUNTIME_SOURCES)
game_library(game_runtime ${game_runtime_sources} DEPENDS ${game_libraries})
game_check_library_graph()
get_property(game_libraries GLOBAL PROPERTY GAME_LIBRARIES)

# Every build checks the built libraries (cmake/library_check.cmake): each uses only the
# libraries it depends on, and no stand-in is left beside a real definition.
set(game_library_files "")
foreach(library IN LISTS game_libraries)
  get_property(closure TARGET ${library} PROPERTY GAME_CLOSURE)
  list(JOIN closure "," closure)
  string(APPEND game_library_files "${library}=$<TARGET_FILE:${library}>=${closure}|")
endforeach()
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/library_check.stamp"
  COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DLIBRARIES=${game_library_files}"
          -P "${CMAKE_SOURCE_DIR}/cmake/library_check.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${CMAKE_BINARY_DIR}/library_check.stamp"
  DEPENDS ${game_libraries} "${CMAKE_SOURCE_DIR}/cmake/library_check.cmake"
  COMMENT "Checking the libraries" VERBATIM)
add_custom_target(library_check ALL DEPENDS "${CMAKE_BINARY_DIR}/library_check.stamp")

# What a program of the runtime links: the runtime with every library below it, the
# third-party libraries and the system's.
set(GAME_SYSTEM_LIBS ole32 oleaut32 uuid shell32 shlwapi comdlg32 gdi32 user32 kernel32 winmm
    ws2_32 wsock32 ddraw d3d9 dsound dinput dxguid strmiids version advapi32 imm32)
add_library(game_core INTERFACE)
target_link_libraries(game_core INTERFACE
  game_runtime dep_png dep_jpeg dep_onig dep_vorbisfile ${GAME_SYSTEM_LIBS})
# Every such program keeps room for C++ exceptions when the C runtime's heap is empty.
target_sources(game_core INTERFACE "${CMAKE_SOURCE_DIR}/host/exception_room.cpp")
target_link_options(game_core INTERFACE
  -Wl,--wrap=__cxa_allocate_exception -Wl,--wrap=__cxa_free_exception)

# The runtime.
add_executable(game WIN32 host/main.cpp host/game.rc)
target_link_libraries(game PRIVATE game_core)
set_target_properties(game PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

add_subdirectory(configure)
add_subdirectory(tools)
# The same tools for the build machine, beside these (bin/arctool, bin/packtool), built by
# its own compiler in a build folder of their own.
include(ExternalProject)
ExternalProject_Add(native_tools
  SOURCE_DIR "${CMAKE_SOURCE_DIR}"
  BINARY_DIR "${CMAKE_BINARY_DIR}/native-tools"
  CMAKE_ARGS -DGAME_NATIVE_TOOLS=ON -DCMAKE_BUILD_TYPE=Release
             "-DGAME_TOOLS_OUTPUT_DIRECTORY=${CMAKE_BINARY_DIR}/bin"
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS "${CMAKE_BINARY_DIR}/bin/arctool" "${CMAKE_BINARY_DIR}/bin/packtool")
add_subdirectory(examples)

enable_testing()
add_subdirectory(tests)
add_subdirectory(bench)
