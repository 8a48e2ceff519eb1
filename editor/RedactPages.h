// The page side of the editor window: the three layouts of the horizontal menu, the zoom, format
// and units lists, the page setup dialog, printing, quick printing and the preview toggle. Every
// operation acts on the window's active editor, except the units list, which sets every editor.
// Its actions, lists and rulers are laid out by the window.
#pragma once

#include <QObject>
#include <functional>

#include "PagedEditor.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QListWidget;
class QTimer;
class PageRuler;
class QPrinter;
class QTextDocument;
class QToolBar;
class TFPageProperty;
class TRedact;

class TRedactPages : public QObject {
  Q_OBJECT
 public:
  explicit TRedactPages(TRedact* window);

  // The zoom the layouts "Normal" and "Break Pages" return to; shared by all tabs for the run.
  static inline ZoomMode SavedZoomMode = ZoomMode::FullPage;
  static inline float SavedZoomPercent = 0;

  // The horizontal menu: "Normal" (0), "Web" (1), "Break Pages" (2), one of them down.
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

  // Called by the window for every editor it creates and after every tab switch.
  void AttachEditor(PagedEditor* editor);
  void TabSwitched();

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

 private:
  void BuildControls();
  PagedEditor* Active() const;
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

  TRedact* window_;
  QAction* layoutButtons_[3] = {};
  QActionGroup* layoutGroup_ = nullptr;
  QListWidget* thumbnails_ = nullptr;
  QTimer* thumbnailTimer_ = nullptr;
  bool thumbnailsOn_ = false;
};
