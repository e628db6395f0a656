#pragma once
// The program's icon, the same picture as the desktop entry's.
#include <QIcon>

// The icon drawn from the program's SVG at the usual sizes; null if the picture is missing.
QIcon ProgramIcon();
