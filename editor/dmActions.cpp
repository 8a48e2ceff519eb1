// TdmActions: the editor's formatting, search and table commands, its font combos, and the
// menus and tool bars built from them.
#include "dmActions.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>

#include "FindDialog.h"
#include "Guard.h"
#include "PagedEditor.h"
#include "PlatformIcons.h"
#include "Redact.h"
#include "SpravkiDocs.h"

namespace {

// A function-local static, so every TdmActions shares one hook. It tests as false until SetNotice
// stores one, and while it is empty Notify falls back to a message box.
TdmActions::Notice& NoticeHook() {
  static TdmActions::Notice notice;
  return notice;
}

// One row of the command table that BuildActions turns into a QAction. The name becomes the object
// name that Action() looks up later. The caption is UTF-8. An empty icon name means no icon.
struct ActionEntry {
  const char* name;
  const char* caption;
  const char* icon;
  QKeySequence key;
  bool checkable;
};

// Qt's own size list when the font database has none for the family (scalable fonts).
QList<int> SizesOf(const QString& family) {
  // The result fills the size combo in ListFontSizes, one item per size.
  QList<int> sizes = QFontDatabase::pointSizes(family);
  if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
  return sizes;
}

}  // namespace

// The order matters. Menus, tool bars and the browser bar find actions by object name through
// Action(), and the tool bars take alignGroup_ and both combos, so BuildActions must run first.
// The QObject parent is the window, which owns this object.
TdmActions::TdmActions(TRedact* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("dmActions"));
  BuildActions();
  BuildMenus();
  BuildToolBars();
  BuildBrowser();
}

// May be null when no editor is active; every command checks before using it.
PagedEditor* TdmActions::Active() const { return window_->ActiveEditor; }

