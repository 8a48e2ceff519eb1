// "О программе": the program's name, version and purpose, and the keys of the main window.
#pragma once

class QDialog;
class QWidget;

// Makes the window (not shown); the caller shows it modally.
QDialog* MakeAboutWindow(QWidget* parent);
