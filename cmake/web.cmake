# The WebAssembly build (`make web`, `make npm`): the core over the in-memory platform of
# src/platform/memory/, whose files and streams a JavaScript host holds; the page in
# VXTCONV_WEB_DIR and the npm package in VXTCONV_NPM_DIR.

set(VXTCONV_WEB_DIR ${CMAKE_BINARY_DIR}/web CACHE PATH "Where the page is written")
set(VXTCONV_NPM_DIR ${CMAKE_BINARY_DIR}/npm CACHE PATH "Where the npm package is packed")

list(FILTER VXTCONV_CORE_SOURCES EXCLUDE REGEX "^src/platform/")
list(APPEND VXTCONV_CORE_SOURCES
  src/platform/system/errors_posix.cc
  src/platform/memory/host_file_system.cc
  src/platform/memory/js_file_host.cc
)
# Without exceptions the first failure would end the module instead of the run.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The module, the page and the npm package, over the core built by the caller.
function(vxtconv_web_outputs)
  # One script that holds the module too, so that the page also works opened as a file.
  add_executable(vxtconv_wasm src/run/wasm_main.cc)
  target_link_libraries(vxtconv_wasm PRIVATE vxtconv_core)
  vxtconv_target_options(vxtconv_wasm)
  target_link_options(vxtconv_wasm PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=createVxtconvModule -sSINGLE_FILE=1 -sENVIRONMENT=web,node
    -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
    -sEXPORTED_FUNCTIONS=_vxt_run,_malloc,_free -sEXPORTED_RUNTIME_METHODS=HEAPU8)

  set(web_sources index.html page.js page.css vxtconv.js)
  list(TRANSFORM web_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/web/ OUTPUT_VARIABLE web_paths)
  add_custom_command(OUTPUT ${VXTCONV_WEB_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VXTCONV_WEB_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_paths} $<TARGET_FILE:vxtconv_wasm> ${VXTCONV_WEB_DIR}
    DEPENDS ${web_paths} vxtconv_wasm
    COMMENT "Writing the page to ${VXTCONV_WEB_DIR}")
  add_custom_target(vxtconv_web ALL DEPENDS ${VXTCONV_WEB_DIR}/index.html)

  # The npm package: the module, the API and its types, the command; packed by npm itself.
  set(npm_stage ${CMAKE_BINARY_DIR}/npm-stage)
  configure_file(web/package.json.in ${npm_stage}/package.json @ONLY)
  set(npm_sources vxtconv.js vxtconv.d.ts cli.js npm-readme.md)
  list(TRANSFORM npm_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/web/ OUTPUT_VARIABLE npm_paths)
  set(npm_tarball ${VXTCONV_NPM_DIR}/vxtconv-${PROJECT_VERSION}.tgz)
  find_program(NPM npm)
  add_custom_command(OUTPUT ${npm_tarball}
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_paths} $<TARGET_FILE:vxtconv_wasm> ${npm_stage}
    COMMAND ${CMAKE_COMMAND} -E rename ${npm_stage}/npm-readme.md ${npm_stage}/README.md
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VXTCONV_NPM_DIR}
    COMMAND ${NPM} pack --silent --offline --pack-destination ${VXTCONV_NPM_DIR} ${npm_stage}
    DEPENDS ${npm_paths} ${npm_stage}/package.json vxtconv_wasm
    COMMENT "Packing ${npm_tarball}")
  add_custom_target(vxtconv_npm DEPENDS ${npm_tarball})
endfunction()
