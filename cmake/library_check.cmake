# Checks over the runtime's static libraries once they are built, run with cmake -P by every
# build; a failure fails the build.
#
# Dependencies. A library may use only symbols of the libraries it depends on, directly or
# through others (DEPENDS of game_library, cmake/libraries.cmake, which refuses cycles). A
# use of any other library of the project fails the check, so that a dependency that
# would close a cycle cannot hide in the link of the whole runtime.
#
# Stand-ins. A part that is not built yet is stood in for by bodies in files named
# *_stub.cpp. When a real definition of a symbol exists
# anywhere beside its stand-in, the stand-in has outlived its part, and link order alone
# would decide which body runs: the check fails and names both. The commit that makes a
# part real deletes its stand-ins.
#
# Inputs: NM, the nm of the toolchain; LIBRARIES, '|'-separated entries
# name=archive=dependencies, the dependencies (every library the library may use) separated
# by ','.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" entries "${LIBRARIES}")
list(REMOVE_ITEM entries "")
set(libraries "")
set(stand_ins "")      # symbol ids defined in *_stub.cpp files
set(stub_files "")     # the stand-in files that still hold something
foreach(entry IN LISTS entries)
  string(REPLACE "=" ";" fields "${entry}")
  list(GET fields 0 library)
  list(GET fields 1 archive)
  list(LENGTH fields field_count)
  set(closure_${library} "")
  if(field_count GREATER 2)
    list(GET fields 2 closure)
    string(REPLACE "," ";" closure_${library} "${closure}")
  endif()
  list(APPEND libraries ${library})
  set(uses_${library} "")
  execute_process(COMMAND "${NM}" -A -g --format=sysv "${archive}"
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${archive}")
  endif()
  string(REPLACE ";" "" symbols "${symbols}")
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    # archive:member:symbol |value| class |type|size|line|section
    if(NOT line MATCHES "^.*:([^:]+):([^ |]+) *\\|[^|]*\\| *([TDBRU]) *\\|[^|]*\\|[^|]*\\|[^|]*\\|(.*)$")
      continue()
    endif()
    set(member "${CMAKE_MATCH_1}")
    set(symbol "${CMAKE_MATCH_2}")
    set(class "${CMAKE_MATCH_3}")
    # Inline functions and templates (sections of their own) may lie in any number of files.
    if(CMAKE_MATCH_4 MATCHES "\\$")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${symbol}" id)
    set(name_${id} "${symbol}")
    if(class STREQUAL "U")
      list(APPEND uses_${library} "${id}")
      continue()
    endif()
    list(APPEND defined_${id} ${library})
    string(REGEX REPLACE "\\.(obj|o)$" "" source "${member}")
    if(source MATCHES "_stub\\.cpp$")
      set(stub_${id} "${library}: ${source}")
      list(APPEND stand_ins "${id}")
      list(APPEND stub_files "${source}")
    else()
      set(real_${id} "${library}: ${source}")
    endif()
  endforeach()
endforeach()

set(problems "")
foreach(library IN LISTS libraries)
  list(REMOVE_DUPLICATES uses_${library})
  foreach(id IN LISTS uses_${library})
    if(NOT DEFINED defined_${id} OR library IN_LIST defined_${id})
      continue()  # the system's, a third party's, or its own
    endif()
    set(declared FALSE)
    foreach(definer IN LISTS defined_${id})
      if(definer IN_LIST closure_${library})
        set(declared TRUE)
      endif()
    endforeach()
    if(NOT declared)
      list(JOIN defined_${id} ", " definers)
      string(APPEND problems "  ${library} uses ${name_${id}} of ${definers}, "
                             "but does not depend on it\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Libraries use libraries they do not depend on; declare the dependency "
                      "(DEPENDS) where that makes no cycle, else move the symbol or use a "
                      "hook:\n${problems}")
endif()

foreach(id IN LISTS stand_ins)
  if(DEFINED real_${id})
    string(APPEND problems
      "  ${name_${id}} is real in ${real_${id}} and still stands in ${stub_${id}}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "Stand-ins beside real definitions; delete each stand-in in the commit "
                      "that makes its part real:\n${problems}")
endif()
list(LENGTH stand_ins count)
list(REMOVE_DUPLICATES stub_files)
list(JOIN stub_files ", " files)
message(STATUS "${count} stand-ins left, none beside a real definition (${files})")
