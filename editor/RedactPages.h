// The page side of the editor window: the three layouts of the horizontal menu, the zoom, format
// and units lists, the page setup dialog, printing, quick printing and the preview toggle. Every
// operation acts on the active editor the window hands in, except the units list, which sets
// every attached editor. Its actions, lists and rulers are laid out by the window.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "PagedEditor.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QMainWindow;
class QListWidget;
class QTimer;
class PageRuler;
class QPrinter;
class QTextDocument;
class QToolBar;
class TFPageProperty;

class TRedactPages : public QObject {
  Q_OBJECT
 public:
  // `window` holds the thumbnail pane and parents the dialogs.
  explicit TRedactPages(QMainWindow* window);

  // The zoom the layouts "Обычный" and "Разметка страниц" return to; shared by all tabs for the run.
  static inline ZoomMode SavedZoomMode = ZoomMode::FullPage;
  static inline float SavedZoomPercent = 0;

  // The horizontal menu: "Обычный" (0), "Веб" (1), "Разметка страниц" (2), one of them down.
  QAction* LayoutButton(int index) const { return layoutButtons_[index]; }
  QAction* HToolButton = nullptr;  // the layout button last pressed; none until one is
  QComboBox* ListZoom = nullptr;
  QComboBox* ListFormat = nullptr;
  QComboBox* ListUnits = nullptr;
  QAction* mitPageSetup = nullptr;
  QAction* btnQuickPrint = nullptr;
  QAction* btnPreview = nullptr;
  QAction* btnThumbnails = nullptr;  // not on any tool bar
  // The page thumbnail pane at the left of the documents, hidden at start.
  QDockWidget* SRVPageScroll1 = nullptr;
  QListWidget* Thumbnails() const { return thumbnails_; }
  // The horizontal and the vertical ruler; they follow the active editor.
  PageRuler* SclRVRuler1 = nullptr;
  PageRuler* SclRVRuler2 = nullptr;

  // Called by the window for every editor it creates.
  void AttachEditor(PagedEditor* editor);
  // The editor the page side shows and acts on (null: none).
  void SetActiveEditor(PagedEditor* editor);
  // Shows the active editor's state in the lists, rulers and buttons.
  void TabSwitched();
  // The file name a printout of `editor` is titled by; empty for a document without a file.
  std::function<QString(const PagedEditor*)> FileNameOf;

  void SRichViewEdit1HMenuClickButton(QAction* button);
  static void NormalLayout(PagedEditor* editor);
  static void WebLayout(PagedEditor* editor);
  static void BreakPagesLayout(PagedEditor* editor);
  void ListZoomChange();
  void ListFormatChange();
  void ListUnitsChange();
  // Shows the state of `document`'s editor in the lists when it is the active one.
  void RVAControlPanel1MarginsChanged(QTextDocument* document);
  void mitPageSetupClick();
  void mitPrintClick();
  void btnQuickPrintClick();
  void btnPreviewClick();
  void btnThumbnailsClick();
  // Shows the active editor's pages in the thumbnail pane, or detaches and hides the pane.
  void ShowThumbnails(bool on);

  // The names of the two zoom fits in the zoom list (the first letter of the second is a Latin C).
  static QString PageWidthText();
  static QString FullPageText();

 signals:
  // `editor`'s page setup was shown after a change: its tab may show another state.
  void pageStateShown(PagedEditor* editor);

 private:
  void BuildControls();
  PagedEditor* Active() const;
  void FocusText();
  void QuickPrint(QPrinter* printer);
  bool PrintTo(PagedEditor* editor, QPrinter* printer);
  QString PrintTitle() const;
  void TakeSavedZoom(const PagedEditor* editor);
  // Selects the zoom list's item for `editor`'s zoom, or none, showing the percentage then.
  void ShowZoom(const PagedEditor* editor);
  void BuildThumbnailPane();
  void BuildRulers();
  void UpdateRulers();
  void RefreshThumbnails();

  QMainWindow* window_;
  QPointer<PagedEditor> active_;
  std::vector<QPointer<PagedEditor>> editors_;
  QAction* layoutButtons_[3] = {};
  QActionGroup* layoutGroup_ = nullptr;
  QListWidget* thumbnails_ = nullptr;
  QTimer* thumbnailTimer_ = nullptr;
  bool thumbnailsOn_ = false;
};
