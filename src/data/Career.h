#pragma once

#include "data/Roster.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace data {

// One season and championship a person was enrolled in, with the roster's figures there.
struct CareerRow {
    int season = 0;
    int championship = 0; // Campionati.Id
    QString championshipName;
    QVariant suspensions; // as stored
    PlayerFigures figures;
};

// Every enrolment of the person, by season and then championship as the selector lists
// them. Throws DbError.
QList<CareerRow> career(int idAna);

} // namespace data