// Only direct children are searched. Every QAction built here is created with this as its parent,
// so the names from BuildActions and BuildBrowser resolve. A name that matches no entry yields
// null, and callers use the result directly, so names must match exactly.
QAction* TdmActions::Action(const QString& name) const {
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TdmActions::BuildActions() {
  const ActionEntry entries[] = {
      {"format_text_bold", "&Полужирный", "format-text-bold", QKeySequence::Bold, true},
      {"format_text_italic", "&Курсив", "format-text-italic", QKeySequence::Italic, true},
      {"format_text_underline", "&Подчёркнутый", "format-text-underline", QKeySequence::Underline,
       true},
      {"format_text_strikeout", "&Зачёркнутый", "", QKeySequence(), true},
      {"format_text_subscript", "&Нижний индекс", "", QKeySequence(), true},
      {"format_text_superscript", "&Верхний индекс", "", QKeySequence(), true},
      {"format_font_size_shrink", "&Уменьшить на 1 пт", "", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
       false},
      {"format_font_size_grow", "У&величить на 1 пт", "", QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
       false},
      {"format_align_left", "По &левому краю", "format-justify-left", QKeySequence(Qt::CTRL | Qt::Key_L),
       true},
      {"format_align_center", "По &центру", "format-justify-center", QKeySequence(Qt::CTRL | Qt::Key_E),
       true},
      {"format_align_right", "По &правому краю", "format-justify-right",
       QKeySequence(Qt::CTRL | Qt::Key_R), true},
      {"format_align_justify", "По &ширине", "format-justify-fill", QKeySequence(Qt::CTRL | Qt::Key_J),
       true},
      {"edit_find", "&Найти...", "edit-find", QKeySequence::Find, false},
      {"edit_find_next", "Найти &далее", "", QKeySequence::FindNext, false},
      {"edit_replace", "&Заменить...", "edit-find-replace", QKeySequence(Qt::CTRL | Qt::Key_H), false},
      {"table_krugolet", "Круголёт", "krugolet-table", QKeySequence(), false},
  };
  // Each action's parent is this object, which ties its lifetime to it and makes it findable by
  // Action().
  for (const ActionEntry& entry : entries) {
    const QString icon = QString::fromLatin1(entry.icon);
    auto* action = new QAction(QString::fromUtf8(entry.caption), this);
    if (!icon.isEmpty()) action->setIcon(AppIcon(icon));
    action->setObjectName(QString::fromLatin1(entry.name));
    action->setShortcut(entry.key);
    // With a window context the shortcuts work anywhere in the window, including while the focus
    // is in the font combos.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(entry.checkable);
  }
  // Connects the named action's triggered signal to `slot` wrapped by Guarded together with the
  // window. The lambdas of checkable actions take the new checked state that triggered(bool)
  // carries.
  auto on = [this](const char* name, auto slot) {
    connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, Guarded(window_, slot));
  };
  on("format_text_bold", [this](bool checked) { SetBold(checked); });
  on("format_text_italic", [this](bool checked) { SetItalic(checked); });
  on("format_text_underline", [this](bool checked) { SetUnderline(checked); });
  // Strikeout has no setter of its own, so its one-property format is built here.
  on("format_text_strikeout", [this](bool checked) {
    QTextCharFormat format;
    format.setFontStrikeOut(checked);
    MergeCharFormat(format);
  });
  // Subscript and superscript write the same vertical-alignment property, so turning one on
  // replaces the other. The SyncToCaret that follows MergeCharFormat then unchecks the other
  // action.
  on("format_text_subscript", [this](bool checked) {
    SetVerticalAlignment(checked ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
  });
  on("format_text_superscript", [this](bool checked) {
    SetVerticalAlignment(checked ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
  });
  // Both sizes go through GrowFont, which clamps to 1–1638 points.
  on("format_font_size_shrink", [this] { GrowFont(-1); });
  on("format_font_size_grow", [this] { GrowFont(1); });
  on("format_align_left", [this] { SetAlignment(Qt::AlignLeft); });
  on("format_align_center", [this] { SetAlignment(Qt::AlignHCenter); });
  on("format_align_right", [this] { SetAlignment(Qt::AlignRight); });
  on("format_align_justify", [this] { SetAlignment(Qt::AlignJustify); });
  on("edit_find", [this] { ShowFind(); });
  on("edit_find_next", [this] { fdFind(); });
  on("edit_replace", [this] { ShowReplace(); });
  on("table_krugolet", [this] { N28Click(); });

  // A QActionGroup is exclusive by default, so checking one alignment unchecks the rest.
  // ParagraphChanged relies on this and checks only one action.
  alignGroup_ = new QActionGroup(this);
  for (const char* name : {"format_align_left", "format_align_center", "format_align_right",
                           "format_align_justify"})
    alignGroup_->addAction(Action(QString::fromLatin1(name)));

  // The combos are parented to the window, not to this object; BuildToolBars puts them on the Font
  // tool bar.
  cmbFont = new QFontComboBox(window_);
  cmbFont->setObjectName(QStringLiteral("cmbFont"));
  cmbFont->setToolTip(QStringLiteral("Шрифт"));
  cmbFont->setMinimumContentsLength(12);
  // Typed names are never added to the list, because cmbFontClick accepts only a family the list
  // already holds.
  cmbFont->setInsertPolicy(QComboBox::NoInsert);
  cmbFontSize = new QComboBox(window_);
  cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
  cmbFontSize->setToolTip(QStringLiteral("Размер шрифта"));
  // Editable so that a size missing from the list can be typed; cmbFontSizeClick parses and checks
  // it.
  cmbFontSize->setEditable(true);
  cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
  cmbFontSize->setMinimumContentsLength(3);
  // activated is emitted only on the user's choice, not when the code sets the index or text.
  connect(cmbFont, &QComboBox::activated, this, Guarded(window_, [this] { cmbFontClick(); }));
  connect(cmbFontSize, &QComboBox::activated, this,
          Guarded(window_, [this] { cmbFontSizeClick(); }));
  // Enter in either combo applies its text; the key is consumed (see eventFilter).
  cmbFont->lineEdit()->installEventFilter(this);
  // The filter sees Enter in both line edits; eventFilter applies the text and consumes the key.
  cmbFontSize->lineEdit()->installEventFilter(this);
  // Fills the size list for the family shown at start.
  ListFontSizes(cmbFont->currentFont().family());
}

// The `add` helper turns a "-" entry into a separator and every other name into the action of that
// name; only the first character is tested.
void TdmActions::BuildMenus() {
  QMenuBar* bar = window_->menuBar();
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (*name == '-')
        menu->addSeparator();
      else
        menu->addAction(Action(QString::fromLatin1(name)));
    }
  };
  // Find, Find Next and Replace go into the window's Edit menu before its last group.
  if (auto* edit = window_->findChild<QMenu*>(QStringLiteral("mitEdit"))) {
    // Ends as the Edit menu's last separator, so the three commands go in front of its last group.
    // With no separator it stays null, and insertActions then appends at the end.
    QAction* before = nullptr;
    for (QAction* action : edit->actions())
      if (action->isSeparator()) before = action;
    edit->insertActions(before, {Action(QStringLiteral("edit_find")),
                                 Action(QStringLiteral("edit_find_next")),
                                 Action(QStringLiteral("edit_replace"))});
    // Puts a separator ahead of Find, closing the search group off from the items above.
    edit->insertSeparator(Action(QStringLiteral("edit_find")));
  }

  // The Font menu holds two submenus: style (bold to superscript) and size (shrink and grow).
  QMenu* font = bar->addMenu(QStringLiteral("&Шрифт"));
  font->setObjectName(QStringLiteral("mitFont"));
  QMenu* style = font->addMenu(QStringLiteral("Начертание"));
  style->setObjectName(QStringLiteral("mitFontStyle"));
  add(style, {"format_text_bold", "format_text_italic", "format_text_underline",
              "format_text_strikeout", "-", "format_text_subscript", "format_text_superscript"});
  QMenu* size = font->addMenu(QStringLiteral("Размер"));
  size->setObjectName(QStringLiteral("mitFontSize"));
  add(size, {"format_font_size_shrink", "format_font_size_grow"});

  QMenu* para = bar->addMenu(QStringLiteral("&Абзац"));
  para->setObjectName(QStringLiteral("mitPara"));
  add(para, {"format_align_left", "format_align_center", "format_align_right",
             "format_align_justify"});

  // The Table menu holds only the table_krugolet command.
  QMenu* table = bar->addMenu(QStringLiteral("&Таблица"));
  table->setObjectName(QStringLiteral("mitTable"));
  add(table, {"table_krugolet"});
}

