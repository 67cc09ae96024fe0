#pragma once

#include "data/StoreAddress.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Moving a whole club, photos included, from one store to another: file to server, server to
// file, or between two of either.
namespace data {

struct StoreCopy {
    enum Outcome {
        Copied,          // written, then compared equal with the source
        TargetHoldsClub, // the target already holds a club and no replacing was asked
        Failed,          // nothing written, or the target left as it was
    };
    Outcome outcome = Failed;
    QString error; // one line, in Italian; empty when copied
    // Rows of each table, then the photos ("Foto"), as compared equal on both sides.
    QList<QPair<QString, int>> counts;
};

// Told one line at a time, in Italian, as the copy goes on.
using CopyProgress = std::function<void(const QString &line)>;

// Checks the source (soundness, layout, rows pointing nowhere), then writes the seven tables
// with their row numbers and the photos into the target in one step that either completes
// or leaves the target as it was, moving a server's numbering past every copied number, and
// compares every row and photo before the step completes. A target that holds a club is
// replaced only when replace is true. Works on connections of its own: the application's
// store, open or not, is not touched. A server source is read as one consistent snapshot.
StoreCopy copyStore(const StoreAddress &from, const StoreAddress &to, bool replace,
                    const CopyProgress &progress = {});

} // namespace data
