# The source lists of the core libraries, shared by the main build and the fuzz build.
# ORVANDEL_CORE_DIR is this folder.
# Headers are included from one root, src/: "core/map/MapStore.h", "gui/painting/...".
set(ORVANDEL_CORE_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(ORVANDEL_SRC_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
get_filename_component(ORVANDEL_SDK_DIR ${CMAKE_CURRENT_LIST_DIR}/../../sdk ABSOLUTE)

# The template rules: the INI reader, safe file access, the template store, the text and
# number helpers. Linked by the core and by Internal.dll, which never links the core itself.
set(ORVANDEL_RULES_SOURCES
  ${ORVANDEL_CORE_DIR}/rules/Common.cpp
  ${ORVANDEL_CORE_DIR}/rules/Cp1252.cpp
  ${ORVANDEL_CORE_DIR}/rules/FileAccess.cpp
  ${ORVANDEL_CORE_DIR}/rules/GalaxyConfig.cpp
  ${ORVANDEL_CORE_DIR}/rules/IniFile.cpp
  ${ORVANDEL_CORE_DIR}/rules/LargePages.cpp
  ${ORVANDEL_CORE_DIR}/rules/NumberSyntax.cpp
  ${ORVANDEL_CORE_DIR}/rules/StringList.cpp)

# Everything else the program and orvandel-cli share, none of it knowing Qt.
set(ORVANDEL_CORE_SOURCES
  ${ORVANDEL_CORE_DIR}/document/MapDocument.cpp
  ${ORVANDEL_CORE_DIR}/map/MapStore.cpp
  ${ORVANDEL_CORE_DIR}/map/RaceList.cpp
  ${ORVANDEL_CORE_DIR}/settings/ProductionItems.cpp
  ${ORVANDEL_CORE_DIR}/settings/Settings.cpp
  ${ORVANDEL_CORE_DIR}/settings/TemplateList.cpp
  ${ORVANDEL_CORE_DIR}/program/DialogFolders.cpp
  ${ORVANDEL_CORE_DIR}/program/ProgramArguments.cpp
  ${ORVANDEL_CORE_DIR}/program/RecentFiles.cpp
  ${ORVANDEL_CORE_DIR}/program/Startup.cpp
  ${ORVANDEL_CORE_DIR}/program/WorkingFolder.cpp
  ${ORVANDEL_CORE_DIR}/recovery/RecoveryFiles.cpp
  ${ORVANDEL_CORE_DIR}/recovery/RecoveryWriter.cpp
  ${ORVANDEL_CORE_DIR}/check/ExportCheck.cpp
  ${ORVANDEL_CORE_DIR}/check/MapCheck.cpp
  ${ORVANDEL_CORE_DIR}/check/PlanetRules.cpp
  ${ORVANDEL_CORE_DIR}/fairness/Fairness.cpp
  ${ORVANDEL_CORE_DIR}/fairness/FairnessOutliers.cpp
  ${ORVANDEL_CORE_DIR}/defeditor/DefinitionsCopy.cpp
  ${ORVANDEL_CORE_DIR}/defeditor/DefinitionsEdits.cpp
  ${ORVANDEL_CORE_DIR}/gameparams/GameOptions.cpp
  ${ORVANDEL_CORE_DIR}/gameparams/GameSettings.cpp
  ${ORVANDEL_CORE_DIR}/gameparams/RaceChecks.cpp
  ${ORVANDEL_CORE_DIR}/gameparams/RaceFile.cpp
  ${ORVANDEL_CORE_DIR}/generation/DynamicLibrary.cpp
  ${ORVANDEL_CORE_DIR}/generation/GeneratorHost.cpp
  ${ORVANDEL_CORE_DIR}/generation/GenerationPreview.cpp
  ${ORVANDEL_CORE_DIR}/generation/MapGeneration.cpp
  ${ORVANDEL_CORE_DIR}/generation/TemplateChoice.cpp
  ${ORVANDEL_CORE_DIR}/generation/PluginList.cpp
  ${ORVANDEL_CORE_DIR}/generation/ProgressCallback.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/ExchangeExport.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/ExchangeImport.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/FormatSelection.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/MapFormats.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/MapCommit.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/MapFileResult.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/MapTextWriter.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/NativeMapFile.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/PlanetOrder.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/TextScanner.cpp
  ${ORVANDEL_CORE_DIR}/mapfiles/TurnZeroReport.cpp
  ${ORVANDEL_CORE_DIR}/view/MapFrame.cpp
  ${ORVANDEL_CORE_DIR}/view/MapLabels.cpp
  ${ORVANDEL_CORE_DIR}/view/MapView.cpp
  ${ORVANDEL_CORE_DIR}/view/RaceColours.cpp
  ${ORVANDEL_CORE_DIR}/view/ViewNavigation.cpp
  ${ORVANDEL_CORE_DIR}/editing/EditHistory.cpp
  ${ORVANDEL_CORE_DIR}/editing/MapEdits.cpp
  ${ORVANDEL_CORE_DIR}/editing/PlanetClipboard.cpp
  ${ORVANDEL_CORE_DIR}/editing/PlanetEdits.cpp
  ${ORVANDEL_CORE_DIR}/editing/PlanetEntry.cpp
  ${ORVANDEL_CORE_DIR}/editing/PlanetGrid.cpp
  ${ORVANDEL_CORE_DIR}/editing/PlanetNudge.cpp
  ${ORVANDEL_CORE_DIR}/editing/PlanetProperties.cpp
  ${ORVANDEL_CORE_DIR}/editing/PlanetSearch.cpp
  ${ORVANDEL_CORE_DIR}/editing/PointerInput.cpp
  ${ORVANDEL_CORE_DIR}/editing/Selection.cpp)

# Defines orvandel_rules and orvandel_core from the lists above.
macro(orvandel_add_core_libraries)
  add_library(orvandel_rules STATIC ${ORVANDEL_RULES_SOURCES})
  target_include_directories(orvandel_rules PUBLIC ${ORVANDEL_SRC_DIR} ${ORVANDEL_SDK_DIR})
  set_target_properties(orvandel_rules PROPERTIES POSITION_INDEPENDENT_CODE ON)

  # The recovery copy is written on a thread of its own.
  find_package(Threads REQUIRED)
  add_library(orvandel_core STATIC ${ORVANDEL_CORE_SOURCES})
  target_include_directories(orvandel_core PUBLIC ${ORVANDEL_SRC_DIR} ${ORVANDEL_SDK_DIR})
  target_link_libraries(orvandel_core PUBLIC orvandel_rules Threads::Threads ${CMAKE_DL_LIBS})
  if(COMMAND orvandel_precompile)
    orvandel_precompile(orvandel_core)
  endif()
endmacro()
