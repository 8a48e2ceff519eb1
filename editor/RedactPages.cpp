// The page side of the editor window: layouts, zoom, paper formats, units, page setup, printing.
#include "RedactPages.h"

#include <QMainWindow>
#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "DialogAnswers.h"
#include "EditorOperations.h"
#include "Guard.h"
#include "PagePrinting.h"
#include "PagePropertiesDialog.h"
#include "PageRulers.h"
#include "PlatformIcons.h"

namespace {

// The editor's display stays frozen while several page settings change at once.
class DisplayLock {
 public:
  // Freezes the editor's repainting for as long as the lock lives, so that several page settings
  // changed one after another show up as a single repaint.
  explicit DisplayLock(PagedEditor* editor) : editor_(editor) { editor_->setUpdatesEnabled(false); }
  ~DisplayLock() { Release(); }
  // Turns repainting back on and requests one repaint of the viewport. Clearing editor_ makes the
  // call idempotent, so an explicit Release followed by the destructor does the work only once.
  void Release() {
    if (!editor_) return;
    editor_->setUpdatesEnabled(true);
    editor_->viewport()->update();
    editor_ = nullptr;
  }

 private:
  PagedEditor* editor_;
};

// The grey "desk" behind the sheets in the Break Pages layout. The thumbnail pane reuses it so
// that the miniatures sit on the same background as the editor's pages.
const QColor kBreakPagesDesk(172, 168, 153);

// The page format of `editor` changed to `size`, orientation and margins kept.
void SetFormat(PagedEditor* editor, const QPageSize& size) {
  PageSetup setup = editor->Page();
  // When the editor already has an equivalent size, it is left untouched and SetPageSetup is not
  // called.
  if (setup.pageSize.isEquivalentTo(size)) return;
  setup.pageSize = size;
  editor->SetPageSetup(setup);
}

// The page set-up of the dialog and the format list: one undo step of an editable document, so
// that Ctrl+Z takes it back and never skips past it to earlier typing.
void ApplyPageSetup(PagedEditor* editor, const PageSetup& setup) {
  // A read-only document gets the setup applied directly, outside the undo history. An editable
  // one goes through its operations, so the change becomes an undo step.
  if (editor->IsReadOnly())
    editor->SetPageSetup(setup);
  else
    editor->Operations().ChangePageSetup(setup);
}

// Restores the saved zoom: the percentage first, then the mode (a fit overrides the percentage).
void RestoreZoom(PagedEditor* editor, bool withMode) {
  // A saved percentage of zero or less means nothing is saved yet, and the zoom stays as it is.
  // The mode is applied afterwards so a fit mode wins. The web layout passes withMode false, so
  // only the percentage comes back.
  if (TRedactPages::SavedZoomPercent > 0) editor->SetZoomPercent(TRedactPages::SavedZoomPercent);
  if (withMode && TRedactPages::SavedZoomMode != ZoomMode::Custom)
    editor->SetZoomMode(TRedactPages::SavedZoomMode);
}

QString MarginText(double value) {
  // Two decimals at most, rounded half to even, in the user's notation (12,7 in Russian).
  const double rounded = std::nearbyint(value * 100) * 0.01;
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(rounded, 'g', 15);
}

// Parses a margin field in the current locale after trimming spaces. Text that does not parse
// throws, which stops mitPageSetupClick before any setting is changed.
double ReadMargin(const QLineEdit* field) {
  const QString text = field->text().trimmed();
  bool ok = false;
  const double value = QLocale().toDouble(text, &ok);
  if (!ok)
    throw std::runtime_error(
        QStringLiteral("«%1» — не число с плавающей точкой.").arg(text).toStdString());
  return value;
}

}  // namespace

// The order matters. ShowThumbnails needs the action, dock, list and timer that BuildThumbnailPane
// creates. The pane therefore starts hidden only once everything exists.
TRedactPages::TRedactPages(QMainWindow* window) : QObject(window), window_(window) {
  BuildControls();
  BuildThumbnailPane();
  BuildRulers();
  ShowThumbnails(false);
}

