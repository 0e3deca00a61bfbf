# The browser build: Debian's emscripten, with SDL2 and pugixml as the web preset builds them from
# Debian's sources (cmake/WebEdition.cmake). Only the Debian headers that need no building are taken from the system.

find_package(SDL2 REQUIRED CONFIG)

# A folder of links to those headers alone: /usr/include itself would hide emscripten's C library.
set(ISLES_DEBIAN_HEADERS ${PROJECT_BINARY_DIR}/debian-headers)
foreach(header nlohmann/json.hpp)
  get_filename_component(folder ${header} DIRECTORY)
  find_path(ISLES_HEADERS_${folder} ${header} PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(MAKE_DIRECTORY ${ISLES_DEBIAN_HEADERS})
  file(CREATE_LINK ${ISLES_HEADERS_${folder}}/${folder} ${ISLES_DEBIAN_HEADERS}/${folder} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ISLES_DEBIAN_HEADERS})

# The file names that asserts of ours and of the headers write into the program are those within
# the checkout, so that the same source builds the same site wherever it lies.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

# The game throws and catches; emscripten leaves that out unless asked. The browser's own
# exceptions, not emscripten's older way through a call of the page for every call that may throw.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# What this emscripten's standard library lacks, for every source of the game.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/compat.h")
