# The source list of orvandel-cli's work (everything but main.cpp), shared by the main
# build and the fuzz build, which runs the whole tool on each input.
set(ORVANDEL_CLI_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ORVANDEL_CLI_SOURCES
  ${ORVANDEL_CLI_DIR}/CliApp.cpp
  ${ORVANDEL_CLI_DIR}/MapInfo.cpp
  ${ORVANDEL_CLI_DIR}/RaceImport.cpp
  ${ORVANDEL_CLI_DIR}/TextProgress.cpp)

# Defines orvandel_cli_support from the list above; needs orvandel_core.
macro(orvandel_add_cli_library)
  add_library(orvandel_cli_support STATIC ${ORVANDEL_CLI_SOURCES})
  target_include_directories(orvandel_cli_support PUBLIC ${ORVANDEL_CLI_DIR})
  target_link_libraries(orvandel_cli_support PUBLIC orvandel_core)
endmacro()
