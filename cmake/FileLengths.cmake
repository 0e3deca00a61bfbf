# Lists the length of each of the site's game files that is longer than LONGER bytes, a line each,
# its length and its path under the site, in OUTPUT, which is rewritten only where it changes, so
# that the program that carries it is linked again only then. Run as a script, with SITE the site.
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${SITE}
  ${SITE}/head/* ${SITE}/fonts/* ${SITE}/sounds/*)
list(SORT found)
set(lines "")
foreach(path ${found})
  file(SIZE ${SITE}/${path} size)
  if(size GREATER LONGER)
    string(APPEND lines "${size} ${path}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.new "${lines}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
