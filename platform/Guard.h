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

// Wraps `body` into a callable for connect(): connect(button, &QPushButton::clicked, this,
// Guarded(this, [this] { Recalculate(); }));  The signal's arguments are passed on when the body
// takes them and dropped when it takes none.
template <class F>
auto Guarded(QWidget* parent, F body) {
  return [parent, body = std::move(body)](auto&&... args) mutable {
    Guard(parent, [&] {
      if constexpr (std::is_invocable_v<F&, decltype(args)...>)
        body(std::forward<decltype(args)>(args)...);
      else
        body();
    });
  };
}
