// Start-up of Ровалеш: the application set-up, then the window set, main window first, and the
// documents named on the command line.
#include <QApplication>
#include <QDir>

#include "Program.h"
#include "MainWindow.h"
#include "SavedDates.h"
#include "WindowSet.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetUpApplication();
    CreateWindowSet(SavedDatesLocation(QDir::currentPath()));
    Windows().Form1->show();
    StartDocumentRecovery();
    OpenDocumentsInEditor(QApplication::arguments().mid(1));
    return app.exec();
}
