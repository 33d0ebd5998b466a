# The page: qline.js, qline.wasm and qline.data (the assets, font included, packed) beside the page's
# own files from web/, all in the build folder, ready for any static host.
set(QL_WEB_SOURCE "${PROJECT_SOURCE_DIR}/web")
set_target_properties(qline PROPERTIES SUFFIX ".js")
target_link_options(qline PRIVATE
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_ql_page_hidden,_ql_page_shown,_ql_probe"
  "SHELL:--pre-js ${QL_WEB_SOURCE}/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
# The packed assets are inputs of the link: a changed scene repacks.
file(GLOB_RECURSE QL_WEB_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET qline APPEND PROPERTY LINK_DEPENDS ${QL_WEB_SOURCE}/pre.js ${QL_WEB_ASSET_FILES})
# The page's files, and the offline worker stamped with a digest of this build so that the next
# load of a new build replaces the old one.
add_custom_command(TARGET qline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${QL_WEB_SOURCE} -DOUT=${PROJECT_BINARY_DIR}
          -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/web/StagePage.cmake
  VERBATIM)
