# Plants includes that break the layers, one at a time, in a copy of src/, and fails unless
# cmake/Layers.cmake refuses each of them and passes the copy as it stands.
#   cmake -DROOT=<the project> -DSCRATCH=<a folder to copy into> -P cmake/LayersTest.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${ROOT}/src DESTINATION ${SCRATCH})
file(COPY ${ROOT}/docs/architecture.md DESTINATION ${SCRATCH}/docs)

# Each case: the file that it is planted in, and the include.
set(cases
  engine/stage.cpp "#include <battle/basics.h>"
  engine/stage.cpp "#include \"../realm/home.h\""
  engine/stage.cpp "#include <SDL2/SDL.h>"
  engine/stage.cpp "#  include \"SDL_rect.h\""
  engine/stage.cpp "#include ISLES_UNKNOWN_HEADER"
  shell/app.cpp "#include \"host/host.h\""
  host/system.cpp "#include \"desktop/user_folder.h\""
  host/desktop/png.cpp "#include <emscripten.h>"
  host/browser/page_loop.cpp "#include <png.h>"
  game/game.h "#include <SDL.h>")

function(run result)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${ROOT}/cmake/Layers.cmake
    RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  set(${result} ${code} PARENT_SCOPE)
endfunction()

run(code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The layers refuse src/ as it stands")
endif()
set(missed 0)
while(cases)
  list(POP_FRONT cases file include)
  file(READ ${SCRATCH}/src/${file} text)
  file(WRITE ${SCRATCH}/src/${file} "${include}\n${text}")
  run(code)
  file(WRITE ${SCRATCH}/src/${file} "${text}")
  if(code EQUAL 0)
    message(SEND_ERROR "The layers let src/${file} have ${include}")
    math(EXPR missed "${missed} + 1")
  endif()
endwhile()
if(missed)
  message(FATAL_ERROR "${missed} planted include(s) went unseen")
endif()
