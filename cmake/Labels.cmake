# The labels that `ctest -L` filters by. Each test's follow from where it is defined, so that a test
# added anywhere gets them without a list to keep: the build's device (desktop or browser), the
# first part of its name (the test folder, "program", "web", "fuzz" or "bench"), and those that a
# mark in its file gives. A mark is a comment line of its own, `// Labels: saving` (`#` in a
# script): directly above a test it labels that test, and anywhere else every test of the file, and
# of GoogleTest's those of the file's suites wherever in the folder they are defined.
# A test that CMake adds may be given labels beside it, with set_tests_properties(... LABELS).

# A test of GoogleTest, named Suite.Name, as the file defines it.
set(ISLES_GTEST_DEFINITION "TEST(_F|_P)?\\([ \t\n]*([A-Za-z0-9_]+),[ \t\n]*([A-Za-z0-9_]+)\\)"
  "\\2.\\3")

# isles_marks(FILE PREFIX COMMENT [DEFINITION NAME]): reads FILE's marks, COMMENT being how its
# comments begin, and DEFINITION a pattern that a test's definition matches, from which NAME (a
# replacement) gives the test's name. Sets ${PREFIX}FILE to the labels of every test of the file,
# ${PREFIX}NAMES to the names of the tests that it defines, and ${PREFIX}<name> to each one's labels.
function(isles_marks file prefix comment)
  file(READ ${file} text)
  # Only names are read, and CMake's lists would take these for their own.
  foreach(character ";" "[" "]")
    string(REPLACE "${character}" " " text "${text}")
  endforeach()
  # Each line ends in a blank one, so that a mark's line ends where the next line's begins.
  string(REPLACE "\n" "\n\n" text "\n${text}")
  set(mark "\n[ \t]*${comment} Labels:([ a-z]+)\n")
  set(names "")
  if(ARGC GREATER 3)
    string(REGEX MATCHALL "${ARGV3}" definitions "${text}")
    foreach(definition IN LISTS definitions)
      string(REGEX REPLACE "^${ARGV3}$" "${ARGV4}" name "${definition}")
      list(APPEND names ${name})
    endforeach()
    string(REGEX MATCHALL "${mark}\n[ \t]*${ARGV3}" marked "${text}")
    foreach(both IN LISTS marked)
      string(REPLACE "${both}" "\n" text "${text}")
      string(REGEX MATCH "${mark}" labels "${both}")
      string(REGEX REPLACE "${mark}" "\\1" labels "${labels}")
      string(REGEX REPLACE "^${mark}\n[ \t]*" "" definition "${both}")
      string(REGEX REPLACE "^${ARGV3}$" "${ARGV4}" name "${definition}")
      separate_arguments(labels UNIX_COMMAND "${labels}")
      list(APPEND own_${name} ${labels})
    endforeach()
  endif()
  string(REGEX MATCHALL "${mark}" everywhere "${text}")
  list(JOIN everywhere "" everywhere)
  string(REGEX REPLACE "${mark}" "\\1 " everywhere "${everywhere}")
  separate_arguments(everywhere UNIX_COMMAND "${everywhere}")
  set(${prefix}FILE ${everywhere} PARENT_SCOPE)
  set(${prefix}NAMES ${names} PARENT_SCOPE)
  foreach(name IN LISTS names)
    set(${prefix}${name} ${everywhere} ${own_${name}} PARENT_SCOPE)
  endforeach()
endfunction()

# isles_label(DEVICE TEST [LABEL...]): gives the test the device's label, the first part of its
# name, those given, and those that it was given beside its add_test.
function(isles_label device test)
  string(REGEX REPLACE "\\..*" "" first ${test})
  set(labels ${device} ${first} ${ARGN})
  if(COMMAND get_test_property)
    get_test_property(${test} LABELS given)
    if(given)
      list(APPEND labels ${given})
    endif()
  endif()
  list(REMOVE_DUPLICATES labels)
  set_tests_properties(${test} PROPERTIES LABELS "${labels}")
endfunction()

# isles_label_gtest(DEVICE FOLDER TESTS SOURCE...): labels the tests that GoogleTest lists for a
# test folder once ctest runs, by the marks of the folder's sources.
function(isles_label_gtest device folder tests)
  foreach(source IN LISTS ARGN)
    isles_marks(${source} marks_ "//" ${ISLES_GTEST_DEFINITION})
    foreach(name IN LISTS marks_NAMES)
      list(APPEND labels_${name} ${marks_${name}})
      # A suite's tests in another file of the folder are labelled as those of this one.
      string(REGEX REPLACE "\\..*" "" suite ${name})
      list(APPEND suite_${suite} ${marks_FILE})
    endforeach()
  endforeach()
  foreach(test IN LISTS tests)
    # folder.Suite.Name, or folder.Instances/Suite.Name/case for a test of parameters.
    string(REGEX REPLACE "^[^.]*\\.([^/]*/)?([^/]*)(/.*)?$" "\\2" name "${test}")
    string(REGEX REPLACE "\\..*" "" suite ${name})
    isles_label(${device} ${test} ${labels_${name}} ${suite_${suite}})
  endforeach()
endfunction()

# isles_label_folder(DEVICE): labels the tests that this folder adds, at its end, as a test's
# properties are set only in its own folder.
function(isles_label_folder device)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    isles_label(${device} ${test})
  endforeach()
endfunction()

# isles_check_labels(DEVICE): a test that no test of the build is left without its labels, as one
# in a folder that does not call isles_label_folder would be, and that every test of the saving
# table of docs/tests.md that this build has runs under `-L saving`.
function(isles_check_labels device)
  add_test(NAME ctest.labels
    COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
      -DDEVICE=${device} -DTABLE=${PROJECT_SOURCE_DIR}/docs/tests.md
      -P ${PROJECT_SOURCE_DIR}/cmake/LabelsCheck.cmake)
  isles_label(${device} ctest.labels)
endfunction()