// These two texts are both items of ListZoom and the values ListZoomChange compares against.
// ShowZoom looks them up by text, so items and functions must stay identical.
QString TRedactPages::PageWidthText() { return QStringLiteral("По ширине"); }
QString TRedactPages::FullPageText() { return QStringLiteral("Cтраница целиком"); }

PagedEditor* TRedactPages::Active() const { return active_; }

// Only a visible window with an active editor takes the focus back to the text.
void TRedactPages::FocusText() {
  if (window_->isVisible() && Active()) Active()->setFocus();
}

// Every change of the active editor re-synchronises the preview button, the thumbnails, the rulers
// and the lists through TabSwitched.
void TRedactPages::SetActiveEditor(PagedEditor* editor) {
  active_ = editor;
  TabSwitched();
}

void TRedactPages::BuildControls() {
  // Each handler is wrapped by Guarded with the window, including the ones connected further down.
  auto guarded = [this](auto body) { return Guarded(window_, body); };

  // Three mutually exclusive layout actions. Index 0 is Normal, 1 is Web and 2 is Break Pages.
  // SRichViewEdit1HMenuClickButton recognises them by these positions.
  layoutGroup_ = new QActionGroup(this);
  layoutGroup_->setExclusive(true);
  const QString names[3] = {QStringLiteral("Обычный"), QStringLiteral("Веб"), QStringLiteral("Разметка страниц")};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QAction(names[i], layoutGroup_);
    button->setObjectName(QStringLiteral("HMenuButton%1").arg(i));
    button->setCheckable(true);
    connect(button, &QAction::triggered, this,
            guarded([this, button] { SRichViewEdit1HMenuClickButton(button); }));
    layoutButtons_[i] = button;
  }
  // Break Pages starts checked, but HToolButton stays null until a button is actually triggered.
  // QuickPrint then prints without switching layouts.
  layoutButtons_[2]->setChecked(true);

  ListZoom = new QComboBox(window_);
  ListZoom->setObjectName(QStringLiteral("ListZoom"));
  // Seven percentages followed by the two fit modes. ListZoomChange parses a number first and
  // compares the text only when parsing fails.
  ListZoom->addItems({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"),
                      QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200"),
                      QStringLiteral("500"), PageWidthText(), FullPageText()});
  // No item is selected until ShowZoom picks the one matching the active editor.
  ListZoom->setCurrentIndex(-1);
  ListZoom->setToolTip(QStringLiteral("Масштаб, %"));
  ListZoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ListFormat = new QComboBox(window_);
  ListFormat->setObjectName(QStringLiteral("ListFormat"));
  ListFormat->addItems(PageFormatNames());
  ListFormat->setCurrentIndex(-1);
  ListFormat->setToolTip(QStringLiteral("Формат страницы"));
  ListUnits = new QComboBox(window_);
  ListUnits->setObjectName(QStringLiteral("ListUnits"));
  ListUnits->addItems({QStringLiteral("Дюймы"), QStringLiteral("мм"), QStringLiteral("см"),
                       QStringLiteral("пики"), QStringLiteral("пикселы"), QStringLiteral("точки")});
  // The list position is cast straight to MeasureUnit, and back again in
  // RVAControlPanel1MarginsChanged. The order of these names must therefore follow the
  // enumeration; index 1, millimetres, is the initial choice.
  ListUnits->setCurrentIndex(1);
  ListUnits->setToolTip(QStringLiteral("Единицы измерения"));
  // After a choice the keyboard goes back to the text, as in every word processor: keys typed
  // next must not change the list.
  connect(ListZoom, &QComboBox::activated, this, guarded([this] {
            ListZoomChange();
            FocusText();
          }));
  connect(ListFormat, &QComboBox::activated, this, guarded([this] {
            ListFormatChange();
            FocusText();
          }));
  connect(ListUnits, &QComboBox::activated, this, guarded([this] {
            ListUnitsChange();
            FocusText();
          }));

  mitPageSetup = new QAction(QStringLiteral("П&араметры страницы..."), window_);
  mitPageSetup->setObjectName(QStringLiteral("mitPageSetup"));
  connect(mitPageSetup, &QAction::triggered, this, guarded([this] { mitPageSetupClick(); }));
  btnQuickPrint = new QAction(AppIcon(QStringLiteral("document-print")), QStringLiteral("&Печать"),
                              window_);
  btnQuickPrint->setObjectName(QStringLiteral("btnQuickPrint"));
  btnQuickPrint->setToolTip(QStringLiteral("Печать"));
  btnQuickPrint->setStatusTip(QStringLiteral("Печать документа"));
  connect(btnQuickPrint, &QAction::triggered, this, guarded([this] { btnQuickPrintClick(); }));
  btnPreview = new QAction(AppIcon(QStringLiteral("document-print-preview")), QStringLiteral("Просмотр"), window_);
  btnPreview->setObjectName(QStringLiteral("btnPreview"));
  // Checkable so it shows the active editor's preview state. The state is kept in step by
  // previewChanged and TabSwitched, not only by clicks.
  btnPreview->setCheckable(true);
  btnPreview->setToolTip(QStringLiteral("Просмотр страниц без правки"));
  btnPreview->setStatusTip(QStringLiteral("Показать страницы без правки: текст нельзя изменить"));
  connect(btnPreview, &QAction::triggered, this, guarded([this] { btnPreviewClick(); }));

}

