# Every source folder is an OBJECT library named ql_<folder>. Object libraries keep the static
# registration of component types (nothing is dropped by the linker), and an executable links exactly
# the folders it needs through ql_link_folders(), which walks the folder dependencies declared here.

function(ql_folder_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PUBLIC QL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Linking an object library passes on its usage requirements; its objects reach only the
  # executables that link it directly (ql_link_folders does that for every folder needed).
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL PROPERTY QL_DEPS_${name} "${ARG_DEPS}")
endfunction()

# Collects a folder library and everything it depends on, each once, dependencies last.
function(ql_collect out)
  set(result "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    if(NOT lib IN_LIST result)
      list(APPEND result ${lib})
      get_property(deps GLOBAL PROPERTY QL_DEPS_${lib})
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(ql_link_folders target)
  ql_collect(all ${ARGN})
  foreach(lib IN LISTS all)
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
endfunction()
