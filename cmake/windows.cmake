# The Windows build (cross-built by scripts/windows.sh with cmake/mingw-w64-x86_64.cmake): SDL2
# and libjpeg-turbo as that script built them for Windows (static), GL and GLU from the mingw
# system libraries. Each program is one .exe that imports only Windows system DLLs.
find_package(SDL2 REQUIRED CONFIG)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(JPEG REQUIRED)
# The C++ runtime, libgcc and winpthreads linked in: no DLL beside the program.
add_link_options(-static -static-libgcc -static-libstdc++)

# The icon, from the pictures the Linux menu uses, and the resources every program gets:
# version information and the manifest (DPI-aware, the common controls of today).
set(CQ_WINDOWS_OUT ${CMAKE_BINARY_DIR}/packaging/windows)
file(MAKE_DIRECTORY ${CQ_WINDOWS_OUT})
set(CQ_ICONS ${CMAKE_SOURCE_DIR}/packaging/icons)
find_program(CQ_CONVERT convert REQUIRED)
execute_process(
  COMMAND ${CQ_CONVERT} ${CQ_ICONS}/creaquiz-256.png ${CQ_ICONS}/creaquiz-128.png
          ${CQ_ICONS}/creaquiz-64.png ${CQ_ICONS}/creaquiz-48.png ${CQ_ICONS}/creaquiz-32.png
          ( ${CQ_ICONS}/creaquiz-32.png -resize 16x16 ) ${CQ_WINDOWS_OUT}/creaquiz.ico
  RESULT_VARIABLE converted)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "ImageMagick could not write ${CQ_WINDOWS_OUT}/creaquiz.ico")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/creaquiz.manifest
               ${CQ_WINDOWS_OUT}/creaquiz.manifest COPYONLY)

# cq_windows_program(target GUI|CONSOLE "description"): the resources, and for GUI the Windows
# subsystem (no console window opens).
function(cq_windows_program target kind description)
  set(CQ_RC_NAME ${target})
  set(CQ_RC_DESCRIPTION ${description})
  string(REPLACE "." "," CQ_RC_VERSION_COMMAS "${PROJECT_VERSION}")
  set(CQ_RC_VERSION ${PROJECT_VERSION})
  set(CQ_RC_DIR ${CQ_WINDOWS_OUT})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in
                 ${CQ_WINDOWS_OUT}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CQ_WINDOWS_OUT}/${target}.rc)
  if(kind STREQUAL "GUI")
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
endfunction()
