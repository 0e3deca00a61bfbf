# Fills the application folder that another build bakes, for a build that only reads it: the
# sanitizers' and the web edition's. Run as a script, with SOURCE the project and FOLDER that
# build's folder. A folder that is no build is used as it is; a missing one becomes the release
# build, without its tests, whose libraries only ./check installs.
if(NOT EXISTS ${FOLDER}/CMakeCache.txt)
  if(EXISTS ${FOLDER}/head)
    return()
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${FOLDER} --preset release -DBUILD_TESTING=OFF
      --log-level=WARNING
    COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${FOLDER} --target assets
  COMMAND_ERROR_IS_FATAL ANY)