void TdmActions::BuildToolBars() {
  // A missing Main tool bar is skipped, and the search buttons then appear only in the menus.
  if (auto* main = window_->findChild<QToolBar*>(QStringLiteral("Main"))) {
    // Find and Replace stand after the file and print buttons, before the clipboard group.
    QAction* before = nullptr;
    // Stops at the first separator. Without one, `before` is null and the buttons are appended.
    for (QAction* action : main->actions())
      if (action->isSeparator()) {
        before = action;
        break;
      }
    main->insertActions(before, {Action(QStringLiteral("edit_find")),
                                 Action(QStringLiteral("edit_replace"))});
  }
  QToolBar* formatting = window_->addToolBar(QStringLiteral("Formatting"));
  formatting->setObjectName(QStringLiteral("Formatting"));
  formatting->setIconSize(QSize(16, 16));
  formatting->addActions({Action(QStringLiteral("format_text_bold")),
                          Action(QStringLiteral("format_text_italic")),
                          Action(QStringLiteral("format_text_underline"))});
  formatting->addSeparator();
  // The alignment actions come in the order they were added to the group: left, center, right,
  // justify.
  formatting->addActions(alignGroup_->actions());

  QToolBar* fonts = window_->addToolBar(QStringLiteral("Font"));
  fonts->setObjectName(QStringLiteral("Font"));
  // The tool bar takes the combos as widgets.
  fonts->addWidget(cmbFont);
  fonts->addWidget(cmbFontSize);
}

// ---------------------------------------------------------------------------------------------
// Editors and the caret

void TdmActions::AttachEditor(PagedEditor* editor) {
  // The filter lets eventFilter see the editor's key presses, which turn a typed web address into
  // a link.
  editor->installEventFilter(this);
  // The context menu holds the same formatting and search commands as the menus and tool bars.
  auto* separator = new QAction(editor);
  separator->setSeparator(true);
  QList<QAction*> context;
  for (const char* name : {"format_text_bold", "format_text_italic", "format_text_underline"})
    context.push_back(Action(QString::fromLatin1(name)));
  context.push_back(separator);
  context.append(alignGroup_->actions());
  auto* second = new QAction(editor);
  second->setSeparator(true);
  context.push_back(second);
  context.push_back(Action(QStringLiteral("edit_find")));
  context.push_back(Action(QStringLiteral("edit_replace")));
  editor->SetContextActions(context);
  // Only the active editor updates the controls, so a caret moving in another editor does not
  // overwrite them.
  connect(editor, &PagedEditor::caretMoved, this, Guarded(window_, [this, editor] {
            if (editor == Active()) SyncToCaret();
          }));
}

