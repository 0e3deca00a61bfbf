# The labels that `ctest -L` filters by, given by each test's name, so that a test added anywhere
# gets them: the build's device (desktop or browser), the first part of the name (the test folder,
# "program", "web" or "bench"), and those of the table below whose pattern the name matches.
set(ISLES_NAMED_LABELS
  # In a real window, on a display of their own.
  window "^program\\."
  # The record: writing it whatever happens, and reading back what was written.
  saving "\\.(Store|Record|SavedGame|DiskUserFolder|KeyedFolder|PendingFile|BrokenFiles)\\.|\\.RandomPlay\\.Edges|^program\\.(killed_in_battle|broken_file_in_play|second_copy|pipe_for_a_record)$|^web\\.device$")

# isles_label(DEVICE TEST...): gives each test its labels. Tests that exist only once ctest runs,
# such as those that GoogleTest lists, are labelled from an include file of the test folder.
function(isles_label device)
  foreach(test ${ARGN})
    string(REGEX REPLACE "\\..*" "" labels ${test})
    list(PREPEND labels ${device})
    set(table ${ISLES_NAMED_LABELS})
    while(table)
      list(POP_FRONT table label pattern)
      if(test MATCHES "${pattern}")
        list(APPEND labels ${label})
      endif()
    endwhile()
    set_tests_properties(${test} PROPERTIES LABELS "${labels}")
  endforeach()
endfunction()

# isles_label_folder(DEVICE): labels the tests that this folder adds, at its end, as a test's
# properties are set only in its own folder.
function(isles_label_folder device)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    isles_label(${device} ${tests})
  endif()
endfunction()

# isles_check_labels(DEVICE): a test that no test of the build is left without its labels, as one
# in a folder that does not call isles_label_folder would be.
function(isles_check_labels device)
  add_test(NAME ctest.labels
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${PROJECT_BINARY_DIR} -N -LE "^${device}$")
  set_tests_properties(ctest.labels PROPERTIES PASS_REGULAR_EXPRESSION "Total Tests: 0\n")
  isles_label(${device} ctest.labels)
endfunction()
