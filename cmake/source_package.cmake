# Read by cpack when it runs. For the source tarball, leaves out every folder of the source
# tree that holds a CMake cache then, whatever its name: a build tree made after this one.
if(CPACK_INSTALLED_DIRECTORIES)
  file(GLOB caches ${CPACK_OVANTIC_SOURCE_DIR}/*/CMakeCache.txt)
  foreach(cache IN LISTS caches)
    get_filename_component(tree ${cache} DIRECTORY)
    get_filename_component(tree ${tree} NAME)
    string(REGEX REPLACE "([][+.*?()^$|\\{}])" "\\\\\\1" tree "${tree}")
    list(APPEND CPACK_IGNORE_FILES "^${CPACK_OVANTIC_SOURCE_REGEX}/${tree}(/|$)")
  endforeach()
endif()