// Reads the caret's character format and fills in the document's default family and size where the
// format leaves them unset. The checks and combos then show how the text actually looks.
void TdmActions::SyncToCaret() {
  PagedEditor* editor = Active();
  if (!editor) return;
  const QTextCursor cursor = editor->TextCursor();
  QTextCharFormat format = cursor.charFormat();
  // Text without its own font shows in the document's font.
  const QFont base = editor->Document()->defaultFont();
  // Both the family-list property and the single-family property count as a font of the text's
  // own.
  if (!format.hasProperty(QTextFormat::FontFamilies) && !format.hasProperty(QTextFormat::FontFamily))
    format.setFontFamilies({base.family()});
  // fontPointSize() reads 0 when the format sets no size.
  if (format.fontPointSize() <= 0) format.setFontPointSize(base.pointSizeF());
  CharFormatChanged(format);
  ParagraphChanged(cursor.blockFormat().alignment());
}

void TdmActions::CharFormatChanged(const QTextCharFormat& format) {
  // A weight at or above Bold counts, so heavier weights also show as bold.
  Action(QStringLiteral("format_text_bold"))->setChecked(format.fontWeight() >= QFont::Bold);
  Action(QStringLiteral("format_text_italic"))->setChecked(format.fontItalic());
  Action(QStringLiteral("format_text_underline"))->setChecked(format.fontUnderline());
  Action(QStringLiteral("format_text_strikeout"))->setChecked(format.fontStrikeOut());
  Action(QStringLiteral("format_text_subscript"))
      ->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
  Action(QStringLiteral("format_text_superscript"))
      ->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
  const QStringList families = format.fontFamilies().toStringList();
  // Uses the first listed family, or the resolved font's family when the list is empty.
  const QString family = families.isEmpty() ? format.font().family() : families.first();
  // The combo handlers test this flag and return at once, so setting the combos here applies
  // nothing to the text.
  UpdatingCombos = true;
  cmbFont->setCurrentFont(QFont(family));
  // A family the font list does not know still shows under its own name.
  if (cmbFont->currentText() != family) cmbFont->setEditText(family);
  ListFontSizes(family);
  // Rounded for display, e.g. 10.5 pt shows as 11.
  cmbFontSize->setEditText(QString::number(qRound(format.fontPointSize())));
  UpdatingCombos = false;
}

void TdmActions::ParagraphChanged(Qt::Alignment alignment) {
  // Tested in this order: centre, right, justify. An alignment with none of those bits, such as an
  // unset one that reads 0, selects left. Qt::AlignCenter includes AlignHCenter and so selects
  // centre.
  const char* name = "format_align_left";
  if (alignment & Qt::AlignHCenter)
    name = "format_align_center";
  else if (alignment & Qt::AlignRight)
    name = "format_align_right";
  else if (alignment & Qt::AlignJustify)
    name = "format_align_justify";
  Action(QString::fromLatin1(name))->setChecked(true);
}

void TdmActions::ListFontSizes(const QString& family) {
  // Saves and restores the flag instead of clearing it, because CharFormatChanged and cmbFontClick
  // call this while they hold it set.
  const bool updating = UpdatingCombos;
  UpdatingCombos = true;
  // The shown size is saved so it survives clear() and is put back after the new list is filled.
  const QString text = cmbFontSize->currentText();
  cmbFontSize->clear();
  for (int size : SizesOf(family)) cmbFontSize->addItem(QString::number(size));
  cmbFontSize->setEditText(text);
  UpdatingCombos = updating;
}

// ---------------------------------------------------------------------------------------------
// Formatting

void TdmActions::MergeCharFormat(const QTextCharFormat& format) {
  PagedEditor* editor = Active();
  // Read-only or absent editors are left untouched, here and in every formatting command.
  if (!editor || editor->IsReadOnly()) return;
  QTextCursor cursor = editor->TextCursor();
  // Without a selection the command acts on the word under the caret, as word processors do,
  // and on what is typed next.
  QTextCursor target = cursor;
  // At whitespace the word selection can stay empty; then only the caret's format for further
  // typing changes.
  if (!target.hasSelection()) target.select(QTextCursor::WordUnderCursor);
  if (target.hasSelection()) target.mergeCharFormat(format);
  // Sets the format the caret types with next. With a selection it merges into the same text a
  // second time, which changes nothing further.
  cursor.mergeCharFormat(format);
  // Writing the cursor back hands its pending format to the editor; SyncToCaret then refreshes the
  // checks and combos.
  editor->SetTextCursor(cursor);
  SyncToCaret();
}

void TdmActions::SetBold(bool on) {
  QTextCharFormat format;
  format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  MergeCharFormat(format);
}

