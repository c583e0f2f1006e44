# The browser build with Emscripten. zlib, libpng and SQLite come from
# scripts/web-setup (built for the web from Debian's sources); the engine's
# snapshot worker needs threads, so everything is built with -pthread, which
# in turn needs a cross-origin isolated page: tools/web/serve.py sends the
# headers, and on any other host the page's service worker adds them (web/sw.js).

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

# Links `target` as the shipped page's loader (.js), module (.wasm) and
# thread worker, and `target`_test, the same with the test hook
# (window.shellbright, the test clock) that only the browser tests load.
# tools/web/layout.py (run by scripts/web) packs the assets and lays out the
# pages from them.
function(shellbright_web_page target)
  file(GLOB js_libraries CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backends/web/*.js)
  list(FILTER js_libraries EXCLUDE REGEX "/WebTestHook\\.js$")
  set(options
    # The whole tour fits in the first 128 MB; growing stays possible for a
    # longer session. Growth with threads slows only JavaScript's reads of
    # the heap (the frame copy, a few calls a frame), hence no warning.
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAXIMUM_MEMORY=2147483648
    -Wno-pthreads-mem-growth
    # Workers for the snapshot encoder, the texture decoder and the three
    # helpers that draw a large frame's bands (engine/render/FrameThreads),
    # and one to spare, started before main: a thread beyond the pool starts
    # only once the page yields, which a frame waiting for its bands or a
    # test clock waiting for a save never does.
    -sPTHREAD_POOL_SIZE=6
    -sENVIRONMENT=web,worker
    -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
  foreach(lib ${js_libraries})
    # SHELL: keeps each pair together; CMake would merge the repeated flags.
    list(APPEND options "SHELL:--js-library ${lib}")
  endforeach()

  # The test page: the same program's sources and libraries, and the hook.
  get_target_property(main_sources ${target} SOURCES)
  get_target_property(main_libraries ${target} LINK_LIBRARIES)
  add_executable(${target}_test ${main_sources}
                 ${CMAKE_SOURCE_DIR}/engine/backends/web/WebTestHook.cpp)
  target_link_libraries(${target}_test PRIVATE ${main_libraries})
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/engine/backends/web/WebShippedHook.cpp)
  set(test_hook ${CMAKE_SOURCE_DIR}/engine/backends/web/WebTestHook.js)
  foreach(t ${target} ${target}_test)
    set_target_properties(${t} PROPERTIES SUFFIX ".js")
    target_link_options(${t} PRIVATE ${options})
    set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS ${js_libraries})
  endforeach()
  target_link_options(${target}_test PRIVATE "SHELL:--js-library ${test_hook}")
  set_property(TARGET ${target}_test APPEND PROPERTY LINK_DEPENDS ${test_hook})
endfunction()
