# Run by CPack before it packs: removes the .comment and .note sections from the ELF files
# of the staging folders, as Debian's own packaging does (CPack's stripping keeps them).
file(GLOB_RECURSE Staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(File IN LISTS Staged)
  if(IS_SYMLINK "${File}")
    continue()
  endif()
  file(READ "${File}" Magic LIMIT 4 HEX)
  if(Magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_ORVANDEL_OBJCOPY}" --remove-section=.comment
                            --remove-section=.note "${File}"
                    RESULT_VARIABLE Failed)
    if(Failed)
      message(FATAL_ERROR "objcopy could not strip ${File}")
    endif()
  endif()
endforeach()
