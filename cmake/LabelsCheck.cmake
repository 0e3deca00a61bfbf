# Fails if a test of the build has no labels, or if a test that the saving table of docs/tests.md
# names, and that this build has, does not run under `ctest -L saving`. A name of the table ending
# in * stands for every test that begins so.
#   cmake -DCTEST=<ctest> -DBUILD=<the build> -DDEVICE=<desktop|browser> -DTABLE=<docs/tests.md>
#     -P cmake/LabelsCheck.cmake

cmake_minimum_required(VERSION 3.25)

# The names of the tests that `ctest -N` lists with these options.
function(tests result)
  execute_process(COMMAND ${CTEST} --test-dir ${BUILD} -N ${ARGN} OUTPUT_VARIABLE listed
    COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" lines "${listed}")
  list(TRANSFORM lines REPLACE "^Test +#[0-9]+: " "")
  set(${result} ${lines} PARENT_SCOPE)
endfunction()

set(failed 0)
tests(unlabelled -LE "^${DEVICE}$")
foreach(test IN LISTS unlabelled)
  message(SEND_ERROR "${test} has no labels")
  math(EXPR failed "${failed} + 1")
endforeach()

# The first column of the table under "## Saving".
file(READ ${TABLE} text)
string(FIND "${text}" "\n## Saving\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${TABLE} has no part headed Saving")
endif()
string(SUBSTRING "${text}" ${start} -1 text)
string(REGEX REPLACE "^\n## Saving\n([^#]*).*" "\\1" text "${text}")
string(REGEX MATCHALL "\n\\| [^|]*" cells "${text}")
set(named "")
foreach(cell IN LISTS cells)
  string(REGEX MATCHALL "`[^`]+`" names "${cell}")
  list(TRANSFORM names REPLACE "`" "")
  list(APPEND named ${names})
endforeach()
if(NOT named)
  message(FATAL_ERROR "The saving table of ${TABLE} names no tests")
endif()

tests(all)
tests(saving -L "^saving$")
set(parts ${all})
list(TRANSFORM parts REPLACE "\\..*" "")
list(REMOVE_DUPLICATES parts)
foreach(name IN LISTS named)
  string(REGEX REPLACE "\\..*" "" part "${name}")
  if(NOT part IN_LIST parts)
    continue()  # Another build's.
  endif()
  string(REPLACE "." "\\." pattern "${name}")
  string(REGEX REPLACE "\\*$" ".*" pattern "${pattern}")
  set(matching ${all})
  list(FILTER matching INCLUDE REGEX "^${pattern}$")
  if(NOT matching)
    message(SEND_ERROR "The saving table names ${name}, which is no test of this build")
    math(EXPR failed "${failed} + 1")
  endif()
  foreach(test IN LISTS matching)
    if(NOT test IN_LIST saving)
      message(SEND_ERROR "${test} is in the saving table but not under -L saving")
      math(EXPR failed "${failed} + 1")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed} test(s) wrongly labelled")
endif()
list(LENGTH saving count)
message(STATUS "Every test has its labels, and ${count} run under -L saving")
