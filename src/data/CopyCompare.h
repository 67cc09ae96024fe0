#pragma once

#include "data/CopySide.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace data::copying {

// Compares every row of the seven tables (all columns, row numbers included) and every
// photo byte by byte between two stores. Returns what differs, at most a few lines a table,
// empty when both hold the same club; counts gets the rows of each table and the photos
// ("Foto") found equal.
QStringList compareClubs(const Connection &source, const Connection &target,
                         const Photos &sourcePhotos, const Photos &targetPhotos,
                         QList<QPair<QString, int>> &counts);

} // namespace data::copying