// A new tab copies the units and view of the currently active editor, so it opens looking like the
// others. The first editor, with no active one yet, keeps its own. Every signal below acts only
// while its editor is the active one.
void TRedactPages::AttachEditor(PagedEditor* editor) {
  editors_.push_back(editor);
  if (PagedEditor* active = Active(); active && active != editor) {
    editor->SetUnits(active->Units());
    editor->SetView(active->View());
  }
  connect(editor, &PagedEditor::previewChanged, this, [this, editor](bool on) {
    if (editor == Active()) btnPreview->setChecked(on);
  });
  // Restarting the single-shot timer folds a burst of page-count or document changes into one
  // thumbnail refresh 300 ms after the last one.
  auto pagesChanged = [this, editor] {
    if (editor == Active() && thumbnailsOn_) thumbnailTimer_->start();
  };
  connect(editor, &PagedEditor::pageCountChanged, this, pagesChanged);
  // The zoom list follows the zoom however it changed.
  connect(editor, &PagedEditor::zoomChanged, this, [this, editor] {
    if (editor == Active()) ShowZoom(editor);
  });
  connect(editor, &PagedEditor::documentChanged, this, pagesChanged);
}

// Called after each change of the active editor. RVAControlPanel1MarginsChanged at the end fills
// the zoom, format and unit lists from the new editor.
void TRedactPages::TabSwitched() {
  PagedEditor* editor = Active();
  if (!editor) return;
  btnPreview->setChecked(editor->IsPreview());
  if (thumbnailsOn_) thumbnailTimer_->start();
  SclRVRuler1->SetEditor(editor);
  SclRVRuler2->SetEditor(editor);
  RVAControlPanel1MarginsChanged(editor->Document());
}

// The saved zoom is static, shared by all editors. The zoom last chosen or shown in any tab is
// what the next layout switch restores.
void TRedactPages::TakeSavedZoom(const PagedEditor* editor) {
  SavedZoomMode = editor->Zoom();
  SavedZoomPercent = float(editor->ZoomPercent());
}

// ---------------------------------------------------------------------------------------------
// Layouts

void TRedactPages::SRichViewEdit1HMenuClickButton(QAction* button) {
  // Remembered even when there is no editor, because QuickPrint uses it to return to the user's
  // layout after printing.
  HToolButton = button;
  PagedEditor* editor = Active();
  if (!button || !editor) return;
  // Checking here matters when QuickPrint calls this directly rather than through a click.
  button->setChecked(true);
  DisplayLock lock(editor);
  if (button == layoutButtons_[0])
    NormalLayout(editor);
  else if (button == layoutButtons_[1])
    WebLayout(editor);
  else
    BreakPagesLayout(editor);
}

