// A test of the editor window's commands: the window with its active editor, two paragraphs
// written into it, and the few steps the tests take: an action by name, a selection, the
// character format at a place, a paragraph by number. Dialog answers are cleared after each test.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>

#include "DialogAnswers.h"
#include "Redact.h"
#include "EditorActions.h"

class EditorCommandTest : public ::testing::Test {
 public:
  void TearDown() override { Answers().commandDialog = {}; }

  // Replaces what the editor holds by the paragraphs `first` and `second`, laid out.
  void WriteParagraphs(const QString& first, const QString& second) {
    editor->Clear();
    QTextCursor cursor(editor->Document());
    cursor.insertText(first);
    cursor.insertBlock();
    cursor.insertText(second);
    editor->Format();
  }
  QAction* Act(const char* name) { return window.Commands->findChild<QAction*>(QString::fromLatin1(name)); }
  void Select(int from, int to) {
    QTextCursor cursor(editor->Document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor->SetTextCursor(cursor);
  }
  QTextCharFormat CharAt(int position) {
    QTextCursor cursor(editor->Document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
  }
  QTextBlock Block(int index) { return editor->Document()->findBlockByNumber(index); }

  TRedact window;
  PagedEditor* editor = window.ActiveEditor;
};
