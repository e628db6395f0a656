# The source list of orvandel-cli's work (everything but main.cpp), shared by the main
# build and the fuzz build, which runs the whole tool on each input. Each command is a file
# of commands/; CommandTable.cpp lists them.
set(ORVANDEL_CLI_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ORVANDEL_CLI_SOURCES
  ${ORVANDEL_CLI_DIR}/CliApp.cpp
  ${ORVANDEL_CLI_DIR}/CommandTable.cpp
  ${ORVANDEL_CLI_DIR}/CommandDocs.cpp
  ${ORVANDEL_CLI_DIR}/Session.cpp
  ${ORVANDEL_CLI_DIR}/MapInfo.cpp
  ${ORVANDEL_CLI_DIR}/PluginProcess.cpp
  ${ORVANDEL_CLI_DIR}/RaceImport.cpp
  ${ORVANDEL_CLI_DIR}/TextProgress.cpp
  ${ORVANDEL_CLI_DIR}/commands/Append.cpp
  ${ORVANDEL_CLI_DIR}/commands/Check.cpp
  ${ORVANDEL_CLI_DIR}/commands/Convert.cpp
  ${ORVANDEL_CLI_DIR}/commands/Fairness.cpp
  ${ORVANDEL_CLI_DIR}/commands/Generate.cpp
  ${ORVANDEL_CLI_DIR}/commands/Help.cpp
  ${ORVANDEL_CLI_DIR}/commands/Info.cpp
  ${ORVANDEL_CLI_DIR}/commands/Races.cpp
  ${ORVANDEL_CLI_DIR}/commands/Render.cpp
  ${ORVANDEL_CLI_DIR}/commands/Templates.cpp)

# Defines orvandel_cli_support from the list above; needs orvandel_core. Options are
# parsed with CLI11 and JSON written with nlohmann-json, both header-only.
macro(orvandel_add_cli_library)
  find_path(ORVANDEL_CLI11_INCLUDE CLI/CLI.hpp REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  add_library(orvandel_cli_support STATIC ${ORVANDEL_CLI_SOURCES})
  target_include_directories(orvandel_cli_support PUBLIC ${ORVANDEL_CLI_DIR})
  target_include_directories(orvandel_cli_support SYSTEM PRIVATE ${ORVANDEL_CLI11_INCLUDE})
  target_link_libraries(orvandel_cli_support PUBLIC orvandel_core PRIVATE nlohmann_json::nlohmann_json)
endmacro()
