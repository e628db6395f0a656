#pragma once
// Placing windows: the main window and the generation and progress dialogs open centred on
// the screen, not over the window they belong to.
class QWidget;

// Moves Window so that its frame is centred on its screen's available area.
void CentreOnScreen(QWidget* Window);
