# The browser build (emcmake cmake ... -DCQ_WEB_DEPS=DIR): SDL2 and libjpeg-turbo as
# scripts/web-deps.sh built them into DIR, GL from emscripten's emulation of the fixed
# pipeline. scripts/web.sh drives it.
set(CQ_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web-deps" CACHE PATH "Where web-deps.sh put SDL2 and libjpeg")
if(NOT EXISTS "${CQ_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${CQ_WEB_DEPS}/lib/libjpeg.a")
  message(FATAL_ERROR "No SDL2 or libjpeg for the browser in ${CQ_WEB_DEPS}: run scripts/web-deps.sh ${CQ_WEB_DEPS}")
endif()

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  IMPORTED_LOCATION "${CQ_WEB_DEPS}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${CQ_WEB_DEPS}/include")
add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES
  IMPORTED_LOCATION "${CQ_WEB_DEPS}/lib/libjpeg.a"
  INTERFACE_INCLUDE_DIRECTORIES "${CQ_WEB_DEPS}/include")
# GL and GLU come with emscripten; what GLU would do for the program is in widgets/gl_web.cpp.
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(OpenGL::GLU INTERFACE IMPORTED)

option(CQ_WEB_ASSERTIONS "Check emscripten's runtime and GL emulation as the page runs" OFF)

# The program as creaquiz.js and creaquiz.wasm, for the page to load (app/backends/web.html,
# which scripts/web-site.sh lays out as the site's index.html).
function(cq_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sLEGACY_GL_EMULATION=1
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=1
    # The program's loop and its message box wait as on the desktop; asyncify turns those
    # waits into returns to the browser.
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    # The questionnaire's files arrive as packages the page chooses (see scripts/web-site.sh).
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS']"
  )
  if(CQ_WEB_ASSERTIONS)
    target_link_options(${target} PRIVATE -sASSERTIONS=1 -sGL_ASSERTIONS=1)
  endif()
endfunction()