void TdmActions::SetItalic(bool on) {
  QTextCharFormat format;
  format.setFontItalic(on);
  MergeCharFormat(format);
}

void TdmActions::SetUnderline(bool on) {
  QTextCharFormat format;
  format.setFontUnderline(on);
  MergeCharFormat(format);
}

void TdmActions::SetVerticalAlignment(QTextCharFormat::VerticalAlignment alignment) {
  QTextCharFormat format;
  format.setVerticalAlignment(alignment);
  MergeCharFormat(format);
}

void TdmActions::GrowFont(int points) {
  PagedEditor* editor = Active();
  if (!editor || editor->IsReadOnly()) return;
  QTextCursor cursor = editor->TextCursor();
  // A format without its own size (0) grows from the document's default size.
  const double base = editor->Document()->defaultFont().pointSizeF();
  auto sizeOf = [base](const QTextCharFormat& format) {
    return format.fontPointSize() > 0 ? format.fontPointSize() : base;
  };
  // Example: with a 12 pt default and an unsized caret, shrink gives 11. A 1 pt run that shrinks
  // stays at 1. The limits match cmbFontSizeClick.
  auto grown = [points](double size) { return std::clamp(size + points, 1.0, 1638.0); };
  // Without a selection the new size goes through MergeCharFormat, which also resizes the word
  // under the caret.
  if (!cursor.hasSelection()) {
    QTextCharFormat format;
    format.setFontPointSize(grown(sizeOf(cursor.charFormat())));
    MergeCharFormat(format);
    return;
  }
  // Each run of the selection grows from its own size, so mixed sizes keep their differences.
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  cursor.beginEditBlock();
  // A block that starts exactly at the selection's end is visited, but its fragments give from >=
  // to and are skipped.
  for (QTextBlock block = editor->Document()->findBlock(start); block.isValid() && block.position() <= end;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Clips each fragment to the selection. Example: selection 5..20 and a fragment at 10 of
      // length 15 give the run 10..20.
      const int from = std::max(start, fragment.position());
      const int to = std::min(end, fragment.position() + fragment.length());
      if (from >= to) continue;
      // A separate cursor per run leaves the editor's selection as it was. Merging only the size
      // keeps each run's other properties.
      QTextCursor run(editor->Document());
      run.setPosition(from);
      run.setPosition(to, QTextCursor::KeepAnchor);
      QTextCharFormat format;
      format.setFontPointSize(grown(sizeOf(fragment.charFormat())));
      run.mergeCharFormat(format);
    }
  }
  // The edit block makes the whole resize one undo step.
  cursor.endEditBlock();
  editor->SetTextCursor(cursor);
  SyncToCaret();
}

void TdmActions::SetAlignment(Qt::Alignment alignment) {
  PagedEditor* editor = Active();
  if (!editor || editor->IsReadOnly()) return;
  QTextCursor cursor = editor->TextCursor();
  QTextBlockFormat format;
  format.setAlignment(alignment);
  cursor.mergeBlockFormat(format);  // every paragraph the selection touches
  editor->SetTextCursor(cursor);
  // Refreshes the checked alignment action from the caret's paragraph.
  SyncToCaret();
}

void TdmActions::ApplyFontWithoutDialog(const QTextCharFormat& format) { MergeCharFormat(format); }

void TdmActions::Beep() {
  // No sound while the window is hidden.
  if (window_->isVisible()) QApplication::beep();
}

void TdmActions::cmbFontClick() {
  if (UpdatingCombos) return;
  // Takes the list item's own spelling when the shown text equals the current item. Otherwise it
  // takes the typed text, trimmed.
  const QString name =
      cmbFont->currentIndex() >= 0 && cmbFont->currentText() == cmbFont->itemText(cmbFont->currentIndex())
          ? cmbFont->itemText(cmbFont->currentIndex())
          : cmbFont->currentText().trimmed();
  UpdatingCombos = true;
  ListFontSizes(name);
  // MatchFixedString matches without regard to case, so "arial" finds "Arial", and the list's
  // spelling is what gets applied. With no match nothing is applied and the window beeps.
  const int index = cmbFont->findText(name, Qt::MatchFixedString);
  if (index >= 0) cmbFont->setCurrentIndex(index);
  UpdatingCombos = false;
  if (index >= 0) {
    QTextCharFormat format;
    format.setFontFamilies({cmbFont->itemText(index)});
    ApplyFontWithoutDialog(format);
  } else {
    Beep();
  }
  // Focus goes back to the editor whether or not the font was applied.
  window_->FocusActiveEditor();
}

