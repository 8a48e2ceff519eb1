// The icons bundled with the program (KDE Breeze, see resources/icons/README.md). They are
// compiled into rovalesh_platform, so every executable that links it can load ":/icons/<name>.svg"
// directly; AppIcon only adds the file name convention and a check.
#pragma once

#include <QIcon>
#include <QString>

// The bundled icon `name` (file name without ".svg", e.g. "document-print"); a null QIcon when
// there is no such icon.
QIcon AppIcon(const QString& name);
// The resource path of icon `name`: ":/icons/<name>.svg".
QString AppIconPath(const QString& name);
