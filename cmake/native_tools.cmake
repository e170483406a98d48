# The authors' tools as programs of the build machine, for authors who make their games
# there: plain optimised programs (no sanitizers), configured and built by the Windows build
# (cmake/windows.cmake) into its bin folder, GAME_TOOLS_OUTPUT_DIRECTORY.
add_compile_options(${GAME_COMMON_FLAGS} -O2)
include(cmake/libraries.cmake)
add_subdirectory(host/files)
add_subdirectory(tools)
