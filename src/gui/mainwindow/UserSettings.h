#pragma once
// The map window's preferences outside any game, kept in the user's settings (QSettings):
// the recent maps and the window's size, place and maximised state.
#include <QByteArray>
#include <vector>

#include "core/program/RecentFiles.h"

std::vector<TRecentFile> LoadRecentMaps();
void SaveRecentMaps(const std::vector<TRecentFile>& List);

// QWidget::saveGeometry of the main window; empty before the first exit.
QByteArray LoadMainWindowGeometry();
void SaveMainWindowGeometry(const QByteArray& Geometry);
