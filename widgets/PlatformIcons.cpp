// Access to the icons compiled into the widgets library.
#include "PlatformIcons.h"

#include <QFile>

QString AppIconPath(const QString& name) { return QStringLiteral(":/icons/%1.svg").arg(name); }

QIcon AppIcon(const QString& name) {
  const QString path = AppIconPath(name);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}