// Sheets without borders, page-break lines on a white desk, and A4 paper. The saved zoom comes
// back including its fit mode.
void TRedactPages::NormalLayout(PagedEditor* editor) {
  PageView view = editor->View();
  view.widthFollowsWindow = false;
  view.pagesAsSheets = true;
  view.pageBreaksShown = true;
  view.pageBorder = false;
  view.sideSpace = 20;
  view.backgroundShown = false;
  view.deskColor = Qt::white;
  view.centred = false;
  editor->SetView(view);
  SetFormat(editor, QPageSize(QPageSize::A4));
  RestoreZoom(editor, true);
}

void TRedactPages::WebLayout(PagedEditor* editor) {
  // The zoom is saved before the width starts following the window. A later switch to Normal or
  // Break Pages therefore restores the zoom the user had before entering the web layout.
  SavedZoomPercent = float(editor->ZoomPercent());
  SavedZoomMode = editor->Zoom();
  PageView view = editor->View();
  view.pagesAsSheets = false;
  view.pageBreaksShown = false;
  view.pageBorder = false;
  view.sideSpace = 0;
  view.backgroundShown = false;
  view.deskColor = Qt::white;
  view.centred = false;
  view.widthFollowsWindow = true;
  editor->SetView(view);
  RestoreZoom(editor, false);
}

// The layout used for printing too: bordered sheets 25 apart on the grey desk, centred, on A4.
void TRedactPages::BreakPagesLayout(PagedEditor* editor) {
  PageView view = editor->View();
  view.widthFollowsWindow = false;
  view.pagesAsSheets = true;
  view.pageBreaksShown = false;
  view.pageBorder = true;
  view.sideSpace = 20;
  view.pageGap = 25;
  view.backgroundShown = true;
  view.deskColor = kBreakPagesDesk;
  view.centred = true;
  editor->SetView(view);
  SetFormat(editor, QPageSize(QPageSize::A4));
  RestoreZoom(editor, true);
}

// ---------------------------------------------------------------------------------------------
// Lists

void TRedactPages::ListZoomChange() {
  PagedEditor* editor = Active();
  if (!editor) return;
  const QString text = ListZoom->currentText();
  bool ok = false;
  // "По ширине" does not parse, so percent becomes 0 and the text comparisons decide. "150" gives
  // SetZoomPercent(150). Text matching nothing leaves the zoom unchanged.
  int percent = text.toInt(&ok);
  if (!ok) percent = 0;
  if (percent > 0)
    editor->SetZoomPercent(percent);
  else if (text == PageWidthText())
    editor->SetZoomMode(ZoomMode::PageWidth);
  else if (text == FullPageText())
    editor->SetZoomMode(ZoomMode::FullPage);
  // Saved after every choice so that the layout switches restore it.
  TakeSavedZoom(editor);
}

void TRedactPages::ListFormatChange() {
  PagedEditor* editor = Active();
  if (!editor) return;
  const QPageSize size = PageFormatOf(ListFormat->currentText());
  // A name with no known page size changes nothing.
  if (!size.isValid()) return;
  PageSetup setup = editor->Page();
  setup.pageSize = size;
  // Margins too wide for the chosen sheet are reported. The lists are then reset to the editor's
  // real format, so the combo box does not show a format that was not applied.
  if (!setup.IsUsable()) {
    ReportError(window_, QStringLiteral("На листе %1 поля документа не оставляют места для текста.")
                             .arg(ListFormat->currentText().trimmed()));
    RVAControlPanel1MarginsChanged(editor->Document());
    return;
  }
  ApplyPageSetup(editor, setup);
  UpdateRulers();
}

void TRedactPages::ListUnitsChange() {
  const int index = ListUnits->currentIndex();
  // Any index outside 0–5, such as -1 with no selection, falls back to inches. The unit is set on
  // every attached editor still alive, so all tabs share one unit.
  const MeasureUnit unit = index >= 0 && index <= 5 ? MeasureUnit(index) : MeasureUnit::Inches;
  for (PagedEditor* editor : editors_)
    if (editor) editor->SetUnits(unit);
  UpdateRulers();
}

