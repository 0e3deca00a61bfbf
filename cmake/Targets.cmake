find_program(CCACHE ccache)
if(CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      ${CCACHE})
endif()

# Every .cpp in and below the current folder, but for main.cpp.
function(isles_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/browser/")  # What only the browser build has.
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# The current folder of src/ as the library isles_<name>, standing on the modules listed after it.
function(isles_library name)
  isles_sources(sources)
  add_library(isles_${name} STATIC ${sources})
  target_include_directories(isles_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  list(TRANSFORM ARGN PREPEND isles_)
  target_link_libraries(isles_${name} PUBLIC ${ARGN})
endfunction()
