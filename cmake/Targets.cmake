find_program(CCACHE ccache)
if(CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      ${CCACHE})
endif()

# The device that this build is for. What only one device has lies in a folder named for it, beside
# the code that both share, and a build takes its own device's folders and leaves the other's out.
if(EMSCRIPTEN)
  set(ISLES_DEVICE browser)
  set(ISLES_OTHER_DEVICE desktop)
else()
  set(ISLES_DEVICE desktop)
  set(ISLES_OTHER_DEVICE browser)
endif()

# Every .cpp in and below the current folder, but for main.cpp and the other device's.
function(isles_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  list(FILTER sources EXCLUDE REGEX "(^|/)main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "(^|/)${ISLES_OTHER_DEVICE}/")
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

# isles_programs(RESULT FOLDER): the programs that FOLDER and those below it build.
function(isles_programs result folder)
  set(programs)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL EXECUTABLE)
      list(APPEND programs ${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below ${folders})
    isles_programs(found ${below})
    list(APPEND programs ${found})
  endforeach()
  set(${result} ${programs} PARENT_SCOPE)
endfunction()
