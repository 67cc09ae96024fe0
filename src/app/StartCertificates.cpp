#include "app/Module1.h"
#include "app/Start.h"

#include "core/Dates.h"
#include "data/Certificates.h"
#include "data/Sql.h"
#include "roster/Form1.h"

#include <QStatusBar>

namespace app {

void sayAtStart(Form1 &window, const QString &text)
{
    // After what the start may already have said there.
    QString said = window.statusBar()->currentMessage();
    if (!said.isEmpty())
        said += QLatin1Char(' ');
    window.statusBar()->showMessage(said + text);
}

// The season's players who may not play, or soon may not, for want of a valid certificate.
void startCertificates(Form1 &window)
{
    afterFirstPaint(window, [&window] {
        if (Module1::selectedSeason == 0)
            return;
        QList<data::SeasonCertificate> people;
        try {
            people = data::seasonCertificates(Module1::selectedSeason);
        } catch (const data::DbError &) {
            return; // the roster has told of the store's trouble already
        }
        int expired = 0, expiring = 0;
        const QDate today = core::today();
        for (const data::SeasonCertificate &p : people) {
            const std::optional<QDate> expiry =
                p.expiry.isValid() ? std::optional(p.expiry) : std::nullopt;
            const data::CertificateState state = data::certificateState(expiry, today);
            expired += state == data::CertificateState::Expired;
            expiring += state == data::CertificateState::Expiring;
        }
        if (expired + expiring == 0)
            return;
        sayAtStart(window, QStringLiteral("Certificati medici: %1 scaduti, %2 in scadenza entro "
                                          "%3 giorni.")
                               .arg(expired)
                               .arg(expiring)
                               .arg(data::certificateWarningDays));
    });
}

} // namespace app