// A document belonging to no attached editor is ignored. The modified flag is read first and
// written back at the end, so refreshing the lists leaves the document's modified state as it was.
void TRedactPages::RVAControlPanel1MarginsChanged(QTextDocument* document) {
  const auto found = std::find_if(editors_.begin(), editors_.end(), [document](const QPointer<PagedEditor>& e) {
    return e && e->Document() == document;
  });
  if (found == editors_.end()) return;
  PagedEditor* editor = *found;
  const bool modified = editor->IsModified();
  if (editor == Active()) {
    ShowZoom(editor);
    TakeSavedZoom(editor);
    // A page size with no name in the list gives findText -1, which leaves the list with no
    // selection.
    ListFormat->setCurrentIndex(ListFormat->findText(PageFormatName(editor->Page().pageSize)));
    // The unit the rulers and the page setup use, not always millimetres.
    ListUnits->setCurrentIndex(int(editor->Units()));
    UpdateRulers();
  }
  editor->SetModified(modified);
  emit pageStateShown(editor);
}

// In Custom mode the percentage is rounded. A zoom of 149.6 finds item "150". A zoom of 130 finds
// no item, so the index becomes -1 and the placeholder "130" is shown instead.
void TRedactPages::ShowZoom(const PagedEditor* editor) {
  int zoomItem = -1;
  const QString percent = QString::number(qint64(std::nearbyint(editor->ZoomPercent())));
  switch (editor->Zoom()) {
    case ZoomMode::FullPage: zoomItem = ListZoom->findText(FullPageText()); break;
    case ZoomMode::PageWidth: zoomItem = ListZoom->findText(PageWidthText()); break;
    case ZoomMode::Custom: zoomItem = ListZoom->findText(percent); break;
  }
  ListZoom->setCurrentIndex(zoomItem);
  // A percentage the list has no item for (Ctrl+wheel, the View menu) still shows, greyed.
  ListZoom->setPlaceholderText(percent);
}

// ---------------------------------------------------------------------------------------------
// Page setup

void TRedactPages::mitPageSetupClick() {
  PagedEditor* editor = Active();
  if (!editor) return;
  // Keeps the editor frozen from opening the dialog until the new setup has been applied.
  DisplayLock lock(editor);
  TFPageProperty dialog(window_);
  const QMarginsF margins = editor->MarginsInUnits();
  dialog.PageLeft->setText(MarginText(margins.left()));
  dialog.PageRight->setText(MarginText(margins.right()));
  dialog.PageTop->setText(MarginText(margins.top()));
  dialog.PageBottom->setText(MarginText(margins.bottom()));
  const PageSetup& page = editor->Page();
  dialog.SetOrientationIndex(page.orientation == QPageLayout::Landscape ? 1 : 0);
  // The dialog's paper list offers A4 at index 0 and A5 at index 1. A page of any other size is
  // shown as A4.
  dialog.ListPaper->setCurrentIndex(page.pageSize.isEquivalentTo(QPageSize(QPageSize::A5)) ? 1 : 0);
  const auto& answer = Answers().pageSetup;
  // When an answer callback is registered, it supplies the dialog result in place of running the
  // dialog modally.
  const int result = answer ? answer(&dialog) : dialog.exec();
  if (result != QDialog::Accepted) return;

  // Every field is read before anything changes: a bad one leaves the page as it was.
  const double mm = MmPerUnit(editor->Units());
  const double left = ReadMargin(dialog.PageLeft);
  const double top = ReadMargin(dialog.PageTop);
  const double right = ReadMargin(dialog.PageRight);
  const double bottom = ReadMargin(dialog.PageBottom);
  PageSetup setup = page;
  setup.margins = QMarginsF(left * mm, top * mm, right * mm, bottom * mm);
  const auto orientation = dialog.OrientationIndex() == 0 ? QPageLayout::Portrait
                                                          : QPageLayout::Landscape;
  if (setup.orientation != orientation) setup.orientation = orientation;
  const QPageSize paper(dialog.ListPaper->currentIndex() == 1 ? QPageSize::A5 : QPageSize::A4);
  if (!setup.pageSize.isEquivalentTo(paper)) setup.pageSize = paper;
  // Throwing here leaves the page unchanged, since nothing has been applied yet.
  if (!setup.IsUsable())
    throw std::runtime_error(
        "Поля не оставляют места для текста на странице: уменьшите их или выберите лист больше.");
  ApplyPageSetup(editor, setup);
  RVAControlPanel1MarginsChanged(editor->Document());
}

