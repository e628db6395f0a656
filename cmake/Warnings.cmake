# The compiler warnings of our own code, set per target rather than globally, so that they
# never reach the code of other projects built in the same tree. The headers of Qt,
# GoogleTest and Google Benchmark come in as system headers and stay quiet.
option(ORVANDEL_WERROR "Treat warnings in our own code as errors" OFF)

function(orvandel_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  endif()
  if(ORVANDEL_WERROR)
    target_compile_options(${target} PRIVATE $<IF:$<BOOL:${MSVC}>,/WX,-Werror>)
  endif()
endfunction()

# Gives every compiled target defined in dir and its subfolders our warnings. Called once,
# after all the targets exist, so that a target added later gets them without a line of
# its own.
function(orvandel_warnings_in dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      orvandel_warnings(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    orvandel_warnings_in(${subdir})
  endforeach()
endfunction()
