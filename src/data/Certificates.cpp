/*
 * Keeps one stored expiry per person in Certificati, as ISO date text, and grades it against a
 * given day. The readers pass the stored text through storedDate, so text that does not parse
 * counts as no certificate. saveCertificateExpiry replaces the person's row inside one
 * transaction. certificateState decides the standing, and certificateWarning turns it into the
 * Italian text a roster or line-up shows.
 */
#include "data/Certificates.h"

#include "data/Sql.h"

namespace data {

namespace {
// Null or unparseable text gives an invalid QDate, which every caller here treats as no
// certificate.
QDate storedDate(const QVariant &value)
{
    return QDate::fromString(text(value), Qt::ISODate);
}
} // namespace

std::optional<QDate> certificateExpiry(int idAna)
{
    QSqlQuery &q =
        runKept(QStringLiteral("SELECT Scadenza FROM Certificati WHERE IdAna=?"), {idAna});
    std::optional<QDate> expiry;
    // Only the first row is read, and an invalid stored date yields nothing rather than an invalid
    // date.
    if (q.next() && storedDate(field(q, 0)).isValid())
        expiry = storedDate(field(q, 0));
    // Ends the kept query's result set before returning.
    q.finish();
    return expiry;
}

void saveCertificateExpiry(int idAna, const std::optional<QDate> &expiry)
{
    // The delete always runs and the insert only when a date is given, so saving nothing removes
    // the certificate and saving a date never leaves two rows; both commit together or not at all.
    unitOfWork([&] {
        Transaction tx;
        run(QStringLiteral("DELETE FROM Certificati WHERE IdAna=?"), {idAna});
        if (expiry)
            run(QStringLiteral("INSERT INTO Certificati (IdAna,Scadenza) VALUES (?,?)"),
                {idAna, expiry->toString(Qt::ISODate)});
        tx.commit();
    });
}

// With 30 warning days, an expiry equal to today or up to 30 days after it is Expiring (the bound
// is inclusive), 31 days after is Valid, and the day before today is Expired.
CertificateState certificateState(const std::optional<QDate> &expiry, const QDate &today)
{
    if (!expiry)
        return CertificateState::None;
    if (*expiry < today)
        return CertificateState::Expired;
    if (*expiry <= today.addDays(certificateWarningDays))
        return CertificateState::Expiring;
    return CertificateState::Valid;
}

QList<SeasonCertificate> seasonCertificates(int season)
{
    // The IN subquery lists each person once even when enrolled in several championships;
    // "C.Scadenza IS NULL" sorts false before true, so people without a certificate come last, and
    // ISO text sorts in date order.
    QSqlQuery q = run(QStringLiteral("SELECT A.IdAna,A.Nome,C.Scadenza FROM Anagrafica A "
                                     "LEFT JOIN Certificati C ON C.IdAna=A.IdAna WHERE A.IdAna IN "
                                     "(SELECT IdAna FROM Giocatori WHERE Stagione=?) "
                                     "ORDER BY C.Scadenza IS NULL,C.Scadenza,A.Nome"),
                      {season});
    QList<SeasonCertificate> list;
    while (q.next())
        list << SeasonCertificate{field(q, 0).toInt(), text(field(q, 1)), storedDate(field(q, 2))};
    return list;
}

QHash<int, QDate> rosterCertificates(int season, int camp)
{
    // The inner join drops players with no certificate row; rows whose text does not parse are
    // skipped in the loop.
    QSqlQuery &q = runKept(QStringLiteral("SELECT G.IdGio,C.Scadenza FROM Giocatori G JOIN "
                                          "Certificati C ON C.IdAna=G.IdAna WHERE G.Stagione=? "
                                          "AND G.Camp=?"),
                           {season, camp});
    QHash<int, QDate> expiries;
    while (q.next())
        if (const QDate expiry = storedDate(field(q, 1)); expiry.isValid())
            expiries.insert(field(q, 0).toInt(), expiry);
    q.finish();
    return expiries;
}

QString certificateWarning(const std::optional<QDate> &expiry, const QDate &today)
{
    const QString day = expiry ? expiry->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // Only Expired and Expiring give text; when there is no expiry the state is None, so the empty
    // day string is never shown.
    switch (certificateState(expiry, today)) {
    case CertificateState::Expired:
        return QStringLiteral("Certificato medico scaduto il %1").arg(day);
    case CertificateState::Expiring:
        return QStringLiteral("Certificato medico in scadenza il %1").arg(day);
    case CertificateState::None:
    case CertificateState::Valid:
        break;
    }
    return {};
}

} // namespace data
