# Fuzzes with FUZZER for ISLES_FUZZ_SECONDS (from the environment; 20 unless set), starting from
# SEEDS, a list of files joined by commas, and from what earlier runs kept in CORPUS, where it keeps
# what it finds. Fails on any input that fails the fuzzer.

cmake_minimum_required(VERSION 3.25)

set(seconds 20)
if(DEFINED ENV{ISLES_FUZZ_SECONDS})
  set(seconds $ENV{ISLES_FUZZ_SECONDS})
endif()
string(REPLACE "," ";" seeds "${SEEDS}")
file(MAKE_DIRECTORY ${CORPUS})
file(COPY ${seeds} DESTINATION ${CORPUS})
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -timeout=10 -print_final_stats=1
  ${CORPUS} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The fuzzer failed (${code}): the input that failed it is named above")
endif()
