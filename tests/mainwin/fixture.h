// A main window on a private saved-dates file, with error messages captured instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <memory>

#include "Clock.h"
#include "Guard.h"
#include "RichView.h"
#include "MainWindow.h"
#include "QtPrinters.h"

// gtest builds a new fixture for each test, so each test has its own temporary directory and saved
// files.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The previous reporter is kept so that TearDown can restore it.
        previous_ = SetErrorReporter([this](QWidget*, const QString&, const QString& message) { messages.append(message); });
    }
    void TearDown() override {
        // The window is destroyed while the capturing reporter is still in place, and the now
        // source is emptied so that a moment given to SetNow does not reach the next test.
        form.reset();
        SetErrorReporter(previous_);
        SetNowSource({});
    }

    // Start-up takes this moment as now.
    static void SetNow(const QDateTime& now) {
        SetNowSource([now] { return now; });
    }

    QString DatesPath() const { return dir_.filePath(QStringLiteral("data.dats")); }

    void WriteDates(const QByteArray& bytes) {
        QFile f(DatesPath());
        // An ASSERT in a void helper returns only from the helper; the test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadDates() const {
        QFile f(DatesPath());
        // A missing or unreadable file gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TForm1& Open() {
        // The new window is built while any previous one still exists; the old one is destroyed
        // when it is replaced.
        form = std::make_unique<TForm1>(DatesPath());
        return *form;
    }

    // The user picks list entries; `activated` is what a real choice emits.
    static void Choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Requires Open first; the month and day lists are zero-based, so day 1 is index 0.
    void ChooseDate(int year, int month, int day) {
        Choose(form->ComboBox3, form->ComboBox3->findText(QString::number(year)));
        Choose(form->ComboBox2, month - 1);
        Choose(form->ComboBox1, day - 1);
    }

    QStringList PanelValues() const {
        QStringList values;
        for (const RichParagraph& p : form->RichView1->Doc().Paragraphs()) values.append(p.text);
        return values;
    }

    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form;
    QStringList messages;
    ErrorReporter previous_;
};
