# The web edition from its parts, each a build of its own that this one runs in turn: the
# application folder that the desktop build bakes, SDL2 and pugixml built for the browser from
# Debian's source packages, and then the game itself, built by emscripten, whose site is site/.
# Its tests are those of the site in a browser.
include(ExternalProject)

set(ISLES_APP_DIR ${PROJECT_SOURCE_DIR}/build/release CACHE PATH
    "The desktop build whose baked files the site carries, built first; or a folder of them")
find_program(ISLES_EMCC emcc REQUIRED)
get_filename_component(emscripten ${ISLES_EMCC} REALPATH)
get_filename_component(emscripten ${emscripten} DIRECTORY)
set(ISLES_EMSCRIPTEN_TOOLCHAIN ${emscripten}/cmake/Modules/Platform/Emscripten.cmake CACHE FILEPATH
    "Emscripten's toolchain file")
execute_process(COMMAND ${ISLES_EMCC} -dumpversion OUTPUT_VARIABLE emscripten_version
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Emscripten's tools are Node programs whose modules Debian keeps here.
set(emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(libraries ${PROJECT_BINARY_DIR}/libraries)
# The libraries' asserts name their sources within the checkout, as the game's do (cmake/Web.cmake).
set(prefix_map -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
set(site ${PROJECT_BINARY_DIR}/site)

ExternalProject_Add(app-folder
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${ISLES_APP_DIR}
  CONFIGURE_COMMAND ""
  BUILD_COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DFOLDER=${ISLES_APP_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/AppFolder.cmake
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

# web_library(PACKAGE VERSION [SOURCE_SUBDIR FOLDER] [CMAKE OPTION...]): the source package of that
# version, built for the browser from its CMake project (in FOLDER of it) and installed into
# libraries/. The answers to its configure checks, each a run of the compiler, are taken from
# scripts/web-checks/ for the versions on that file's first line; each build leaves them in
# library-builds/PACKAGE-VERSION/checks.cmake.
function(web_library package version)
  cmake_parse_arguments(PARSE_ARGV 2 web "" SOURCE_SUBDIR "")
  set(key "# ${package}=${version} emscripten=${emscripten_version}")
  set(kept ${PROJECT_SOURCE_DIR}/scripts/web-checks/${package}.cmake)
  set(seed)
  if(EXISTS ${kept})
    file(STRINGS ${kept} first LIMIT_COUNT 1)
    if(first STREQUAL key)
      set(seed -C${kept})
    endif()
  endif()
  set(folder ${PROJECT_BINARY_DIR}/library-builds/${package}-${version})
  ExternalProject_Add(${package}
    PREFIX ${folder}
    SOURCE_DIR ${PROJECT_BINARY_DIR}/sources/${package}-${version}
    SOURCE_SUBDIR "${web_SOURCE_SUBDIR}"
    BINARY_DIR ${folder}/build
    DOWNLOAD_COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-source.sh ${package}=${version}
      ${PROJECT_BINARY_DIR}/apt <SOURCE_DIR>
    CMAKE_COMMAND ${emscripten_env} ${CMAKE_COMMAND}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS ${seed} -DCMAKE_TOOLCHAIN_FILE=${ISLES_EMSCRIPTEN_TOOLCHAIN}
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${libraries} -DCMAKE_C_FLAGS=${prefix_map}
      -DCMAKE_CXX_FLAGS=${prefix_map} ${web_UNPARSED_ARGUMENTS}
    BUILD_COMMAND ${emscripten_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
    INSTALL_COMMAND ${CMAKE_COMMAND} --install <BINARY_DIR>
    LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  ExternalProject_Add_Step(${package} checks
    COMMAND ${CMAKE_COMMAND} -DCACHE=<BINARY_DIR>/CMakeCache.txt -DKEY=${key}
      -DOUTPUT=${folder}/checks.cmake -P ${PROJECT_SOURCE_DIR}/cmake/KeptChecks.cmake
    DEPENDEES configure DEPENDERS build)
endfunction()

# SDL2 with its browser back end for the window, input, WebGL and audio; pugixml; libmpg123.
web_library(libsdl2 2.26.5+dfsg-1
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF)
web_library(pugixml 1.13-0.2
  -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF "-DCMAKE_CXX_FLAGS=-fwasm-exceptions ${prefix_map}")
# libmpg123 alone, for layer 3, as the sounds are: the browser's own decoder gives a sound only
# whole, and the music is decoded as it plays. Its CMake project uses check_type_size without
# including it, and the check cannot read a size out of emscripten's objects: wasm32's are given.
web_library(mpg123 1.31.2-1+deb12u1 SOURCE_SUBDIR ports/cmake
  -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF -DNETWORK=OFF
  -DNO_LAYER1=ON -DNO_LAYER2=ON -DNO_ICY=ON -DNO_STRING=ON -DNO_MESSAGES=ON
  -DCMAKE_PROJECT_INCLUDE=${CMAKE_ROOT}/Modules/CheckTypeSize.cmake
  -DHAVE_SIZEOF_LONG=TRUE -DSIZEOF_LONG=4 -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8)

ExternalProject_Add(game
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/game
  CMAKE_COMMAND ${emscripten_env} ${CMAKE_COMMAND}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${ISLES_EMSCRIPTEN_TOOLCHAIN}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2
    -DISLES_APP_DIR=${ISLES_APP_DIR} -DISLES_SITE_DIR=${site}
    -DISLES_WEB_EDITION=ON -DBUILD_TESTING=OFF
    -DSDL2_DIR=${libraries}/lib/cmake/SDL2 -Dpugixml_DIR=${libraries}/lib/cmake/pugixml
    -Dmpg123_DIR=${libraries}/lib/cmake/mpg123
  BUILD_COMMAND ${emscripten_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
  INSTALL_COMMAND ""
  DEPENDS app-folder libsdl2 pugixml mpg123
  BUILD_ALWAYS ON
  USES_TERMINAL_CONFIGURE ON USES_TERMINAL_BUILD ON)

# The frame's speed under Node, which the benchmarks run: built with the site, so that they find it.
add_custom_target(frame-speed ALL
  COMMAND ${emscripten_env} ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR}/game --target frame-speed
  USES_TERMINAL)
add_dependencies(frame-speed game)

# The Node packages of the tests, as web/package-lock.json pins them.
set(node_modules ${PROJECT_SOURCE_DIR}/web/node_modules)
find_program(ISLES_NPM npm REQUIRED)
add_custom_command(OUTPUT ${node_modules}/.package-lock.json
  COMMAND ${ISLES_NPM} ci --no-audit --no-fund --loglevel=error
  DEPENDS ${PROJECT_SOURCE_DIR}/web/package-lock.json
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/web
  COMMENT "Installing the Node packages of the tests")
add_custom_target(node-packages ALL DEPENDS ${node_modules}/.package-lock.json)

enable_testing()
include(cmake/Labels.cmake)
find_program(ISLES_NODE node REQUIRED)
file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/test/*.test.mjs)
foreach(test ${tests})
  get_filename_component(name ${test} NAME)
  string(REGEX REPLACE "\\.test\\.mjs$" "" name ${name})
  add_test(NAME web.${name} COMMAND ${ISLES_NODE} --test ${test})
  isles_marks(${test} marks_ "//")
  set_tests_properties(web.${name} PROPERTIES ENVIRONMENT ISLES_SITE=${site} LABELS "${marks_FILE}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${test})
endforeach()

# The benchmarks, which print figures and pass unless the program fails.
add_test(NAME bench.frame_speed COMMAND ${ISLES_NODE} ${PROJECT_BINARY_DIR}/game/frame-speed.js)
foreach(script web_speed first_visit sound_load)
  add_test(NAME bench.${script} COMMAND ${ISLES_NODE} ${PROJECT_SOURCE_DIR}/bench/${script}.mjs ${site})
endforeach()
isles_label_folder(browser)
isles_check_labels(browser)
