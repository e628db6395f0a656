# The libFuzzer targets, one per reader and one running the whole orvandel-cli, over the
# orvandel_core and orvandel_cli_support of the including build, which must compile with
# clang's -fsanitize=fuzzer-no-link (and the sanitizers).
set(ORVANDEL_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
foreach(target NativeMap ExchangeMap Definitions Templates Cli RaceFile)
  add_executable(fuzz_${target} ${ORVANDEL_FUZZ_DIR}/${target}Fuzzer.cpp
    ${ORVANDEL_FUZZ_DIR}/FuzzSupport.cpp)
  target_link_libraries(fuzz_${target} PRIVATE orvandel_core)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()
target_link_libraries(fuzz_Cli PRIVATE orvandel_cli_support)