void TdmActions::cmbFontSizeClick() {
  if (UpdatingCombos) return;
  // Empty text is ignored, with no beep and no focus change.
  const QString text = cmbFontSize->currentText().trimmed();
  if (text.isEmpty()) return;
  bool ok = false;
  // Only whole numbers pass. Example: "12" applies 12 pt, while "12.5", "0" and "2000" beep.
  const int size = text.toInt(&ok);
  // Qt draws nothing below 1 point and refuses sizes past its own limit.
  if (ok && size >= 1 && size <= 1638) {
    QTextCharFormat format;
    format.setFontPointSize(size);
    ApplyFontWithoutDialog(format);
  } else {
    Beep();
  }
  window_->FocusActiveEditor();
}

bool TdmActions::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled; every other event passes on to QObject.
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == cmbFont->lineEdit() || watched == cmbFontSize->lineEdit()) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Guard(window_, [&] {
        if (watched == cmbFont->lineEdit())
          cmbFontClick();
        else
          cmbFontSizeClick();
      });
      // Returning true consumes Enter, so the combo does not handle it again.
      return true;
    }
    // Other keys reach the line edit as usual.
    return false;
  }
  // In an editor: Tab, Enter or Space ends a web address typed before the caret, which becomes a
  // hyperlink before the key takes effect, so the key itself is plain text.
  auto* editor = qobject_cast<PagedEditor*>(watched);
  // Only unmodified keys qualify, so Shift+Space, for example, types a space without linking.
  // Read-only editors are skipped.
  if (editor && !editor->IsReadOnly() && key->modifiers() == Qt::NoModifier &&
      (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
       key->key() == Qt::Key_Space)) {
    Guard(window_, [&] {
      QTextCursor cursor = editor->TextCursor();
      if (LinkAddressBeforeCursor(cursor)) editor->SetTextCursor(cursor);
    });
  }
  // The key always goes on to the editor, which types it in the plain format that
  // LinkAddressBeforeCursor set on the caret.
  return false;
}

// ---------------------------------------------------------------------------------------------
// Table

void TdmActions::N28Click() {
  // The table goes into the report editor, whichever editor is active.
  PagedEditor* report = window_->ReportEditor();
  // Every cell written into a laid-out document would lay the whole document out again.
  report->BeginWriting();
  // Format runs after the whole table is written.
  WriteKrugoletTable(report->Doc(), KrugoletVariant::EditorMenu);
  report->Format();
}

// ---------------------------------------------------------------------------------------------
// Search

TFindDialog* TdmActions::FindDialog() {
  // The dialog is built once, on first use, with the window as its parent, so its signals are
  // connected only once.
  if (!find_) {
    find_ = new TFindDialog(window_);
    connect(find_, &TFindDialog::findNextClicked, this, Guarded(window_, [this] { fdFind(); }));
    connect(find_, &TFindDialog::replaceClicked, this, Guarded(window_, [this] { ReplaceOnce(); }));
    connect(find_, &TFindDialog::replaceAllClicked, this,
            Guarded(window_, [this] { ReplaceAllInEditor(); }));
  }
  return find_;
}

void TdmActions::ShowFind() {
  TFindDialog* dialog = FindDialog();
  if (PagedEditor* editor = Active(); editor && editor->TextCursor().hasSelection())
    dialog->SetSearchText(editor->TextCursor().selectedText().section(QChar::ParagraphSeparator, 0, 0));
  dialog->OpenFind();
}

void TdmActions::ShowReplace() {
  TFindDialog* dialog = FindDialog();
  if (PagedEditor* editor = Active(); editor && editor->TextCursor().hasSelection())
    dialog->SetSearchText(editor->TextCursor().selectedText().section(QChar::ParagraphSeparator, 0, 0));
  dialog->OpenReplace();
}

bool TdmActions::fdFind() {
  PagedEditor* editor = Active();
  if (!editor) return false;
  // An empty search text opens the Find dialog instead of searching.
  const SearchRequest request = FindDialog()->Request();
  if (request.text.isEmpty()) {
    ShowFind();
    return false;
  }
  // The search starts past the current selection, or before it when backward, and never wraps.
  const QTextCursor hit = FindText(editor->Document(), editor->TextCursor(), request);
  if (hit.isNull()) {
    Notify(QStringLiteral("Search and Replace"), QStringLiteral("String not found"));
    // The viewport is repainted on a miss as well as on a hit.
    editor->viewport()->update();
    return false;
  }
  editor->SetTextCursor(hit);
  editor->viewport()->update();
  return true;
}

