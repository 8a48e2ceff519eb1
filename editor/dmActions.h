// TdmActions, the editor's command module: it owns every formatting, search and table command
// of the editor window once, as a QAction with a stable snake_case object name, and builds the
// window's menus and tool bars from those same actions. The font combos cmbFont and cmbFontSize
// live here too; the commands' checked states and the combos follow the caret through exactly
// two functions, CharFormatChanged and ParagraphChanged.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <functional>

#include "Navigation.h"
#include "TextCommands.h"

class PagedEditor;
class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QMenu;
class QToolBar;
class TFindDialog;
class TRedact;

class TdmActions : public QObject {
  Q_OBJECT
 public:
  // Builds the commands and adds them to `window`'s menus and tool bars.
  explicit TdmActions(TRedact* window);

  // The command with object name `name` ("format_text_bold"), or null.
  QAction* Action(const QString& name) const;

  QFontComboBox* cmbFont = nullptr;
  QComboBox* cmbFontSize = nullptr;
  // True while the combos are filled from the text, so that their handlers apply nothing.
  bool UpdatingCombos = false;

  // Hooks an editor of the window: the caret-following and the typed web addresses.
  void AttachEditor(PagedEditor* editor);

  // ---- Following the caret ----
  // Reads the active editor's caret and runs the two functions below.
  void SyncToCaret();
  void CharFormatChanged(const QTextCharFormat& format);  // bold/italic/underline, combos
  void ParagraphChanged(Qt::Alignment alignment);         // the alignment group

  // ---- Formatting (on the selection, or on the word under the caret and what is typed next) --
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetAlignment(Qt::Alignment alignment);
  void SetVerticalAlignment(QTextCharFormat::VerticalAlignment alignment);
  // Grows (or, negative, shrinks) every run of the selection, or the caret's word, by `points`.
  void GrowFont(int points);
  void cmbFontClick();
  void cmbFontSizeClick();
  // Fills cmbFontSize with the sizes of font `family`.
  void ListFontSizes(const QString& family);

  // ---- Table ----
  // "Круголёт": appends the krugolet table to the end of the report document and lays it out
  // again, whichever tab is selected and wherever the caret is.
  void N28Click();

  // ---- Search ----
  TFindDialog* FindDialog();
  void ShowFind();
  void ShowReplace();
  // Repeats the dialog's search in the active editor; false (with the notice) when nothing is
  // found.
  bool fdFind();
  void ReplaceOnce();
  int ReplaceAllInEditor();

  // ---- Navigation: the vertical menu ("Up", "Select", "Down") and the object browser ----
  enum class VMenuButton { Up, Select, Down };
  // The object kind last chosen in the object browser; none at start.
  BrowseKind VToolButton = BrowseKind::None;
  QToolBar* VMenu() const { return vmenu_; }
  QMenu* srvtlwndw1 = nullptr;
  void SRichViewEdit1VMenuClickButton(VMenuButton button);
  void srvtlwndw1ClickButton(BrowseKind kind);
  // Moves the active editor's caret to the next or previous object of VToolButton's kind;
  // false when there is none (the caret stays).
  bool MoveToObject(bool forward);

  // Tests answer the notices ("String not found", replacement counts) without a message box.
  using Notice = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
  static void SetNotice(Notice notice);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PagedEditor* Active() const;
  // Merges `format` into the selection, or into the word under the caret and the caret's format.
  void MergeCharFormat(const QTextCharFormat& format);
  void ApplyFontWithoutDialog(const QTextCharFormat& format);
  void Notify(const QString& title, const QString& text);
  void Beep();
  void BuildActions();
  void BuildMenus();
  void BuildToolBars();
  void BuildBrowser();
  void ShowCaret(PagedEditor* editor, int position);

  TRedact* window_ = nullptr;
  QActionGroup* alignGroup_ = nullptr;
  QPointer<TFindDialog> find_;
  QToolBar* vmenu_ = nullptr;
};
