# The browser build with Emscripten. zlib, libpng and SQLite come from
# scripts/web-setup (built for the web from Debian's sources); the engine's
# snapshot worker needs threads, so everything is built with -pthread, which
# in turn needs a page served with cross-origin isolation (tools/web/serve.py).

set(SHELLBRIGHT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps"
    CACHE PATH "Where scripts/web-setup put the libraries built for the web")
foreach(lib z png16 sqlite3)
  if(NOT EXISTS ${SHELLBRIGHT_WEB_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "${SHELLBRIGHT_WEB_DEPS}/lib/lib${lib}.a is missing: run scripts/web-setup")
  endif()
  add_library(web_${lib} STATIC IMPORTED)
  set_target_properties(web_${lib} PROPERTIES
    IMPORTED_LOCATION ${SHELLBRIGHT_WEB_DEPS}/lib/lib${lib}.a
    INTERFACE_INCLUDE_DIRECTORIES ${SHELLBRIGHT_WEB_DEPS}/include)
endforeach()
set(shellbright_platform_libs web_png16 web_z web_sqlite3)

# The renderer's SSE2 paths run as WebAssembly SIMD.
add_compile_options(-pthread -msse2 -msimd128)
add_link_options(-pthread)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

# Links `target` as the page's loader (.js), module (.wasm) and thread
# worker, packs the assets apart from it (shellbright-assets.data and the
# script that mounts it at /assets, loaded by the page first), so that a
# changed asset needs no new link, and puts the page beside them. The page
# draws at 1x for now: the pictures made for larger frames stay out of it.
function(shellbright_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  file(GLOB js_libraries CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backends/web/*.js)
  set(options
    # The whole tour fits in the first 128 MB; growing stays possible for a
    # longer session. Growth with threads slows only JavaScript's reads of
    # the heap (the frame copy, a few calls a frame), hence no warning.
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAXIMUM_MEMORY=2147483648
    -Wno-pthreads-mem-growth
    # Workers for the snapshot encoder and the texture decoder, started
    # before main so that no thread waits for the page to yield.
    -sPTHREAD_POOL_SIZE=3
    -sENVIRONMENT=web,worker
    -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
  foreach(lib ${js_libraries})
    # SHELL: keeps each pair together; CMake would merge the repeated flags.
    list(APPEND options "SHELL:--js-library ${lib}")
  endforeach()
  target_link_options(${target} PRIVATE ${options})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${js_libraries})

  # Runs on every build, after the asset pipeline; packing takes a moment.
  add_custom_target(web_assets ALL
    COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py shellbright-assets.data
            --preload ${CMAKE_BINARY_DIR}/assets@/assets
            --exclude "*.sha256" "*CMakeFiles*" "*.cmake" "*@2x*" "*@3x*"
            --js-output=shellbright-assets.js
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Packing the assets for the page"
    VERBATIM)
  add_dependencies(web_assets assets)
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endfunction()
