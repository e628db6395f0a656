#pragma once
// The map window's preferences outside any game, kept in the user's settings (QSettings):
// the recent maps, the folder of the file last chosen in a map dialog, the window's size,
// place and maximised state, and its docks and tool bars.
#include <QByteArray>
#include <string>
#include <vector>

#include "core/program/RecentFiles.h"

std::vector<TRecentFile> LoadRecentMaps();
void SaveRecentMaps(const std::vector<TRecentFile>& List);

// QMainWindow::saveState of the main window (where its docks and tool bars are and which are
// shown); empty before the first exit.
QByteArray LoadMainWindowState();
void SaveMainWindowState(const QByteArray& State);
// The folder of the file last chosen in a map file dialog (in the file system's encoding,
// with a trailing separator); empty before the first.
std::string LoadLastMapFolder();
void SaveLastMapFolder(const std::string& Folder);

// QWidget::saveGeometry of the main window; empty before the first exit.
QByteArray LoadMainWindowGeometry();
void SaveMainWindowGeometry(const QByteArray& Geometry);
