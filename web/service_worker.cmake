# Writes SITE/sw.js from TEMPLATE: the list of the site's files to cache and
# a cache name made from their contents, so a new build gets a cache of its
# own and never mixes its files with an older build's. Anything else in the
# folder (left by an older build) goes, so the folder is the site as it is.
#   cmake -DSITE=folder -DTEMPLATE=sw.js -DFILES=a;b;c -P service_worker.cmake
cmake_policy(SET CMP0057 NEW)  # IN_LIST
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(name ${present})
  if(NOT name IN_LIST FILES AND NOT name STREQUAL "sw.js")
    file(REMOVE_RECURSE ${SITE}/${name})
  endif()
endforeach()
list(SORT FILES)
set(contents "")
set(TORVEL_SITE_FILES "\"./\"")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND contents "${name} ${sum}\n")
  string(APPEND TORVEL_SITE_FILES ", \"${name}\"")
endforeach()
string(SHA256 whole "${contents}")
string(SUBSTRING ${whole} 0 16 TORVEL_SITE_HASH)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