void TdmActions::ReplaceOnce() {
  PagedEditor* editor = Active();
  if (!editor || editor->IsReadOnly()) return;
  TFindDialog* dialog = FindDialog();
  SearchRequest request = dialog->Request();
  QTextCursor cursor = editor->TextCursor();
  // The first press finds; every later one replaces the hit and finds the next.
  if (SelectionMatches(cursor, request)) {
    cursor.insertText(dialog->ReplaceText());
    editor->SetTextCursor(cursor);
  }
  fdFind();
}

int TdmActions::ReplaceAllInEditor() {
  PagedEditor* editor = Active();
  if (!editor || editor->IsReadOnly()) return 0;
  // Every occurrence is replaced as one undo step; both calls to FindDialog() return the same
  // dialog.
  const int count = ReplaceAll(editor->Document(), FindDialog()->Request(), FindDialog()->ReplaceText());
  if (count == 0)
    Notify(QStringLiteral("Search and Replace"), QStringLiteral("String not found"));
  else
    Notify(QStringLiteral("Заменить"), QStringLiteral("Сделано замен: %1.").arg(count));
  editor->viewport()->update();
  return count;
}

void TdmActions::Notify(const QString& title, const QString& text) {
  // While the search dialog is visible the notice stands over it; otherwise it stands over the
  // window.
  QWidget* parent = find_ && find_->isVisible() ? static_cast<QWidget*>(find_) : window_;
  // A hook, when set, replaces the message box entirely.
  if (NoticeHook()) {
    NoticeHook()(parent, title, text);
    return;
  }
  QMessageBox::information(parent, title, text);
}

// Replaces the hook shared by every instance; an empty hook brings the message boxes back.
void TdmActions::SetNotice(Notice notice) { NoticeHook() = std::move(notice); }

// ---------------------------------------------------------------------------------------------
// Navigation

void TdmActions::BuildBrowser() {
  // The vertical menu stands at the right of the pages, as the scroll bar's buttons would.
  vmenu_ = new QToolBar(QStringLiteral("Переход"), window_);
  vmenu_->setObjectName(QStringLiteral("vmenu"));
  vmenu_->setOrientation(Qt::Vertical);
  // The bar is fixed in the right tool-bar area and cannot be dragged away.
  vmenu_->setMovable(false);
  window_->addToolBar(Qt::RightToolBarArea, vmenu_);
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    VMenuButton button;
  } buttons[] = {
      {"browse_previous", "Up", "К предыдущему объекту", VMenuButton::Up},
      {"browse_select", "Select", "Выбрать объекты для перехода", VMenuButton::Select},
      {"browse_next", "Down", "К следующему объекту", VMenuButton::Down},
  };
  // Each button triggers SRichViewEdit1VMenuClickButton with its own VMenuButton.
  for (const auto& b : buttons) {
    auto* action = new QAction(QString::fromLatin1(b.caption), this);
    action->setObjectName(QString::fromLatin1(b.name));
    action->setToolTip(QString::fromUtf8(b.hint));
    // Copied out of the local table, so the lambda captures a value that outlives the array.
    const VMenuButton button = b.button;
    connect(action, &QAction::triggered, this,
            Guarded(window_, [this, button] { SRichViewEdit1VMenuClickButton(button); }));
    vmenu_->addAction(action);
  }

  // The pop-up of browse kinds that the Select button shows; the window owns it.
  srvtlwndw1 = new QMenu(window_);
  srvtlwndw1->setObjectName(QStringLiteral("srvtlwndw1"));
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    BrowseKind kind;
  } kinds[] = {
      {"browse_pages", "Pages", "По страницам", BrowseKind::Pages},
      {"browse_tables", "Tables", "По таблицам", BrowseKind::Tables},
      {"browse_pictures", "Pictures", "По рисункам", BrowseKind::Pictures},
      {"browse_headlines", "Headlines", "По заголовкам", BrowseKind::Headlines},
      {"browse_hyperlinks", "Hyperlinks", "По гиперссылкам", BrowseKind::Hyperlinks},
      {"browse_corrections", "Corrections", "По исправлениям", BrowseKind::Corrections},
      {"browse_find", "Find", "Поиск", BrowseKind::Find},
      {"browse_goto", "Go to", "Перейти", BrowseKind::GoTo},
  };
  // Shows each kind's hint as a tooltip in the menu.
  srvtlwndw1->setToolTipsVisible(true);
  for (const auto& k : kinds) {
    auto* action = new QAction(QString::fromLatin1(k.caption), this);
    action->setObjectName(QString::fromLatin1(k.name));
    action->setToolTip(QString::fromUtf8(k.hint));
    // Copied for the same reason as in the button loop: the lambda must not refer to the local
    // table.
    const BrowseKind kind = k.kind;
    connect(action, &QAction::triggered, this,
            Guarded(window_, [this, kind] { srvtlwndw1ClickButton(kind); }));
    srvtlwndw1->addAction(action);
  }
}

