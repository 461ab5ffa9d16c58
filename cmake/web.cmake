# The browser build's libraries (emcmake, from scripts/web.sh). SDL2, Bullet and SQLite are built
# from Debian's source packages into WEB_DEPS by scripts/web.sh; the header-only libraries are
# Debian's own headers, reached through a folder of links so the compiler never sees the host's
# C library headers. The targets carry the names the desktop's find_package calls give.
enable_language(C)  # SQLite and the AES are C
set(WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "dependencies built from Debian's sources by scripts/web.sh")
set(WEB_SOURCES "${WEB_DEPS}/../src" CACHE PATH "Debian's source packages, unpacked by scripts/web.sh")
set(WEB_PREFIX ${WEB_DEPS}/prefix)

set(WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(h glm nlohmann spdlog fmt CLI stb)
  if(NOT EXISTS ${WEB_HEADERS}/${h})
    file(CREATE_LINK /usr/include/${h} ${WEB_HEADERS}/${h} SYMBOLIC)
  endif()
endforeach()

# The standard library of this toolchain lacks <coroutine> and the floating-point <charconv>.
set(WEB_COMPAT ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web/include)
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
include_directories(BEFORE SYSTEM ${WEB_COMPAT})

# An imported library of headers (INCLUDE), definitions (DEFINE) and archives (LINK).
function(web_interface name)
  cmake_parse_arguments(W "" "" "INCLUDE;DEFINE;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${W_INCLUDE})
  target_compile_definitions(${name} INTERFACE ${W_DEFINE})
  target_link_libraries(${name} INTERFACE ${W_LINK})
endfunction()

web_interface(glm::glm INCLUDE ${WEB_HEADERS})
web_interface(nlohmann_json::nlohmann_json INCLUDE ${WEB_HEADERS})
web_interface(CLI11::CLI11 INCLUDE ${WEB_HEADERS})
web_interface(spdlog::spdlog INCLUDE ${WEB_HEADERS} DEFINE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
web_interface(Threads::Threads)  # one thread in the page
set(WEB_LIB ${WEB_PREFIX}/lib)
web_interface(PkgConfig::BULLET INCLUDE ${WEB_PREFIX}/include/bullet
              LINK ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a)
web_interface(SDL2::SDL2 INCLUDE ${WEB_PREFIX}/include/SDL2 LINK ${WEB_LIB}/libSDL2.a)

# SQLite from its amalgamation. The page is the only writer of its store, so the write-ahead log
# keeps its index in memory (exclusive locking) instead of in a shared-memory file.
add_library(web_sqlite STATIC ${WEB_DEPS}/sqlite-gen/sqlite3.c)
target_include_directories(web_sqlite PUBLIC ${WEB_DEPS}/sqlite-gen)
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_DEFAULT_LOCKING_MODE=1
                           SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

# The profile cipher's AES: mbed TLS's block cipher from Debian's source package.
file(GLOB WEB_MBEDTLS_DIR LIST_DIRECTORIES true ${WEB_SOURCES}/mbedtls-*)
add_library(web_aes STATIC ${WEB_MBEDTLS_DIR}/library/aes.c ${WEB_MBEDTLS_DIR}/library/platform_util.c)
target_include_directories(web_aes PUBLIC ${WEB_MBEDTLS_DIR}/include)
set(CIPHER_LIB web_aes)
set(GL_LIB "")

# Desktop back ends the browser build replaces with those in src/platform/web.
set(WEB_REPLACED_SRC store/aes_cbc_openssl.cpp store/store_folder_disk.cpp desktop/data_folder.cpp
    desktop/frame_loop.cpp)
file(GLOB WEB_PLATFORM_SRC CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/*.cpp)
# EM_ASM's JavaScript names its arguments $0, $1, ...
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/frame_loop_web.cpp PROPERTIES
                            COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

# The game's page: the program, its shipped data preloaded into the page's file system (with the
# interface font at the path the renderer opens), the store folder on IndexedDB and the page shell.
function(web_game_page target)
  set(page ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/page)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_compile_definitions(app PUBLIC BRAWLER_ASSETS_DIR="/assets" PRIVATE BRAWLER_ASSETS_FROM_BIN="../assets")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                        LINK_DEPENDS "${page}/shell.html;${page}/pre.js;${page}/library_funcs.json;${page}/site.cjs;${page}/sw.js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXPORTED_FUNCTIONS=_main,_brawler_state_dump,_brawler_find_button,_brawler_run_program,_brawler_text_field_focus,_brawler_text_field_input,_brawler_text_field_end -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    -sMINIFY_HTML=0 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library_funcs.json -lidbfs.js
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@${font}"
    "SHELL:--pre-js ${page}/pre.js"
    "SHELL:--shell-file ${page}/shell.html")
  # The served folder (site/ beside the build folder) holds the page's files and nothing else.
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND node ${page}/site.cjs ${CMAKE_BINARY_DIR} ${WEB_SITE_DIR} VERBATIM)
endfunction()
set(WEB_SITE_DIR "${CMAKE_BINARY_DIR}/../site" CACHE PATH "the folder the page is served from")

# The browser build's own tests (ctest in the web build folder): the cipher's known answers and
# round trips run under node on the browser build's AES, and the page's smoke test in headless
# chromium (tests/web/smoke.cjs, with puppeteer-core installed by scripts/web.sh).
enable_testing()
function(web_tests)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_executable(web_cipher_test tests/data_profile/cipher_test.cpp)
  target_link_libraries(web_cipher_test PRIVATE game gtest_main)
  # The test reads the shipped keys from the game scene's file: node's own file system serves it.
  target_include_directories(web_cipher_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_compile_definitions(web_cipher_test PRIVATE BRAWLER_ASSETS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/assets")
  target_link_options(web_cipher_test PRIVATE -sNODERAWFS=1)
  # Node's own fetch would make the program load its wasm as a page does; Debian's node 18 has
  # tail calls (the routines' symmetric transfer) only behind a flag.
  add_test(NAME web_cipher COMMAND node --no-experimental-fetch --experimental-wasm-return-call
           $<TARGET_FILE:web_cipher_test>)
  add_test(NAME web_server COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/server_test.cjs)
  set_tests_properties(web_server PROPERTIES TIMEOUT 60)
  add_test(NAME web_smoke COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/smoke.cjs ${WEB_SITE_DIR}
           ${CMAKE_BINARY_DIR}/../screenshots)
  set_tests_properties(web_smoke PROPERTIES TIMEOUT 900 ENVIRONMENT "NODE_PATH=${CMAKE_BINARY_DIR}/../smoke/node_modules")
  # The page joins a match server on this machine (the desktop build's program serves it; skipped
  # without a desktop build in build/ or BRAWLER_DESKTOP_BIN).
  add_test(NAME web_online COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/online.cjs ${WEB_SITE_DIR}
           ${CMAKE_BINARY_DIR}/../screenshots)
  set_tests_properties(web_online PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                       ENVIRONMENT "NODE_PATH=${CMAKE_BINARY_DIR}/../smoke/node_modules")
endfunction()
