# One case of the layer check of cmake/KvfLayers.cmake:
#   cmake -DKVF_SOURCE_DIR=<project> -DCASE=<case> -P layers_case.cmake
# The cases run on the fixture trees of layers/; the case "src" checks the
# includes of the project itself, as they are now rather than at the last
# configure.
cmake_minimum_required(VERSION 3.25)
include(${KVF_SOURCE_DIR}/cmake/KvfLayers.cmake)
set(fixture ${CMAKE_CURRENT_LIST_DIR}/layers)

# The links of the good tree, one folder after the other from the bottom.
function(link_good low side high top)
  foreach(folder IN ITEMS low side high top)
    kvf_check_links(${folder} ${fixture}/good/src/${folder} "${${folder}}")
  endforeach()
endfunction()

if(CASE STREQUAL "src")
  kvf_read_layers(${KVF_SOURCE_DIR}/docs/architecture.md)
  kvf_check_includes(${KVF_SOURCE_DIR}/src)
  return()
endif()
if(CASE STREQUAL "upward_row")
  kvf_read_layers(${fixture}/upward.md)
  return()
endif()

kvf_read_layers(${fixture}/docs/architecture.md)
if(CASE STREQUAL "includes_allowed")
  kvf_check_includes(${fixture}/good/src)
elseif(CASE STREQUAL "include_forbidden")
  kvf_check_includes(${fixture}/bad/src)
elseif(CASE STREQUAL "folder_without_row")
  kvf_check_includes(${fixture}/unlisted/src)
elseif(CASE STREQUAL "links_agree")
  link_good("" "kvf_low" "kvf_low" "kvf_high;kvf_side")
elseif(CASE STREQUAL "link_outside_row")
  link_good("" "kvf_low" "kvf_low;kvf_side" "kvf_high;kvf_side")
elseif(CASE STREQUAL "link_unused")
  link_good("" "kvf_low" "kvf_low" "kvf_high;kvf_side;kvf_low")
elseif(CASE STREQUAL "row_not_linked")
  link_good("" "kvf_low" "kvf_low" "kvf_high")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
