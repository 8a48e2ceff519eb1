// TRedact, the text editor window "Текстовый редактор": tabs of paged documents, files, printing,
// and the report document every report command writes into.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <vector>

#include "DocumentFormats.h"
#include "EditorActions.h"
#include "PagedEditor.h"

class RichDocument;
class QAction;
class QLabel;
class QPrinter;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class TRedactPages;
class StatusCounts;

// What the window knows of each editor's file: the save command's document record.
struct DocumentRecord {
  PagedEditor* editor = nullptr;
  QString fileName;  // empty while the document was never saved or loaded
  DocumentFormat format = DocumentFormat::Native;
  bool plainTextAgreed = false;  // the user agreed once to save its formatting away as text
};

class TRedact : public QMainWindow {
  Q_OBJECT
 public:
  explicit TRedact(QWidget* mainWindow = nullptr);
  ~TRedact() override;

  // ---- For report writers ----
  // The report document's editor `SRichViewEdit1`. When the user closed its tab, a new first tab
  // "Новый" is made for it here, so a report never writes into a removed editor.
  PagedEditor* ReportEditor();
  // Empties the report document without a prompt; the report tab becomes an untitled document.
  void ClearReport();
  // The report document's writer (Add, AddNL, AddTable, AddPicture), in the numbered styles of
  // the report style sheet.
  RichDocument& Report();
  // Numbers the hyperlinks, lays the report out on its pages and marks it unmodified.
  void FormatReport();
  // Shows the window modally on the selected tab; returns when the user has closed it.
  void ShowModal();

  // Writes a report into the report document.
  using ReportWriter = std::function<void(RichDocument&)>;
  // A new report: clears the report document, writes it with `write`, lays it out and shows the
  // window modally until the user closes it.
  void ShowReport(const ReportWriter& write);
  // Appends what `write` writes to the end of the report document and lays it out again,
  // whichever tab is selected; the window is not shown. The whole append is one undo step (a
  // new report, by contrast, replaces the document and starts its undo history afresh).
  void AppendToReport(const ReportWriter& write);
  // The writer of the "Круголёт" table command; the command is disabled until one is handed in.
  void SetKrugoletWriter(ReportWriter write);
  // "Круголёт": appends the krugolet table to the report document.
  void AppendKrugolet();

  // ---- Window state ----
  std::vector<PagedEditor*> Editors;    // one per tab, in tab order
  PagedEditor* ActiveEditor = nullptr;  // the selected tab's editor; none while one is dropped
  QPointer<PagedEditor> SRichViewEdit1; // the report document's editor

  QTabBar* SRVTabSet1 = nullptr;
  QStatusBar* stat1 = nullptr;
  // The page side: layouts, zoom, formats, units, page setup, printing, preview.
  TRedactPages* Pages = nullptr;
  // The command module: formatting, font combos, search, the "Круголёт" table, navigation.
  TdmActions* Commands = nullptr;
  QLabel* StatusPanel(int index) const { return panels_.at(index); }
  // The words and characters of the active document and its selection, at the status bar's right.
  StatusCounts* Counts = nullptr;
  // "Статистика": the counts of the active document in a dialog.
  QAction* Statistics = nullptr;
  void ShowStatistics();
  // The vertical menu ("Вверх", "Выбор", "Вниз") at the right of the pages, and the object browser
  // its "Select" button opens.
  QToolBar* VMenu = nullptr;
  QMenu* srvtlwndw1 = nullptr;

  // ---- Handlers and operations ----
  void FocusActiveEditor();
  int EditorIndexOf(const QTextDocument* document) const;
  // The tab whose document is the file `path`, or -1.
  int TabOfFile(const QString& path);
  // May `editor`'s document be saved as `format`? Asks once per document before formatting
  // would be lost in plain text.
  bool MaySaveAs(PagedEditor* editor, DocumentFormat format);
  // Writes `editor`'s document to `path` (after MaySaveAs) and makes it the document's file;
  // says why when it cannot. False when nothing was written.
  bool WriteDocument(PagedEditor* editor, const QString& path, DocumentFormat format);
  DocumentRecord* DocumentOf(const QTextDocument* document);
  DocumentRecord* ActiveDocument();
  static int TabImageIndex(bool hasNoFile, DocumentFormat format, bool modified);
  void RefreshTabImage(PagedEditor* editor);
  void DocumentFileChanged(PagedEditor* editor, const QString& fileName, DocumentFormat format,
                           bool isNew);
  PagedEditor* OpenNewTab();
  void NewDocumentExecute();
  void OpenDocumentExecute();
  void SwitchToTab(int index);
  void DropEditor(int index);
  void SRVTabSet1Change(int index);
  // The close button of tab `index`; false when the tab stays.
  bool SRVTabSet1CloseTab(int index);
  // May the window close? Closes tabs from the selected one on, as their documents allow.
  bool FormCloseQuery();
  void mitExitClick();
  void SRichViewEdit1Change(PagedEditor* editor);

  // Asks whether `editor`'s document may close, offering to save it when modified.
  bool MayCloseDocument(PagedEditor* editor);
  // Save (Save As for a document without a file); false when nothing was saved.
  bool SaveDocument(PagedEditor* editor);
  bool SaveDocumentAs(PagedEditor* editor);
  bool ExportDocument(PagedEditor* editor);
  void PrintActive();
  void PreviewActive();
  // Multiplies the active editor's zoom by `factor`; 0 sets 100 %.
  void ZoomActive(double factor);
  // Loads `path` into a new tab; on failure the tab is removed again and the message shown.
  bool OpenFile(const QString& path, DocumentFormat hint);
  // Asks for a document (InsertFile) or a picture (InsertPicture) to insert; "" when cancelled.
  QString ChooseFileToInsert(FileDialogKind kind);

  // The eight tab images: no file, native, RTF, text; the same four marked as modified.
  const std::vector<QIcon>& ilDocTypes() const { return tabImages_; }
  int TabImageOf(int tab) const { return tabImageIndex_.at(tab); }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  // Every menu, tool bar and the editors' context menu, laid out from the commands' actions.
  void LayOutMenus();
  void LayOutToolBars();
  void LayOutNavigation();
  // The commands of the window itself: files, printing, zoom and "Круголёт".
  void ConnectWindowCommands();
  // Hands the active editor to the command module and the page side.
  void ShowActiveEditor();
  // The table menu, and the insert buttons of the "Main" tool bar with the table size grid.
  void LayOutTableMenu(QMenu* menu);
  void LayOutInsertButtons(QToolBar* bar);
  // The document area: the rulers above and left of the stacked documents.
  QWidget* LayOutDocumentArea(QWidget* parent);
  QList<QAction*> ContextActions(PagedEditor* editor) const;
  void BuildStatusBar();
  void ConnectEditor(PagedEditor* editor);
  void ShowStatusOf(PagedEditor* editor);
  void RemoveTab(int index);
  void UpdateCloseButtons();
  QString DocumentTitle(PagedEditor* editor) const;
  QString ChooseFile(FileDialogKind kind, const QString& filters, QString* filter);
  void SetTabText(PagedEditor* editor, const QString& text);

  QWidget* mainWindow_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  std::vector<QLabel*> panels_;
  std::vector<DocumentRecord> records_;
  std::vector<QIcon> tabImages_;
  std::vector<int> tabImageIndex_;
  QString printTitle_;
  bool centred_ = false;
  bool switching_ = false;
  ReportWriter krugolet_;
};
