# Writes SITE/sw.js from TEMPLATE: the list of the site's files to cache (the
# page itself as "./", then CACHED) and a cache name made from the contents
# of all of them and of KEPT, so a new build gets a cache of its own and never
# mixes its files with an older build's. Anything else in the folder (left by
# an older build) goes, so the folder is the site as it is.
#   cmake -DSITE=folder -DTEMPLATE=sw.js -DCACHED=a;b -DKEPT=c;d -P service_worker.cmake
cmake_policy(SET CMP0057 NEW)  # IN_LIST
set(files ${CACHED} ${KEPT})
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(name ${present})
  if(NOT name IN_LIST files AND NOT name STREQUAL "sw.js")
    file(REMOVE_RECURSE ${SITE}/${name})
  endif()
endforeach()
list(SORT files)
set(contents "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND contents "${name} ${sum}\n")
endforeach()
string(SHA256 whole "${contents}")
string(SUBSTRING ${whole} 0 16 TORVEL_SITE_HASH)
list(SORT CACHED)
set(TORVEL_SITE_FILES "\"./\"")
foreach(name ${CACHED})
  string(APPEND TORVEL_SITE_FILES ", \"${name}\"")
endforeach()
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