void TdmActions::SRichViewEdit1VMenuClickButton(VMenuButton button) {
  // Select only opens the kinds menu. Up and Down either search again (Find) or move to the next
  // object of the chosen kind.
  if (button == VMenuButton::Select) {
    // Just below the top third of the bar, as wide as the bar and a third of its height high.
    const QPoint at = vmenu_->mapToGlobal(QPoint(0, vmenu_->height() / 3));
    srvtlwndw1->setMinimumWidth(vmenu_->width());
    srvtlwndw1->popup(at);
    return;
  }
  const bool forward = button == VMenuButton::Down;
  // With Find chosen, Up searches backward and Down forward from the caret, using the dialog's
  // text.
  if (VToolButton == BrowseKind::Find) {
    FindDialog()->SetBackward(!forward);
    fdFind();
    return;
  }
  MoveToObject(forward);
}

void TdmActions::srvtlwndw1ClickButton(BrowseKind kind) {
  VToolButton = kind;
  // Choosing any kind other than Find moves forward to the next object of that kind at once.
  if (kind != BrowseKind::Find) {
    SRichViewEdit1VMenuClickButton(VMenuButton::Down);
    return;
  }
  window_->FocusActiveEditor();
  TFindDialog* dialog = FindDialog();
  // Closed and reopened in find mode, with the selection's first paragraph as the text.
  dialog->close();
  if (PagedEditor* editor = Active(); editor && editor->TextCursor().hasSelection())
    dialog->SetSearchText(editor->TextCursor().selectedText().section(QChar::ParagraphSeparator, 0, 0));
  dialog->OpenFind();
}

bool TdmActions::MoveToObject(bool forward) {
  PagedEditor* editor = Active();
  if (!editor) return false;
  const int position = editor->TextCursor().position();
  // No kind chosen yet moves by pages.
  switch (VToolButton) {
    case BrowseKind::None:
    case BrowseKind::Pages: {
      // CurrentPage() counts from 1. Example: on page 3, Down gives index 3 (the fourth page),
      // which must be below PageCount().
      const int page = editor->CurrentPage() - 1 + (forward ? 1 : -1);  // from 0
      if (page < 0 || page >= editor->PageCount()) return false;
      const QRectF text = editor->Geometry().TextRect(page);
      // The fuzzy hit one unit inside the page's text area gives the first position on that page;
      // a negative result means none.
      const int target = editor->Document()->documentLayout()->hitTest(
          text.topLeft() + QPointF(1, 1), Qt::FuzzyHit);
      if (target < 0) return false;
      ShowCaret(editor, target);
      editor->ShowPage(page);
      return true;
    }
    case BrowseKind::Tables:
    case BrowseKind::Pictures:
    case BrowseKind::Headlines:
    case BrowseKind::Hyperlinks: {
      // A negative result means there is no such object in that direction, and the caret stays
      // where it is.
      const int target = NextObjectPosition(editor->Document(), position, VToolButton, forward);
      if (target < 0) return false;
      ShowCaret(editor, target);
      return true;
    }
    default:
      return false;  // corrections and "go to" move nothing
  }
}

void TdmActions::ShowCaret(PagedEditor* editor, int position) {
  QTextCursor cursor(editor->Document());
  // The caret lands at the position with no selection.
  cursor.setPosition(position);
  editor->SetTextCursor(cursor);
  // Layout units are scene units; the sheets only sit elsewhere in the scene.
  const QPointF offset = editor->PageRect(0).topLeft() - editor->Geometry().PaperRect(0).topLeft();
  const QRectF block = editor->Document()->documentLayout()->blockBoundingRect(cursor.block());
  // Scrolls so that the top 30 units of the caret's paragraph show, so a long paragraph comes into
  // view at its start.
  editor->ensureVisible(QRectF(block.topLeft() + offset, QSizeF(block.width(), 30)));
  editor->viewport()->update();
}
