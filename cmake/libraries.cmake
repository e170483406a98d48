# The libraries of the runtime and their link dependencies, shared by the Windows and the
# native build.
#
#   game_library(name source... [DEPENDS library...] [LIBS other...])
#
# makes one static library. DEPENDS names every library of this project whose symbols it
# uses, and nothing more: the libraries form a layered graph, from the host's base services
# at the bottom to the runtime at the top, and game_check_library_graph() refuses a cycle
# when the build is configured. LIBS names third-party and system libraries. The Windows
# build also checks after every build that each library uses only what it declares
# (cmake/library_check.cmake), so that a new dependency cannot hide in the link.
#
#   game_runtime_sources(source...)
#
# gives the runtime, the one library on top that joins the subsystems together (start-up,
# the window procedures, the script runtime's start and stop, the builtin table), sources
# of the calling folder. Nothing below the runtime may use them.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_LIBS})
  set_property(TARGET ${name} PROPERTY GAME_DEPENDS "${ARG_DEPENDS}")
  set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
endfunction()

function(game_runtime_sources)
  foreach(source IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY GAME_RUNTIME_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
  endforeach()
endfunction()

# The libraries that `name` uses directly and through others, into the variable `out`;
# FATAL_ERROR when a path of dependencies leads back to a library on it.
function(game_library_closure name out)
  set(closure "")
  set(path "${name}")
  _game_library_walk("${name}")
  set(${out} "${closure}" PARENT_SCOPE)
endfunction()

# Depth-first walk below `library`, with `path` (the libraries being walked) and `closure`
# (every library reached) in the caller's scope.
macro(_game_library_walk library)
  get_property(_deps_${library} TARGET ${library} PROPERTY GAME_DEPENDS)
  foreach(_dep_${library} IN LISTS _deps_${library})
    if(NOT TARGET ${_dep_${library}})
      message(FATAL_ERROR "${library} depends on ${_dep_${library}}, which is no library")
    endif()
    if(_dep_${library} IN_LIST path)
      list(APPEND path ${_dep_${library}})
      list(JOIN path " -> " cycle)
      message(FATAL_ERROR "The libraries depend on each other in a cycle: ${cycle}. "
                          "Move what both need below both, or replace the call upwards by a hook.")
    endif()
    if(NOT _dep_${library} IN_LIST closure)
      list(APPEND closure ${_dep_${library}})
      list(APPEND path ${_dep_${library}})
      _game_library_walk(${_dep_${library}})
      list(POP_BACK path)
    endif()
  endforeach()
endmacro()

# Refuses a cycle among the libraries, and gives each library's target the property
# GAME_CLOSURE, every library it may use, for the build's library check.
function(game_check_library_graph)
  get_property(libraries GLOBAL PROPERTY GAME_LIBRARIES)
  foreach(library IN LISTS libraries)
    game_library_closure(${library} closure)
    set_property(TARGET ${library} PROPERTY GAME_CLOSURE "${closure}")
  endforeach()
endfunction()
