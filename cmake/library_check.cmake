# Checks over the runtime's static libraries once they are built, run with cmake -P by every
# build; a failure fails the build.
#
# Stand-ins. A part that is not built yet is stood in for by bodies in files named
# *_stub.cpp (and by the placeholder rows of the builtin list, whose handlers are made in
# script/builtins/builtin_placeholders_stub.cpp). When a real definition of a symbol exists
# anywhere beside its stand-in, the stand-in has outlived its part, and link order alone
# would decide which body runs: the check fails and names both. The commit that makes a
# part real deletes its stand-ins.
#
# Inputs: NM, the nm of the toolchain; LIBRARIES, '|'-separated name=archive pairs.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" pairs "${LIBRARIES}")
list(REMOVE_ITEM pairs "")
set(stand_ins "")      # symbol ids defined in *_stub.cpp files
set(stub_files "")     # the stand-in files that still hold something
foreach(pair IN LISTS pairs)
  string(REGEX REPLACE "=.*$" "" library "${pair}")
  string(REGEX REPLACE "^[^=]*=" "" archive "${pair}")
  execute_process(COMMAND "${NM}" -A -g --defined-only --format=sysv "${archive}"
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${archive}")
  endif()
  string(REPLACE ";" "" symbols "${symbols}")
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    # archive:member:symbol |value| class |type|size|line|section
    if(NOT line MATCHES "^.*:([^:]+):([^ |]+) *\\|[^|]*\\| *([TDBR]) *\\|[^|]*\\|[^|]*\\|[^|]*\\|(.*)$")
      continue()
    endif()
    set(member "${CMAKE_MATCH_1}")
    set(symbol "${CMAKE_MATCH_2}")
    # Inline functions and templates (sections of their own) may lie in any number of files.
    if(CMAKE_MATCH_4 MATCHES "\\$")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${symbol}" id)
    string(REGEX REPLACE "\\.(obj|o)$" "" source "${member}")
    if(source MATCHES "_stub\\.cpp$")
      set(stub_${id} "${library}: ${source}")
      set(name_${id} "${symbol}")
      list(APPEND stand_ins "${id}")
      list(APPEND stub_files "${source}")
    else()
      set(real_${id} "${library}: ${source}")
    endif()
  endforeach()
endforeach()

set(problems "")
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
