// Errors at the GUI boundary: every event handler body runs inside Guard, which turns an escaping
// exception into a message box and lets the program carry on. No exception ever crosses Qt's
// signal/slot or event machinery.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// Shows one error message. The default shows a warning QMessageBox titled with the application's
// display name (or its name); tests replace it to see the message without a modal box.
using ErrorReporter = std::function<void(QWidget* parent, const QString& title, const QString& message)>;

// Replaces the reporter; an empty function restores the message box. Returns the previous one.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Reports `message` through the current reporter with the application's title.
void ReportError(QWidget* parent, const QString& message);

// The text shown for an exception: what() read as UTF-8 (our messages are Russian).
QString ErrorText(const std::exception& error);
// The text shown for an exception that is no std::exception.
QString UnknownErrorText();

// Runs `body`; an exception escaping it is reported and swallowed. Returns true when the body
// ran to its end. The report itself never throws.
template <class F>
bool Guard(QWidget* parent, F&& body) noexcept {
  try {
    std::forward<F>(body)();
    return true;
  } catch (const std::exception& error) {
    try { ReportError(parent, ErrorText(error)); } catch (...) {}
  } catch (...) {
    try { ReportError(parent, UnknownErrorText()); } catch (...) {}
  }
  return false;
}

// A guarded slot: calls `body` inside Guard. It accepts exactly the argument lists the body
// accepts, so connect() hands it as many of the signal's arguments as the body takes, as it
// does for a plain lambda.
template <class F>
struct GuardedSlot {
  QWidget* parent;
  F body;
  template <class... Args>
    requires std::is_invocable_v<F&, Args&&...>
  void operator()(Args&&... args) {
    Guard(parent, [&] { body(std::forward<Args>(args)...); });
  }
};

// Wraps `body` for connect(): connect(button, &QPushButton::clicked, this,
// Guarded(this, [this] { Recalculate(); }));
template <class F>
GuardedSlot<F> Guarded(QWidget* parent, F body) {
  return GuardedSlot<F>{parent, std::move(body)};
}