// ---------------------------------------------------------------------------------------------
// Printing and preview

QString TRedactPages::PrintTitle() const {
  // Without a FileNameOf callback, an active editor or a file, the title is "Новый". Otherwise
  // only the file part is kept: "docs/report.rtf" gives "report.rtf".
  const QString fileName = Active() && FileNameOf ? FileNameOf(Active()) : QString();
  if (!fileName.isEmpty()) return QFileInfo(fileName).fileName();
  return QStringLiteral("Новый");
}

bool TRedactPages::PrintTo(PagedEditor* editor, QPrinter* printer) {
  // A registered preparePrinter callback gets the printer before the editor prints onto it.
  if (const auto& prepare = Answers().preparePrinter) prepare(printer);
  return editor->Print(printer);
}

void TRedactPages::mitPrintClick() {
  PagedEditor* editor = Active();
  if (!editor) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(PrintTitle());
  printer.setPageLayout(editor->Page().PrinterLayout());
  bool confirmed;
  if (const auto& answer = Answers().printDialog) {
    confirmed = answer(&printer);
  } else {
    QPrintDialog dialog(&printer, window_);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setWindowTitle(QStringLiteral("Печать"));
    // Offers pages 1 to the active document's page count.
    dialog.setMinMax(1, editor->PageCount());
    confirmed = dialog.exec() == QDialog::Accepted;
  }
  // Both the dialog and the toolbar button print through QuickPrint, so the layout switching
  // applies to either.
  if (confirmed) QuickPrint(&printer);
}

void TRedactPages::btnQuickPrintClick() {
  if (!Active()) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(PrintTitle());
  QuickPrint(&printer);
}

void TRedactPages::QuickPrint(QPrinter* printer) {
  PagedEditor* editor = Active();
  if (!editor) return;
  bool printed;
  // No layout button triggered yet: print in the current view. Otherwise the document is printed
  // in Break Pages on A4 and the remembered button is applied again. Repainting stays off across
  // the round trip.
  if (!HToolButton) {
    printed = PrintTo(editor, printer);
  } else {
    // Print in the "Break Pages" layout on A4, then go back to the user's layout.
    editor->setUpdatesEnabled(false);
    BreakPagesLayout(editor);
    printed = PrintTo(editor, printer);
    SRichViewEdit1HMenuClickButton(HToolButton);
    editor->setUpdatesEnabled(true);
  }
  // A false result from the editor's Print is shown to the user as an error.
  if (!printed)
    ReportError(window_, QStringLiteral("Не удалось напечатать документ: принтер не принял задание."));
}

void TRedactPages::btnPreviewClick() {
  PagedEditor* editor = Active();
  if (!editor) return;
  // The button is set from the editor's state after the toggle rather than from the click.
  editor->SetPreview(!editor->IsPreview());
  btnPreview->setChecked(editor->IsPreview());
}


// ---------------------------------------------------------------------------------------------
// Thumbnails

