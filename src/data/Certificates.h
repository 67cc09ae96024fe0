#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace data {

// When the person's sports medical certificate expires; nothing when none is recorded.
std::optional<QDate> certificateExpiry(int idAna);
// Records the expiry, or removes it (nothing).
void saveCertificateExpiry(int idAna, const std::optional<QDate> &expiry);

// How a certificate stands on a day: a player may not play with an expired one, and one that
// expires within 30 days is to be renewed.
enum class CertificateState { None, Valid, Expiring, Expired };
constexpr int certificateWarningDays = 30;
CertificateState certificateState(const std::optional<QDate> &expiry, const QDate &today);

// Every person enrolled in the season, once, with the certificate's expiry (an invalid date
// when none is recorded), by expiry date, those without one last, then by name.
struct SeasonCertificate {
    int idAna = 0;
    QString name;
    QDate expiry;
};
QList<SeasonCertificate> seasonCertificates(int season);

// The expiry of each enrolled player's certificate (by IdGio) in the season and
// championship; players without one are left out.
QHash<int, QDate> rosterCertificates(int season, int camp);

// What a roster or a line-up says of a certificate: empty for a valid one or none.
QString certificateWarning(const std::optional<QDate> &expiry, const QDate &today);

} // namespace data