void TRedactPages::BuildThumbnailPane() {
  // Hidden at start; the pane can still be shown through ShowThumbnails.
  btnThumbnails = new QAction(QStringLiteral("Эскизы страниц"), window_);
  btnThumbnails->setObjectName(QStringLiteral("btnThumbnails"));
  btnThumbnails->setCheckable(true);
  btnThumbnails->setVisible(false);
  connect(btnThumbnails, &QAction::triggered, this,
          Guarded(window_, [this] { btnThumbnailsClick(); }));

  SRVPageScroll1 = new QDockWidget(window_);
  SRVPageScroll1->setObjectName(QStringLiteral("SRVPageScroll1"));
  // No dock features, and an empty title-bar widget so the pane shows no title bar.
  SRVPageScroll1->setFeatures(QDockWidget::NoDockWidgetFeatures);
  SRVPageScroll1->setTitleBarWidget(new QWidget(SRVPageScroll1));
  SRVPageScroll1->setMinimumWidth(150);
  thumbnails_ = new QListWidget(SRVPageScroll1);
  thumbnails_->setObjectName(QStringLiteral("PageThumbnails"));
  thumbnails_->setViewMode(QListView::IconMode);
  thumbnails_->setFlow(QListView::TopToBottom);
  thumbnails_->setWrapping(false);
  thumbnails_->setMovement(QListView::Static);
  thumbnails_->setIconSize(QSize(150, 212));
  thumbnails_->setSpacing(6);
  // White sheets on the desk colour, as in the editor.
  QPalette palette = thumbnails_->palette();
  palette.setColor(QPalette::Base, kBreakPagesDesk);
  thumbnails_->setPalette(palette);
  SRVPageScroll1->setWidget(thumbnails_);
  window_->addDockWidget(Qt::LeftDockWidgetArea, SRVPageScroll1);
  window_->resizeDocks({SRVPageScroll1}, {207}, Qt::Horizontal);
  connect(thumbnails_, &QListWidget::itemClicked, this,
          Guarded(window_, [this](QListWidgetItem* item) {
            // The row equals the page index, because RefreshThumbnails adds one item per page from
            // page 0 upwards.
            if (PagedEditor* editor = Active()) editor->ShowPage(thumbnails_->row(item));
          }));
  // Single shot with 300 ms: each start during that time postpones one refresh rather than queuing
  // several.
  thumbnailTimer_ = new QTimer(this);
  thumbnailTimer_->setSingleShot(true);
  thumbnailTimer_->setInterval(300);
  connect(thumbnailTimer_, &QTimer::timeout, this, Guarded(window_, [this] { RefreshThumbnails(); }));
}

void TRedactPages::btnThumbnailsClick() { ShowThumbnails(btnThumbnails->isChecked()); }

// Turning the pane off stops a pending refresh and drops the images. Turning it on renders at
// once.
void TRedactPages::ShowThumbnails(bool on) {
  thumbnailsOn_ = on;
  btnThumbnails->setChecked(on);
  SRVPageScroll1->setVisible(on);
  if (on) {
    RefreshThumbnails();
  } else {
    thumbnailTimer_->stop();
    thumbnails_->clear();
  }
}

void TRedactPages::RefreshThumbnails() {
  PagedEditor* editor = Active();
  // Cleared first so stale pages vanish even when nothing is drawn. While the editor is still
  // writing, the refresh is retried 300 ms later.
  thumbnails_->clear();
  if (!editor || !thumbnailsOn_) return;
  if (editor->IsWriting()) {
    thumbnailTimer_->start();
    return;
  }
  const PageGeometry& geometry = editor->Geometry();
  // A web page has no sheets to show.
  if (geometry.endless || geometry.paper.isEmpty()) return;
  // Example: a sheet 600 wide and 848 high with 150-wide icons gives a scale of 0.25 and images of
  // 150 × 212.
  const double scale = thumbnails_->iconSize().width() / geometry.paper.width();
  const QSize size(thumbnails_->iconSize().width(), int(geometry.paper.height() * scale));
  for (int page = 0; page < editor->PageCount(); ++page) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    PaintDocumentPage(&painter, editor->Document(), geometry, page, editor->PaperColor(),
                      editor->PageNumbersShown());
    painter.end();
    // Labelled from 1, while the row stays the zero-based page index.
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(page + 1));
    item->setTextAlignment(Qt::AlignHCenter);
    thumbnails_->addItem(item);
  }
}

// ---------------------------------------------------------------------------------------------
// Rulers

// The window places the rulers above and left of its documents.
void TRedactPages::BuildRulers() {
  // Created here but placed by the window; TabSwitched hands each ruler the active editor.
  SclRVRuler1 = new PageRuler(Qt::Horizontal, window_);
  SclRVRuler2 = new PageRuler(Qt::Vertical, window_);
  for (PageRuler* ruler : {SclRVRuler1, SclRVRuler2})
    ruler->SetMarginDoubleClick(Guarded(window_, [this] { mitPageSetupClick(); }));
}

// The rulers only repaint; they read the editor's page and unit when they paint.
void TRedactPages::UpdateRulers() {
  SclRVRuler1->update();
  SclRVRuler2->update();
}
